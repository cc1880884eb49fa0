#include "mirror/keypad.h"

#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "core/clock.h"

namespace {
constexpr double kKeyChordGapS = 2.0;
constexpr int kKeyRepeatDelayMs = 500;
constexpr int kKeyRepeatIntervalMs = 150;

const QList<int> kExpertChordKeys{Qt::Key_M, Qt::Key_G, Qt::Key_O};
const QList<int> kServiceChordKeys{Qt::Key_K, Qt::Key_R, Qt::Key_Y, Qt::Key_B};

// Moves a chord sequence on by one chord (`step` of `total`, counted from 1). Returns true when
// the chord completed the sequence.
bool advance_sequence(QList<int> &progress, int step, int total)
{
    if (step == 1) {
        progress = {1};
        return false;
    }
    QList<int> before;
    for (int i = 1; i < step; ++i)
        before.append(i);
    if (progress != before) {
        progress.clear();
        return false;
    }
    if (step == total) {
        progress.clear();
        return true;
    }
    progress.append(step);
    return false;
}

// The step of a chord in its sequence, or 0 when the key is not one of its chords.
int chord_step(int key, const QList<int> &chord_keys)
{
    const qsizetype index = chord_keys.indexOf(key);
    return index < 0 ? 0 : static_cast<int>(index) + 1;
}

// The modifiers the user holds; the keypad flag some platforms set on arrows and Enter is not one.
Qt::KeyboardModifiers held_modifiers(const QKeyEvent *event)
{
    return event->modifiers() & ~Qt::KeypadModifier;
}
} // namespace

Keypad::Keypad(QObject *parent) : QObject(parent), repeat_timer_(new QTimer(this))
{
    connect(repeat_timer_, &QTimer::timeout, this, &Keypad::handle_key_repeat);
}

QString Keypad::alt_letters()
{
    QString letters(QLatin1Char('S'));
    for (const int key : kServiceChordKeys)
        letters.append(QChar(key));
    return letters;
}

bool Keypad::is_keypad_key(const QKeyEvent *event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = held_modifiers(event);
    if (key == Qt::Key_S)
        return true;
    if (modifiers == Qt::ControlModifier)
        return chord_step(key, kExpertChordKeys) != 0;
    if (modifiers == Qt::AltModifier)
        return chord_step(key, kServiceChordKeys) != 0;
    if (modifiers != Qt::NoModifier)
        return false;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

bool Keypad::handle_key_press(QKeyEvent *event)
{
    const double now = clock_source::wall_seconds();
    if (now - last_key_time_ > kKeyChordGapS) {
        expert_sequence_.clear();
        service_sequence_.clear();
    }
    last_key_time_ = now;
    const std::optional<ReleasedArrow> released = std::exchange(released_arrow_, std::nullopt);
    if (!is_keypad_key(event))
        return false;

    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = held_modifiers(event);
    if (modifiers == Qt::ControlModifier) {
        if (const int step = chord_step(key, kExpertChordKeys))
            if (advance_sequence(expert_sequence_, step, static_cast<int>(kExpertChordKeys.size())))
                Q_EMIT expert_chord_completed();
    } else if (modifiers == Qt::AltModifier) {
        if (const int step = chord_step(key, kServiceChordKeys))
            if (advance_sequence(service_sequence_, step, static_cast<int>(kServiceChordKeys.size())))
                Q_EMIT service_chord_completed();
    }

    if (key == Qt::Key_S && !event->isAutoRepeat())
        Q_EMIT stop_pulse_requested();

    // The system's own repeats of the keypad keys are taken too, so that they never reach the
    // focused widget, but they send nothing: the keypad repeats the arrows itself.
    if (modifiers == Qt::NoModifier && !event->isAutoRepeat()) {
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Q_EMIT command(QStringLiteral("start"));
            break;
        case Qt::Key_Left:
            Q_EMIT command(QStringLiteral("back"));
            break;
        case Qt::Key_Right:
            Q_EMIT command(QStringLiteral("enter"));
            break;
        case Qt::Key_Up:
        case Qt::Key_Down: {
            if (released && released->key == key && event->timestamp() != 0 &&
                released->timestamp == event->timestamp()) {
                // The system's repeat of an arrow still held: the repeat goes on at its own pace.
                start_repeat(key, released->command, released->remaining_ms);
                break;
            }
            const QString arrow = key == Qt::Key_Up ? QStringLiteral("up") : QStringLiteral("down");
            Q_EMIT command(arrow);
            start_repeat(key, arrow, kKeyRepeatDelayMs);
            break;
        }
        default:
            break;
        }
    }
    return true;
}

bool Keypad::handle_key_release(QKeyEvent *event)
{
    if (!event->isAutoRepeat() && repeat_key_ && event->key() == *repeat_key_) {
        // A coarse timer may report a little more than its interval as still to run.
        const int remaining_ms = std::clamp(repeat_timer_->remainingTime(), 0, repeat_timer_->interval());
        const ReleasedArrow released{*repeat_key_, repeat_command_.value_or(QString()), event->timestamp(),
                                     remaining_ms};
        stop_key_repeat();
        released_arrow_ = released;
    }
    return is_keypad_key(event);
}

void Keypad::handle_key_repeat()
{
    if (!repeat_command_)
        return;
    Q_EMIT command(*repeat_command_);
    repeat_timer_->setInterval(kKeyRepeatIntervalMs);
}

void Keypad::stop_key_repeat()
{
    released_arrow_.reset();
    repeat_timer_->stop();
    repeat_command_.reset();
    repeat_key_.reset();
}

void Keypad::start_repeat(int key, const QString &command, int first_delay_ms)
{
    repeat_command_ = command;
    repeat_key_ = key;
    repeat_timer_->start(first_delay_ms);
}
