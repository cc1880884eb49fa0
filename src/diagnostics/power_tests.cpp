/*
 * Two kinds of step that talk to the instrument through send() and read its replies in
 * on_report(). A rail step sends one measurement command for its rail and settles on the first
 * reply that carries that rail, using the instrument's own `valid` flag. A circuit step sends a
 * detection request at once and again on every poll, and passes only when the reported load state
 * matches passing_state(). Both keep their latest text through keep_result_text(), so a re-render
 * shows it again, and both write to their label only while it still exists.
 */
#include "diagnostics/power_tests.h"

#include <QTimer>
#include <QVBoxLayout>

#include "core/number_text.h"

// ---- power rails ----

void BasePowerRailTest::render(QVBoxLayout *layout)
{
    layout->addWidget(make_label(panel_text(), true));
    // The label starts from result_text(), the text kept from earlier, so an outcome is still
    // shown after the panel is rebuilt.
    lbl_result_ = make_label(result_text(), true);
    layout->addWidget(lbl_result_);
}

void BasePowerRailTest::clear_widget_refs()
{
    // The base class runs first, then the label pointer is dropped, since the panel that held the
    // label is being cleared.
    DiagnosticTest::clear_widget_refs();
    lbl_result_ = nullptr;
}

void BasePowerRailTest::on_start()
{
    send(DeviceMessage::object({{"measurement", rail()}}));
    set_text(tr("Waiting for response..."));
}

void BasePowerRailTest::on_timed_out()
{
    set_text(kTimeoutMark + tr("Timeout — no response from device."));
}

void BasePowerRailTest::on_report(const protocol::DiagnosticReport &report)
{
    // Replies that arrive while the step is not running, such as late ones after a timeout or a
    // cancel, change nothing.
    if (status() != TestStatus::Running)
        return;
    // A reply of an unusable shape is not in the report; the timeout still applies.
    const auto reading = report.rails.find(rail());
    if (reading == report.rails.end())
        return;

    // The timeout is stopped before the status is set, so it cannot overwrite this outcome.
    stop_timeout();
    const bool valid = reading->second.valid;
    // The instrument reports millivolts; a technician reads a rail in volts against its range.
    const QString expected =
        tr("expected %1–%2 V")
            .arg(QString::number(expected_volts().first, 'f', 1), QString::number(expected_volts().second, 'f', 1));
    const std::optional<double> &millivolts = reading->second.millivolts;
    // For example, 14000 mV gives "14.00 V, expected 13.5–14.5 V", and a reported time of 120 is
    // added as "; time 120 μs".
    QString result = millivolts ? tr("%1 V, %2").arg(QString::number(*millivolts / 1000.0, 'f', 2), expected)
                                : tr("no voltage reported, %1").arg(expected);
    if (reading->second.time_us)
        result += QStringLiteral("; ") + tr("time %1 μs").arg(*reading->second.time_us);
    if (valid) {
        set_status(TestStatus::Success);
        set_text(QStringLiteral("✓ ") + result);
    } else {
        set_status(TestStatus::Failed);
        set_text(QStringLiteral("✗ ") + result);
    }
}

void BasePowerRailTest::set_text(const QString &text)
{
    keep_result_text(text);
    if (lbl_result_)
        lbl_result_->setText(text);
}

// ---- open and short circuit ----

void BaseCircuitTest::render(QVBoxLayout *layout)
{
    layout->addWidget(make_label(instruction()));
    lbl_result_ = make_label(result_text(), true);
    layout->addWidget(lbl_result_);
}

void BaseCircuitTest::clear_widget_refs()
{
    DiagnosticTest::clear_widget_refs();
    lbl_result_ = nullptr;
    // Polling ends together with the widgets, so a step that is left stops requesting detections.
    discard_polling();
}

void BaseCircuitTest::on_start()
{
    // The first request goes out at once rather than after the first poll interval. With the 10 s
    // timeout and 1 s polling, that is about eleven requests before the step times out.
    request_detection();
    start_polling(kPollIntervalMs, [this] { request_detection(); });
    set_text(waiting_text());
}

void BaseCircuitTest::on_cancel()
{
    stop_polling();
}

void BaseCircuitTest::on_reset()
{
    stop_polling();
}

void BaseCircuitTest::on_timed_out()
{
    stop_polling();
    set_text(kTimeoutMark + timeout_text());
}

void BaseCircuitTest::on_report(const protocol::DiagnosticReport &report)
{
    // A reply with no resistance part, or with a different state, is ignored, and the step goes on
    // polling.
    if (status() != TestStatus::Running || !report.resistance || report.resistance->state != passing_state())
        return;
    stop_timeout();
    // Both the timeout and the polling stop before Success is set, so neither can fire after the
    // step has passed.
    stop_polling();
    set_status(TestStatus::Success);
    set_text(QStringLiteral("✓ ") + pass_text());
}

void BaseCircuitTest::request_detection()
{
    send(DeviceMessage::object({{"dcr", "detection"}}));
}

// The text is kept even when no label exists, so it appears the next time the step is rendered.
void BaseCircuitTest::set_text(const QString &text)
{
    keep_result_text(text);
    if (lbl_result_)
        lbl_result_->setText(text);
}
