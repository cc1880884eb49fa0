#include "app/main_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <string_view>
#include <utility>

#include "app/ui_builder.h"
#include "core/clock.h"
#include "mirror/screen_frame.h"
#include "pulses/manage_pulses_window.h"
#include "tools/ahe_window.h"
#include "tools/cycle_test_window.h"

namespace {
constexpr double KEY_CHORD_GAP_S = 2.0;
constexpr double FRAME_STALE_S = 1.5;
constexpr double AUTO_REQUEST_INTERVAL_S = 1.0;
constexpr int KEY_REPEAT_DELAY_MS = 500;
constexpr int KEY_REPEAT_INTERVAL_MS = 150;

const char *const HIGHLIGHT_STYLE = "background-color: green;";

void print_line(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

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

const QList<int> EXPERT_CHORD_KEYS{Qt::Key_M, Qt::Key_G, Qt::Key_O};
const QList<int> SERVICE_CHORD_KEYS{Qt::Key_K, Qt::Key_R, Qt::Key_Y, Qt::Key_B};

// The modifiers the user holds; the keypad flag some platforms set on arrows and Enter is not one.
Qt::KeyboardModifiers held_modifiers(const QKeyEvent *event)
{
    return event->modifiers() & ~Qt::KeypadModifier;
}
} // namespace

void MainWindow::update_screen_frame(const DeviceMessage &ui_data)
{
    if (!ui_data.is_object())
        return;
    if (ui_data.contains("mode") && ui_data["mode"].is_string())
        AutomaticUiModeActive = QString::fromStdString(ui_data["mode"].get<std::string>());
    if (ui_data.contains("safe") && ui_data["safe"].is_boolean())
        SafeToSwitchScreen = ui_data["safe"].get<bool>();
    if (ui_data.contains("screen") && ui_data["screen"].is_string()) {
        ActiveScreen = QString::fromStdString(ui_data["screen"].get<std::string>());
        if (manage_pulses_window)
            manage_pulses_window->on_parent_screen_changed(ActiveScreen);
        if (cycle_test_window)
            cycle_test_window->on_parent_screen_changed(ActiveScreen);
        if (ahe_window)
            ahe_window->on_parent_screen_changed(ActiveScreen);
    }
    update_manage_pulses_button_state();
    update_cycle_test_button_state();
    update_ahe_button_state();

    const std::pair<const char *, QPushButton *> highlights[] = {
        {"up", btn_up}, {"down", btn_down}, {"back", btn_left}, {"enter", btn_right}, {"start", btn_start}};
    for (const auto &[member, button] : highlights) {
        if (!ui_data.contains(member) || !ui_data[member].is_boolean())
            continue;
        // The flags come with every frame; re-applying an unchanged sheet would re-polish the
        // button and render its background afresh each time.
        const QString style = ui_data[member].get<bool>() ? QString::fromLatin1(HIGHLIGHT_STYLE) : QString();
        if (button->styleSheet() != style)
            button->setStyleSheet(style);
    }

    if (!ui_data.contains("frame"))
        return;
    last_frame_time = clock_source::wall_seconds();
    const DeviceMessage &frame = ui_data["frame"];
    if (!frame.is_string())
        return;
    const std::string &hex = frame.get_ref<const std::string &>();
    if (hex.size() != static_cast<std::size_t>(SCREEN_FRAME_HEX_DIGITS))
        return;
    QString error;
    const QImage picture = screen_frame_from_hex(std::string_view(hex), &error);
    if (picture.isNull()) {
        print_line(QStringLiteral("Frame error: ") + error);
        return;
    }
    screen_label->setPixmap(QPixmap::fromImage(picture));
}

void MainWindow::periodic_frame_update()
{
    if (!is_connected())
        return;
    _send({{"tick", true}});
    const double now = clock_source::wall_seconds();
    const bool auto_needed = AutomaticUiModeActive != QStringLiteral("auto") || now - last_frame_time > FRAME_STALE_S;
    if (auto_needed && now - last_auto_ui_request_time >= AUTO_REQUEST_INTERVAL_S) {
        _send({{"ui", "auto"}});
        last_auto_ui_request_time = now;
    }
    if (!FirmwareVersion || !HardwareRevision)
        _send({{"system", "status"}});
}

void MainWindow::send_ui_command(const QString &command)
{
    _send({{"ui", command.toStdString()}});
}

void MainWindow::handle_key_repeat()
{
    if (!current_repeat_cmd)
        return;
    send_ui_command(*current_repeat_cmd);
    key_repeat_timer->setInterval(KEY_REPEAT_INTERVAL_MS);
}

void MainWindow::toggle_expert_mode()
{
    expert_mode = !expert_mode;
    if (!expert_mode)
        service_mode = false;
    ui_builder->update_mode_ui();
    refresh_pulse_status_ui();
}

void MainWindow::toggle_service_mode()
{
    service_mode = !service_mode;
    expert_mode = service_mode;
    // update_mode_ui asks for the log status when service mode is on.
    ui_builder->update_mode_ui();
    refresh_pulse_status_ui();
}

bool MainWindow::is_keypad_key(const QKeyEvent *event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = held_modifiers(event);
    if (key == Qt::Key_S)
        return true;
    if (modifiers == Qt::ControlModifier)
        return chord_step(key, EXPERT_CHORD_KEYS) != 0;
    if (modifiers == Qt::AltModifier)
        return chord_step(key, SERVICE_CHORD_KEYS) != 0;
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

bool MainWindow::handle_key_press(QKeyEvent *event)
{
    const double now = clock_source::wall_seconds();
    if (now - last_key_time > KEY_CHORD_GAP_S) {
        expert_sequence.clear();
        service_sequence.clear();
    }
    last_key_time = now;
    const std::optional<ReleasedArrow> released = std::exchange(released_arrow_, std::nullopt);
    if (!is_keypad_key(event))
        return false;

    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = held_modifiers(event);
    if (modifiers == Qt::ControlModifier) {
        if (const int step = chord_step(key, EXPERT_CHORD_KEYS))
            if (advance_sequence(expert_sequence, step, static_cast<int>(EXPERT_CHORD_KEYS.size())))
                toggle_expert_mode();
    } else if (modifiers == Qt::AltModifier) {
        if (const int step = chord_step(key, SERVICE_CHORD_KEYS))
            if (advance_sequence(service_sequence, step, static_cast<int>(SERVICE_CHORD_KEYS.size())))
                toggle_service_mode();
    }

    if (key == Qt::Key_S && !event->isAutoRepeat())
        stop_pulse();

    // The system's own repeats of the keypad keys are taken too, so that they never reach the
    // focused widget, but they send nothing: the window repeats the arrows itself.
    if (modifiers == Qt::NoModifier && !event->isAutoRepeat()) {
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            send_ui_command(QStringLiteral("start"));
            break;
        case Qt::Key_Left:
            send_ui_command(QStringLiteral("back"));
            break;
        case Qt::Key_Right:
            send_ui_command(QStringLiteral("enter"));
            break;
        case Qt::Key_Up:
        case Qt::Key_Down: {
            if (released && released->key == key && event->timestamp() != 0 &&
                released->timestamp == event->timestamp()) {
                // The system's repeat of an arrow still held: the repeat goes on at its own pace.
                current_repeat_cmd = released->command;
                current_repeat_key = key;
                key_repeat_timer->start(released->remaining_ms);
                break;
            }
            const QString command = key == Qt::Key_Up ? QStringLiteral("up") : QStringLiteral("down");
            send_ui_command(command);
            current_repeat_cmd = command;
            current_repeat_key = key;
            key_repeat_timer->start(KEY_REPEAT_DELAY_MS);
            break;
        }
        default:
            break;
        }
    }
    return true;
}

bool MainWindow::handle_key_release(QKeyEvent *event)
{
    if (!event->isAutoRepeat() && current_repeat_key && event->key() == *current_repeat_key) {
        // A coarse timer may report a little more than its interval as still to run.
        const int remaining_ms = std::clamp(key_repeat_timer->remainingTime(), 0, key_repeat_timer->interval());
        const ReleasedArrow released{*current_repeat_key, current_repeat_cmd.value_or(QString()), event->timestamp(),
                                     remaining_ms};
        stop_key_repeat();
        released_arrow_ = released;
    }
    return is_keypad_key(event);
}

void MainWindow::stop_key_repeat()
{
    released_arrow_.reset();
    key_repeat_timer->stop();
    current_repeat_cmd.reset();
    current_repeat_key.reset();
}
