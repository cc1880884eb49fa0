/*
 * Implements the shared lifecycle of diagnostic tests. start, cancel and reset each stop the
 * single-shot timeout timer, forget the kept result text and set the status before calling the
 * subclass hook, so the hook already sees the new status. status_changed is emitted only when the
 * status actually changes. When the timeout fires, on_timeout fails a test that is still running
 * and calls on_timed_out. Commands go out only while the session reports a connection and a
 * worker. Polling uses a second timer that is created on demand.
 */
#include "diagnostics/base_test.h"

#include <QCoreApplication>
#include <QFont>
#include <QTimer>
#include <cmath>

#include "link/instrument_session.h"

QString test_status_value(TestStatus status)
{
    switch (status) {
    case TestStatus::NotExecuted:
        return QStringLiteral("not_executed");
    case TestStatus::Running:
        return QStringLiteral("running");
    case TestStatus::Success:
        return QStringLiteral("success");
    case TestStatus::Failed:
        return QStringLiteral("failed");
    case TestStatus::Warning:
        return QStringLiteral("warning");
    }
    // Reached only for a value outside the enumerators.
    return QString();
}

DiagnosticTest::DiagnosticTest(InstrumentSession *session, QObject *parent) : QObject(parent), session_(session)
{
    timeout_timer_ = new QTimer(this);
    timeout_timer_->setObjectName(QStringLiteral("timeout_timer"));
    timeout_timer_->setSingleShot(true);
    connect(timeout_timer_, &QTimer::timeout, this, &DiagnosticTest::on_timeout);
}

const char *DiagnosticTest::name() const
{
    // QT_TRANSLATE_NOOP only marks the English text for translation; display_name translates it in
    // the same context.
    return QT_TRANSLATE_NOOP("DiagnosticTest", "Unnamed Test");
}

std::optional<double> DiagnosticTest::timeout_s() const
{
    // Ten seconds unless a subclass overrides this. An empty value disables the timeout.
    return 10.0;
}

QString DiagnosticTest::display_name() const
{
    return QCoreApplication::translate("DiagnosticTest", name());
}

void DiagnosticTest::reset()
{
    timeout_timer_->stop();
    result_text_.clear();
    // The status is set before on_reset, so the hook runs with NotExecuted already in place.
    set_status(TestStatus::NotExecuted);
    on_reset();
}

void DiagnosticTest::start()
{
    timeout_timer_->stop();
    result_text_.clear();
    set_status(TestStatus::Running);
    // The timer is armed before on_start, so a hook that calls restart_timeout restarts a running
    // timer.
    arm_timeout();
    on_start();
}

void DiagnosticTest::cancel()
{
    timeout_timer_->stop();
    result_text_.clear();
    set_status(TestStatus::NotExecuted);
    on_cancel();
}

void DiagnosticTest::clear_widget_refs()
{
    // The base only stops the timeout; subclasses also drop their widget pointers.
    timeout_timer_->stop();
}

void DiagnosticTest::on_report(const protocol::DiagnosticReport &) {}

QLabel *DiagnosticTest::make_label(const QString &text, bool wrap, int size_pt)
{
    auto *label = new QLabel(text);
    // Plain text means markup-like characters from the instrument are shown literally.
    label->setTextFormat(Qt::PlainText); // readouts carry the instrument's texts and values
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(wrap);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QFont font = label->font();
    font.setPointSize(size_pt);
    label->setFont(font);
    return label;
}

void DiagnosticTest::set_status(TestStatus status)
{
    // Setting the same status again emits nothing.
    if (status == status_)
        return;
    status_ = status;
    Q_EMIT status_changed(status);
}

void DiagnosticTest::restart_timeout()
{
    // With no timeout, this returns without touching the timer.
    if (!timeout_s())
        return;
    timeout_timer_->stop();
    arm_timeout();
}

void DiagnosticTest::stop_timeout()
{
    timeout_timer_->stop();
}

void DiagnosticTest::arm_timeout()
{
    if (const auto seconds = timeout_s())
        timeout_timer_->start(static_cast<int>(*seconds * 1000.0));
}

void DiagnosticTest::on_timeout()
{
    // A timer event may still arrive after the test ended by its own rule or was cancelled.
    if (status_ != TestStatus::Running)
        return;
    set_status(TestStatus::Failed);
    on_timed_out();
}

bool DiagnosticTest::connected() const
{
    // Requires a session, a connection and a worker before anything is sent.
    return session_ && session_->is_connected() && session_->worker();
}

void DiagnosticTest::send(const DeviceMessage &command) const
{
    // When not connected, the command is dropped without notice.
    if (connected())
        session_->send(command);
}

void DiagnosticTest::start_polling(int interval_ms, const std::function<void()> &request)
{
    // The interval and request are bound only when the timer is created. Later calls restart it
    // with those first values, whatever they pass.
    if (!poll_timer_) {
        poll_timer_ = new QTimer(this);
        poll_timer_->setObjectName(QStringLiteral("poll_timer"));
        poll_timer_->setInterval(interval_ms);
        connect(poll_timer_, &QTimer::timeout, this, request);
    }
    poll_timer_->start();
}

void DiagnosticTest::stop_polling()
{
    if (poll_timer_)
        poll_timer_->stop();
}

void DiagnosticTest::discard_polling()
{
    stop_polling();
    // Gone at once, so a test that is left holds no timer a later lookup could find.
    delete poll_timer_;
}
