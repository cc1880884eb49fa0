#pragma once

#include <QDialog>
#include <QString>
#include <functional>

#include "core/device_message.h"
#include "core/pulse_status_record.h"

class InstrumentSession;
class QGridLayout;
class QPushButton;

// What the instrument last reported about its screen and its pulse test, asked for at the moment
// of use. The screen mirror and the pulse status keep these; an empty function reads as no report.
struct InstrumentScreenState
{
    std::function<QString()> active_screen;
    std::function<bool()> safe_to_switch;
    std::function<PulseStatusRecord()> pulse_status;
};

// What the cycle-test and AHE windows share: each mirrors one screen of the instrument, asks for
// it on showing, closes when the instrument leaves it, returns the instrument to its main screen
// on closing, and has one start/stop button whose look follows the pulse-test status. The
// conditions are read from the session and the screen state at the moment of use, never cached.
class ScreenTestWindow : public QDialog
{
    Q_OBJECT
public:
    void on_parent_screen_changed(const QString &screen);
    void refresh_ui(bool running);
    void reconfigure_start_stop_buttons(bool running);

    QPushButton *btn_reset = nullptr;
    QPushButton *btn_start_stop = nullptr;

protected:
    // `family` is the message family ("cycle_test", "ahe"), `screen` the instrument screen that
    // the window mirrors ("Cycle Test", "AHE").
    ScreenTestWindow(InstrumentSession *session, InstrumentScreenState screen_state, QWidget *parent,
                     const char *family, const QString &screen);

    // Builds the frame both windows share and returns the grid for the field rows.
    QGridLayout *_build_frame();
    void _add_field_row(QGridLayout *grid, int row, QWidget *label, QWidget *field);
    // The button grid spans the whole row `row` of the field grid; the buttons sit in its row
    // `button_row`.
    void _add_button_row(QGridLayout *grid, int row, int button_row);

    bool _is_connected() const;
    bool _is_on_own_screen() const;
    bool _is_safe_to_switch() const;
    bool _can_send_pulse_commands() const { return _is_connected(); }
    // The look the button takes on building and retranslating.
    bool _status_shows_running() const;
    void _send(const DeviceMessage &message);

    // Extra condition for sending the instrument back to "main" on closing.
    virtual bool _may_leave_screen() const { return true; }
    // Each window's texts, so that they are translated in the window's own context.
    virtual QString _start_text() const = 0;
    virtual QString _stop_text() const = 0;
    virtual void _on_reset_clicked() = 0;
    virtual void retranslate_ui() = 0;

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void done(int result) override;

    InstrumentSession *session_;
    InstrumentScreenState screen_state_;

private:
    void _on_start_stop_clicked();
    void _return_instrument_to_main();

    const char *m_family;
    QString m_screen;
    bool m_screen_returned = false;
};
