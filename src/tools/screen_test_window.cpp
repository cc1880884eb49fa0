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
const char *const RUNNING_STYLE = "QPushButton { background-color: #d32f2f; color: white; }"
                                  "QPushButton:hover { background-color: #e53935; }"
                                  "QPushButton:pressed { background-color: #b71c1c; }";
}

ScreenTestWindow::ScreenTestWindow(InstrumentSession *session, InstrumentScreenState screen_state, QWidget *parent,
                                   const char *family, const QString &screen)
    : QDialog(parent), session_(session), screen_state_(std::move(screen_state)), m_family(family), m_screen(screen)
{
    setModal(false);
    // Each opening is a fresh window; a closed one is of no further use.
    setAttribute(Qt::WA_DeleteOnClose);
}

QGridLayout *ScreenTestWindow::_build_frame()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 12, 12, 12);
    outer->setSpacing(12);
    auto *panel = new QWidget(this);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(1, 1);
    outer->addWidget(panel);
    return grid;
}

void ScreenTestWindow::_add_field_row(QGridLayout *grid, int row, QWidget *label, QWidget *field)
{
    grid->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(field, row, 2);
}

void ScreenTestWindow::_add_button_row(QGridLayout *grid, int row, int button_row)
{
    auto *buttons = new QGridLayout;
    buttons->setHorizontalSpacing(8);
    buttons->setVerticalSpacing(6);
    btn_reset = new QPushButton(this);
    btn_start_stop = new QPushButton(this);
    // Neither button may act as the dialog's default: Enter in a field must not start a test.
    btn_reset->setAutoDefault(false);
    btn_start_stop->setAutoDefault(false);
    buttons->addWidget(btn_reset, button_row, 0);
    buttons->addWidget(btn_start_stop, button_row, 1);
    grid->addLayout(buttons, row, 0, 1, 3);
    connect(btn_reset, &QPushButton::clicked, this, [this] { _on_reset_clicked(); });
    connect(btn_start_stop, &QPushButton::clicked, this, &ScreenTestWindow::_on_start_stop_clicked);
}

bool ScreenTestWindow::_is_connected() const
{
    return session_ && session_->is_connected();
}

bool ScreenTestWindow::_is_on_own_screen() const
{
    return screen_state_.active_screen && screen_state_.active_screen() == m_screen;
}

bool ScreenTestWindow::_is_safe_to_switch() const
{
    return screen_state_.safe_to_switch && screen_state_.safe_to_switch();
}

bool ScreenTestWindow::_status_shows_running() const
{
    return !screen_state_.pulse_status || test_window_messages::status_shows_running(screen_state_.pulse_status());
}

void ScreenTestWindow::_send(const DeviceMessage &message)
{
    if (session_)
        session_->send(message);
}

void ScreenTestWindow::on_parent_screen_changed(const QString &screen)
{
    if (screen != m_screen)
        close();
}

void ScreenTestWindow::refresh_ui(bool running)
{
    reconfigure_start_stop_buttons(running);
}

void ScreenTestWindow::reconfigure_start_stop_buttons(bool running)
{
    if (!btn_start_stop)
        return;
    if (running) {
        btn_start_stop->setText(_stop_text());
        btn_start_stop->setStyleSheet(QString::fromLatin1(RUNNING_STYLE));
    } else {
        btn_start_stop->setText(_start_text());
        btn_start_stop->setStyleSheet(QString());
    }
}

void ScreenTestWindow::_on_start_stop_clicked()
{
    // The button keeps its look; the next pulse-test status decides it.
    if (_is_connected() && _is_on_own_screen() && btn_start_stop->text() == _start_text())
        _send(test_window_messages::start_message(m_family));
    else
        _send(test_window_messages::pulse_stop_message());
}

void ScreenTestWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restoring a minimised window shows it again as well (a spontaneous show); only a real
    // opening asks the instrument, as its answer would overwrite the values being typed.
    if (event->spontaneous())
        return;
    m_screen_returned = false;
    const auto request = test_window_messages::opening_request(
        m_family, m_screen, _is_connected(), screen_state_.active_screen ? screen_state_.active_screen() : QString(),
        _is_safe_to_switch());
    if (request)
        _send(*request);
    raise();
    activateWindow();
}

void ScreenTestWindow::_return_instrument_to_main()
{
    if (m_screen_returned)
        return;
    m_screen_returned = true;
    if (_is_connected() && _is_on_own_screen() && _may_leave_screen())
        _send(test_window_messages::main_screen_message());
}

void ScreenTestWindow::closeEvent(QCloseEvent *event)
{
    if (isVisible())
        _return_instrument_to_main();
    QDialog::closeEvent(event);
}

// Escape and the dialog's own reject() finish the window without a close event; the instrument
// must still be sent back to its main screen then.
void ScreenTestWindow::done(int result)
{
    if (isVisible())
        _return_instrument_to_main();
    QDialog::done(result);
}

void ScreenTestWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate_ui();
    QDialog::changeEvent(event);
}
