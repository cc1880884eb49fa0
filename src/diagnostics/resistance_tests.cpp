/*
 * One step per reference resistor. The step waits for Start, then asks for a resistance reading at
 * once and every second. The first report that shows a connected load ("injector") with a numeric
 * reading ends the step, which passes when that reading is within 1 % of the nominal value. Cancel
 * and reset stop polling and clear the shown text.
 */
#include "diagnostics/resistance_tests.h"

#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "core/number_text.h"

bool BaseResistanceTest::within_tolerance(double reading, double target_ohms, double tolerance_pct)
{
    // For example, a nominal 0.05 Ω at 1 % allows 0.0005. A reading of 0.0504 passes, while 0.051
    // differs by 0.001 and fails.
    const double allowed = target_ohms * tolerance_pct / 100.0;
    return std::fabs(reading - target_ohms) <= allowed;
}

void BaseResistanceTest::render(QVBoxLayout *layout)
{
    // The ohm's symbol as the panel writes it in the language shown ("Ом" in Russian).
    const QString nominal = tr("%1 Ω").arg(shortest_number_text(target_ohms()));
    layout->addWidget(make_label(tr("Connect a %1 resistor to the device.").arg(nominal)));
    lbl_status_ = make_label(result_text(), true);
    layout->addWidget(lbl_status_);
}

void BaseResistanceTest::clear_widget_refs()
{
    DiagnosticTest::clear_widget_refs();
    lbl_status_ = nullptr;
    discard_polling();
}

void BaseResistanceTest::on_start()
{
    // The text is set before the first request, so the panel reads "Measuring..." even if the
    // reply comes at once.
    set_text(tr("Measuring..."));
    request_measurement();
    start_polling(kPollIntervalMs, [this] { request_measurement(); });
}

void BaseResistanceTest::on_cancel()
{
    stop_polling();
    // Unlike the circuit steps, cancelling here also clears the shown result.
    set_text(QString());
}

void BaseResistanceTest::on_reset()
{
    stop_polling();
    set_text(QString());
}

void BaseResistanceTest::on_timed_out()
{
    stop_polling();
    set_text(kTimeoutMark + tr("Timeout — no response from device."));
}

void BaseResistanceTest::on_report(const protocol::DiagnosticReport &report)
{
    // A reading that is not a number is a message of an unexpected shape; keep waiting.
    if (status() != TestStatus::Running || !report.resistance || report.resistance->state != "injector" ||
        !report.resistance->ohms)
        return;

    // Polling stops before the timeout does, and both stop before the status is set, so no later
    // request or timeout changes the outcome.
    stop_polling();
    stop_timeout();
    const double reading = *report.resistance->ohms;
    // The panel shows the device's own text for the reading, while the verdict uses the parsed
    // number.
    const QString measured = report.resistance->ohms_text;
    const QString nominal = shortest_number_text(target_ohms());
    if (within_tolerance(reading, target_ohms(), tolerance_pct())) {
        set_status(TestStatus::Success);
        set_text(QStringLiteral("✓ ") + tr("Measured: %1 Ω  (target: %2 Ω)").arg(measured, nominal));
    } else {
        set_status(TestStatus::Failed);
        set_text(
            QStringLiteral("✗ ") +
            tr("Measured: %1 Ω  (expected: %2 Ω ± %3%)").arg(measured, nominal, shortest_number_text(tolerance_pct())));
    }
}

void BaseResistanceTest::request_measurement()
{
    // The same request is sent on every poll; the reply is judged only in on_report().
    send(DeviceMessage::object({{"dcr", "resistance"}}));
}

void BaseResistanceTest::set_text(const QString &text)
{
    // The text is kept even when no label exists, so it appears the next time the step is
    // rendered.
    keep_result_text(text);
    if (lbl_status_)
        lbl_status_->setText(text);
}
