#include "diagnostics/base_test.h"

#include <QCoreApplication>
#include <QFont>
#include <QTimer>
#include <cmath>

#include "link/instrument_session.h"

QString test_status_value(TestStatus status)
{
    switch (status) {
    case TestStatus::NOT_EXECUTED:
        return QStringLiteral("not_executed");
    case TestStatus::RUNNING:
        return QStringLiteral("running");
    case TestStatus::SUCCESS:
        return QStringLiteral("success");
    case TestStatus::FAILED:
        return QStringLiteral("failed");
    case TestStatus::WARNING:
        return QStringLiteral("warning");
    }
    return QString();
}

DiagnosticTest::DiagnosticTest(InstrumentSession *session, QObject *parent) : QObject(parent), session_(session)
{
    _timeout_timer = new QTimer(this);
    _timeout_timer->setObjectName(QStringLiteral("_timeout_timer"));
    _timeout_timer->setSingleShot(true);
    connect(_timeout_timer, &QTimer::timeout, this, &DiagnosticTest::_on_timeout);
}

const char *DiagnosticTest::name() const
{
    return QT_TRANSLATE_NOOP("DiagnosticTest", "Unnamed Test");
}

std::optional<double> DiagnosticTest::timeout_s() const
{
    return 10.0;
}

QString DiagnosticTest::display_name() const
{
    return QCoreApplication::translate("DiagnosticTest", name());
}

void DiagnosticTest::reset()
{
    _timeout_timer->stop();
    _set_status(TestStatus::NOT_EXECUTED);
    _on_reset();
}

void DiagnosticTest::start()
{
    _timeout_timer->stop();
    _set_status(TestStatus::RUNNING);
    _arm_timeout();
    _on_start();
}

void DiagnosticTest::cancel()
{
    _timeout_timer->stop();
    _set_status(TestStatus::NOT_EXECUTED);
    _on_cancel();
}

void DiagnosticTest::clear_widget_refs()
{
    _timeout_timer->stop();
}

void DiagnosticTest::on_usb_data(const DeviceMessage &) {}

QLabel *DiagnosticTest::_make_label(const QString &text, bool wrap, int size_pt)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText); // readouts carry the instrument's texts and values
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(wrap);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QFont font = label->font();
    font.setPointSize(size_pt);
    label->setFont(font);
    return label;
}

void DiagnosticTest::_set_status(TestStatus status)
{
    if (status == _status)
        return;
    _status = status;
    Q_EMIT status_changed(status);
}

void DiagnosticTest::_restart_timeout()
{
    if (!timeout_s())
        return;
    _timeout_timer->stop();
    _arm_timeout();
}

void DiagnosticTest::_stop_timeout()
{
    _timeout_timer->stop();
}

void DiagnosticTest::_arm_timeout()
{
    if (const auto seconds = timeout_s())
        _timeout_timer->start(static_cast<int>(*seconds * 1000.0));
}

void DiagnosticTest::_on_timeout()
{
    // A timer event may still arrive after the test ended by its own rule or was cancelled.
    if (_status != TestStatus::RUNNING)
        return;
    _set_status(TestStatus::FAILED);
    _on_timed_out();
}

bool DiagnosticTest::_connected() const
{
    return session_ && session_->is_connected() && session_->worker();
}

void DiagnosticTest::_send(const DeviceMessage &command) const
{
    if (_connected())
        session_->send(command);
}

void DiagnosticTest::_start_polling(int interval_ms, const std::function<void()> &request)
{
    if (!_poll_timer) {
        _poll_timer = new QTimer(this);
        _poll_timer->setObjectName(QStringLiteral("_poll_timer"));
        _poll_timer->setInterval(interval_ms);
        connect(_poll_timer, &QTimer::timeout, this, request);
    }
    _poll_timer->start();
}

void DiagnosticTest::_stop_polling()
{
    if (_poll_timer)
        _poll_timer->stop();
}

void DiagnosticTest::_discard_polling()
{
    _stop_polling();
    // Gone at once, so a test that is left holds no timer a later lookup could find.
    delete _poll_timer;
}
