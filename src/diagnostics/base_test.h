#pragma once

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "core/device_message.h"
#include "core/protocol.h"

class InstrumentSession;
class QTimer;
class QVBoxLayout;

enum class TestStatus
{
    NotExecuted,
    Running,
    Success,
    Failed,
    Warning,
};

// Marks a timeout. A stopwatch character would be the obvious choice, but the common fonts lack
// it and draw an empty box; this one is in DejaVu Sans and the platform fonts.
inline const QString kTimeoutMark = QString::fromUtf8("◔ ");

// The lower-case value of a status ("not_executed", "running", ...); used only for display and
// debugging, never sent or stored.
QString test_status_value(TestStatus status);

// Base of every instrument self-test. Owns the status, the timeout and the start/cancel/reset
// lifecycle; concrete tests fill the hooks, draw their own panel and read the device messages the
// window passes on while they are selected.
class DiagnosticTest : public QObject
{
    Q_OBJECT
public:
    DiagnosticTest(InstrumentSession *session, QObject *parent = nullptr);

    // Per-class properties.
    virtual const char *name() const;                // English; translated by display_name()
    virtual std::optional<double> timeout_s() const; // empty: no timeout at all
    virtual bool auto_start() const { return true; } // start as soon as selected

    TestStatus status() const { return status_; }
    QString display_name() const;

    void reset();
    void start();
    void cancel();
    virtual void clear_widget_refs();
    virtual void render(QVBoxLayout *layout) = 0;
    // What the instrument reported in one message, as far as the diagnosis listens.
    virtual void on_report(const protocol::DiagnosticReport &report);

    static QLabel *make_label(const QString &text = QString(), bool wrap = false, int size_pt = 11);

Q_SIGNALS:
    void status_changed(TestStatus status);

protected:
    void set_status(TestStatus status);
    void restart_timeout();
    void stop_timeout();
    void on_timeout();

    virtual void on_start() {}
    virtual void on_cancel() {}
    virtual void on_reset() {}
    virtual void on_timed_out() {}

    // Commands go out only while an instrument is connected; otherwise the test simply runs into
    // its timeout (or waits for the technician).
    bool connected() const;
    void send(const DeviceMessage &command) const;

    // A repeating request to the instrument for the tests that poll (resistance, open and short
    // circuit): the timer is made on first use, named "poll_timer" so tests can fire it, and
    // dropped with the test's widgets.
    void start_polling(int interval_ms, const std::function<void()> &request);
    void stop_polling();
    void discard_polling();

    // The outcome of the last run as shown to the technician (a result, a timeout). The panel is
    // drawn again whenever the test is picked in the list, and shows it again; a new run, a
    // cancel and a reset forget it.
    void keep_result_text(const QString &text) { result_text_ = text; }
    const QString &result_text() const { return result_text_; }

    InstrumentSession *session_ = nullptr;
    QTimer *timeout_timer_ = nullptr;

private:
    void arm_timeout();

    TestStatus status_ = TestStatus::NotExecuted;
    QPointer<QTimer> poll_timer_;
    QString result_text_;
};

Q_DECLARE_METATYPE(TestStatus)
