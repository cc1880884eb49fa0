/*
 * Shared base for the dialogs that set up a test on one instrument screen. A subclass lays itself
 * out with build_frame, add_field_row and add_button_row, reports edits through field_edited and
 * fields_reset, and passes answers through accept_answer and answer_taken. Each real opening asks
 * the instrument for its values and records the edit stamp in asked_ under the request id. Edits
 * are sent only once values are known and only when can_send_pulse_commands and parameters_valid
 * allow it. Closing by close or done sends the instrument to its main screen at most once per
 * opening, when the subclass allows it.
 */
#include "tools/screen_test_window.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <utility>

#include "core/test_window_messages.h"
#include "link/instrument_session.h"

namespace {
// Red look for the start/stop button while a test runs; it is cleared back to the default style
// otherwise.
constexpr const char *kRunningStyle = "QPushButton { background-color: #d32f2f; color: white; }"
                                      "QPushButton:hover { background-color: #e53935; }"
                                      "QPushButton:pressed { background-color: #b71c1c; }";
}

ScreenTestWindow::ScreenTestWindow(InstrumentSession *session, QWidget *parent,
                                   const char *family, const QString &screen, RequestKind kind, int field_count)
    : QDialog(parent), session_(session), family_(family), kind_(kind),
      edits_(field_count), screen_(screen)
{
    // Modeless, so the main window stays usable while this one is open.
    setModal(false);
    // Each opening is a fresh window; a closed one is of no further use.
    setAttribute(Qt::WA_DeleteOnClose);
    if (session_) {
        // request_ended is reported for every request kind; on_request_ended keeps only this
        // window's ids through asked_.
        connect(session_, &InstrumentSession::request_ended, this,
                [this](InstrumentSession::RequestId id, RequestKind, RequestEndReason reason) {
                    on_request_ended(id, reason);
                });
    }
}

QGridLayout *ScreenTestWindow::build_frame()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 12, 12, 12);
    outer->setSpacing(12);
    auto *panel = new QWidget(this);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    // Column 1 takes the spare width, pushing the fields in column 2 away from the labels in
    // column 0.
    grid->setColumnStretch(1, 1);
    outer->addWidget(panel);
    return grid;
}

void ScreenTestWindow::add_field_row(QGridLayout *grid, int row, QWidget *label, QWidget *field)
{
    grid->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(field, row, 2);
    // The label names the field for screen readers (and tests find the field by it).
    if (auto *text = qobject_cast<QLabel *>(label))
        text->setBuddy(field);
}

void ScreenTestWindow::add_button_row(QGridLayout *grid, int row, int button_row)
{
    auto *buttons = new QGridLayout;
    buttons->setHorizontalSpacing(8);
    buttons->setVerticalSpacing(6);
    ui_.btn_reset = new QPushButton(this);
    ui_.btn_start_stop = new QPushButton(this);
    // Neither button may act as the dialog's default: Enter in a field must not start a test.
    ui_.btn_reset->setAutoDefault(false);
    ui_.btn_start_stop->setAutoDefault(false);
    buttons->addWidget(ui_.btn_reset, button_row, 0);
    buttons->addWidget(ui_.btn_start_stop, button_row, 1);
    grid->addLayout(buttons, row, 0, 1, 3);
    connect(ui_.btn_reset, &QPushButton::clicked, this, [this] { on_reset_clicked(); });
    connect(ui_.btn_start_stop, &QPushButton::clicked, this, &ScreenTestWindow::on_start_stop_clicked);
}

bool ScreenTestWindow::is_connected() const
{
    return session_ && session_->is_connected();
}

bool ScreenTestWindow::is_on_own_screen() const
{
    // Compares the session's active screen with the name given at construction, such as "AHE" or
    // "Cycle Test".
    return session_ && session_->screen().active_screen == screen_;
}

bool ScreenTestWindow::is_safe_to_switch() const
{
    return session_ && session_->screen().safe_to_switch;
}

bool ScreenTestWindow::status_shows_running() const
{
    // With no session this reports running, so the button shows its stop text.
    return !session_ || test_window_messages::status_shows_running(session_->pulse_status());
}

void ScreenTestWindow::send(const DeviceMessage &message)
{
    if (session_)
        session_->send(message);
}

void ScreenTestWindow::ask_on_opening()
{
    // opening_request decides from the connection and screen state whether to ask at all; when it
    // returns nothing, no request is made.
    const auto request = test_window_messages::opening_request(
        family_, screen_, is_connected(), session_ ? session_->screen().active_screen : QString(), is_safe_to_switch());
    if (request && session_)
        asked_[session_->request(kind_, *request, kValuesTimeoutMs, kValuesKeepMs)] = edits_.stamp();
}

std::optional<std::vector<bool>> ScreenTestWindow::accept_answer(InstrumentSession::RequestId id)
{
    const auto asked = asked_.find(id);
    if (asked == asked_.end())
        return std::nullopt;
    const FieldEdits::Stamp since = asked->second;
    // Erasing makes each id answer at most once; a repeated answer or a later request_ended for it
    // finds nothing.
    asked_.erase(asked);
    return edits_.settable_by_answer(since);
}

void ScreenTestWindow::answer_taken()
{
    if (edits_.answer_taken())
        send_parameters();
}

void ScreenTestWindow::on_request_ended(InstrumentSession::RequestId id, RequestEndReason reason)
{
    // Only requests still awaited count; ids already answered, or belonging to another window, are
    // ignored.
    if (asked_.erase(id) == 0)
        return;
    // A lost answer is asked for again (while the instrument may still show this window's screen).
    if (reason == RequestEndReason::Lost && asked_.empty())
        ask_on_opening();
}

void ScreenTestWindow::field_edited(int field)
{
    edits_.edited(field);
    // Until the instrument's values are known, the edit is only recorded.
    if (edits_.values_known())
        send_parameters();
}

void ScreenTestWindow::fields_reset()
{
    edits_.edited_all();
    if (edits_.values_known())
        send_parameters();
}

void ScreenTestWindow::send_parameters()
{
    if (can_send_pulse_commands() && parameters_valid())
        send(parameter_message());
}

void ScreenTestWindow::on_parent_screen_changed(const QString &screen)
{
    if (screen != screen_)
        close();
}

void ScreenTestWindow::refresh_ui(bool running)
{
    reconfigure_start_stop_buttons(running);
}

void ScreenTestWindow::reconfigure_start_stop_buttons(bool running)
{
    if (!ui_.btn_start_stop)
        return;
    if (running) {
        ui_.btn_start_stop->setText(stop_text());
        ui_.btn_start_stop->setStyleSheet(QString::fromLatin1(kRunningStyle));
    } else {
        ui_.btn_start_stop->setText(start_text());
        ui_.btn_start_stop->setStyleSheet(QString());
    }
}

void ScreenTestWindow::on_start_stop_clicked()
{
    // The button keeps its look; the next pulse-test status decides it.
    if (is_connected() && is_on_own_screen() && ui_.btn_start_stop->text() == start_text())
        send(test_window_messages::start_message(family_));
    else
        send(test_window_messages::pulse_stop_message());
}

void ScreenTestWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restoring a minimised window shows it again as well (a spontaneous show); only a real
    // opening asks the instrument, as its answer would overwrite the values being typed.
    if (event->spontaneous())
        return;
    // A fresh opening re-arms the once-per-opening return to the main screen.
    screen_returned_ = false;
    ask_on_opening();
    raise();
    activateWindow();
}

void ScreenTestWindow::return_instrument_to_main()
{
    if (screen_returned_)
        return;
    // The flag is set before sending, so a close followed by done sends the main-screen message at
    // most once.
    screen_returned_ = true;
    if (is_connected() && is_on_own_screen() && may_leave_screen())
        send(test_window_messages::main_screen_message());
}

void ScreenTestWindow::closeEvent(QCloseEvent *event)
{
    // A window that is already hidden sends nothing when it is closed.
    if (isVisible())
        return_instrument_to_main();
    QDialog::closeEvent(event);
}

// Escape and the dialog's own reject() finish the window without a close event; the instrument
// must still be sent back to its main screen then.
void ScreenTestWindow::done(int result)
{
    if (isVisible())
        return_instrument_to_main();
    QDialog::done(result);
}

void ScreenTestWindow::changeEvent(QEvent *event)
{
    // LanguageChange re-applies every translated text, including the start/stop button for the
    // current status.
    if (event->type() == QEvent::LanguageChange)
        retranslate_ui();
    QDialog::changeEvent(event);
}
