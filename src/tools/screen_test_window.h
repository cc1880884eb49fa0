#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <map>
#include <vector>

#include "core/device_message.h"
#include "core/field_edits.h"
#include "core/instrument_requests.h"
#include "core/pulse_status_record.h"
#include "link/instrument_session.h"

class QGridLayout;
class QPushButton;

// What the cycle-test and AHE windows share: each mirrors one screen of the instrument, asks for
// it on showing, closes when the instrument leaves it, returns the instrument to its main screen
// on closing, and has one start/stop button whose look follows the pulse-test status. The
// conditions are read from the session at the moment of use, never cached.
//
// The fields mirror the instrument's parameters. Their values are asked for through the session
// on showing (and asked again when an answer is lost); an answer, on time or late, sets only the
// fields the user has not changed since that request left (FieldEdits), and an answer nobody here
// asked for sets nothing. Until the first answer has come, the user's changes wait: a message
// then would carry the window's defaults in the fields not touched. They go out with the
// instrument's values as soon as those are in.
class ScreenTestWindow : public QDialog
{
    Q_OBJECT
public:
    void on_parent_screen_changed(const QString &screen);
    // Whether the fields hold the instrument's values (its answer has come).
    bool values_known() const { return edits_.values_known(); }
    void refresh_ui(bool running);
    void reconfigure_start_stop_buttons(bool running);

    // The buttons both windows share; each window's fields are its own.
    struct Widgets
    {
        QPushButton *btn_reset = nullptr;
        QPushButton *btn_start_stop = nullptr;
    };
    const Widgets &ui() const { return ui_; }

protected:
    // `family` is the message family ("cycle_test", "ahe"), `screen` the instrument screen that
    // the window mirrors ("Cycle Test", "AHE").
    ScreenTestWindow(InstrumentSession *session, QWidget *parent,
                     const char *family, const QString &screen, RequestKind kind, int field_count);

    // Builds the frame both windows share and returns the grid for the field rows.
    QGridLayout *build_frame();
    void add_field_row(QGridLayout *grid, int row, QWidget *label, QWidget *field);
    // The button grid spans the whole row `row` of the field grid; the buttons sit in its row
    // `button_row`.
    void add_button_row(QGridLayout *grid, int row, int button_row);

    bool is_connected() const;
    bool is_on_own_screen() const;
    bool is_safe_to_switch() const;
    bool can_send_pulse_commands() const { return is_connected(); }
    // The look the button takes on building and retranslating.
    bool status_shows_running() const;
    void send(const DeviceMessage &message);

    // The user changed field `field` (each window numbers its fields), or reset them all: sent
    // at once when the instrument's values are known, held until they are otherwise.
    void field_edited(int field);
    void fields_reset();
    // The full parameter message of the fields as they are, and whether the instrument takes it.
    virtual DeviceMessage parameter_message() const = 0;
    virtual bool parameters_valid() const = 0;
    // Each window takes its family's decoded answers from the session: an answer to one of its
    // own requests gives the fields it may set (the request is then done), any other nothing.
    // Once the window has put the values in, answer_taken() sends what the user changed while
    // the instrument's values were not known yet.
    std::optional<std::vector<bool>> accept_answer(InstrumentSession::RequestId id);
    void answer_taken();

    // Extra condition for sending the instrument back to "main" on closing.
    virtual bool may_leave_screen() const { return true; }
    // Each window's texts, so that they are translated in the window's own context.
    virtual QString start_text() const = 0;
    virtual QString stop_text() const = 0;
    virtual void on_reset_clicked() = 0;
    virtual void retranslate_ui() = 0;

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void done(int result) override;

    InstrumentSession *session_;

private:
    void on_start_stop_clicked();
    void return_instrument_to_main();
    // Asks for the instrument's values (switching it to this window's screen when it may).
    void ask_on_opening();
    void send_parameters();
    void on_request_ended(InstrumentSession::RequestId id, RequestEndReason reason);

    // An answer later than this is late; one that has not come this much later still is lost.
    static constexpr int kValuesTimeoutMs = 1500;
    static constexpr int kValuesKeepMs = 3500;

    Widgets ui_;
    const char *family_;
    RequestKind kind_;
    FieldEdits edits_;
    std::map<InstrumentSession::RequestId, FieldEdits::Stamp> asked_; // open requests and their stamps
    QString screen_;
    bool screen_returned_ = false;
};
