#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class QKeyEvent;
class QTimer;

// The keyboard as the instrument's keypad: the arrows, Return and S press its buttons, a held
// Up or Down repeats at the keypad's own pace, and two chords (Ctrl+M, G, O and Alt+K, R, Y, B)
// switch the hidden expert and service modes. What the keys mean is reported through signals;
// the window decides what to send.
class Keypad : public QObject
{
    Q_OBJECT
public:
    explicit Keypad(QObject *parent = nullptr);

    // True for the keys the keypad takes, which are then kept from the focused widget.
    static bool is_keypad_key(const QKeyEvent *event);
    // The letters that the keypad takes with Alt held, so no menu of the window can use them.
    static QString alt_letters();
    // Both return whether the key belongs to the keypad.
    bool handle_key_press(QKeyEvent *event);
    bool handle_key_release(QKeyEvent *event);
    // Sends the held arrow's command again; does nothing when no arrow is held.
    void handle_key_repeat();
    // Ends a held arrow's repeat at once; nothing more is sent for it.
    void stop_key_repeat();

    const QTimer *repeat_timer() const { return repeat_timer_; }
    const std::optional<QString> &repeating_command() const { return repeat_command_; }
    const std::optional<int> &repeating_key() const { return repeat_key_; }

Q_SIGNALS:
    // A keypad button pressed: "up", "down", "back", "enter" or "start".
    void command(const QString &ui_command);
    void stop_pulse_requested();
    void expert_chord_completed();
    void service_chord_completed();

private:
    // The last release that ended a held arrow's repeat. An X server repeats a held key as a
    // release and a press that carry one timestamp; Qt does not always recognise the pair as the
    // system's repeat, and the press would then count as a new one.
    struct ReleasedArrow
    {
        int key = 0;
        QString command;
        quint64 timestamp = 0;
        int remaining_ms = 0; // until the next repeat, when it was released
    };

    void start_repeat(int key, const QString &command, int first_delay_ms);

    QTimer *repeat_timer_ = nullptr;
    std::optional<QString> repeat_command_;
    std::optional<int> repeat_key_;
    std::optional<ReleasedArrow> released_arrow_;
    double last_key_time_ = 0.0;
    QList<int> expert_sequence_;
    QList<int> service_sequence_;
};
