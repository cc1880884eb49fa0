#include "diagnostics/resistance_tests.h"

#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "core/number_text.h"

bool BaseResistanceTest::within_tolerance(double reading, double target_ohms, double tolerance_pct)
{
    const double allowed = target_ohms * tolerance_pct / 100.0;
    return std::fabs(reading - target_ohms) <= allowed;
}

void BaseResistanceTest::render(QVBoxLayout *layout)
{
    const QString nominal = shortest_number_text(_target_ohms()) + QStringLiteral(" Ω");
    layout->addWidget(_make_label(tr("Connect a %1 resistor to the device.").arg(nominal)));
    _lbl_status = _make_label(QString(), true);
    layout->addWidget(_lbl_status);
}

void BaseResistanceTest::clear_widget_refs()
{
    DiagnosticTest::clear_widget_refs();
    _lbl_status = nullptr;
    _discard_polling();
}

void BaseResistanceTest::_on_start()
{
    _set_text(tr("Measuring..."));
    _request_measurement();
    _start_polling(POLL_INTERVAL_MS, [this] { _request_measurement(); });
}

void BaseResistanceTest::_on_cancel()
{
    _stop_polling();
    _set_text(QString());
}

void BaseResistanceTest::_on_reset()
{
    _stop_polling();
    _set_text(QString());
}

void BaseResistanceTest::_on_timed_out()
{
    _stop_polling();
    _set_text(QStringLiteral("⏱ ") + tr("Timeout — no response from device."));
}

void BaseResistanceTest::on_usb_data(const DeviceMessage &message)
{
    if (_status != TestStatus::RUNNING || !message.is_object())
        return;
    const auto dcr = message.find("dcr");
    if (dcr == message.end() || !dcr->is_object())
        return;
    const auto state = dcr->find("state");
    if (state == dcr->end() || !state->is_string() || state->get_ref<const std::string &>() != "injector")
        return;
    const auto resistance = dcr->find("resistance");
    // A reading that is not a number is a message of an unexpected shape; keep waiting.
    if (resistance == dcr->end() || !resistance->is_number())
        return;

    _stop_polling();
    _stop_timeout();
    const double reading = resistance->get<double>();
    const QString measured = json_number_text(*resistance);
    const QString nominal = shortest_number_text(_target_ohms());
    if (within_tolerance(reading, _target_ohms(), _tolerance_pct())) {
        _set_status(TestStatus::SUCCESS);
        _set_text(QStringLiteral("✓ ") + tr("Measured: %1 Ω  (target: %2 Ω)").arg(measured, nominal));
    } else {
        _set_status(TestStatus::FAILED);
        _set_text(QStringLiteral("✗ ") + tr("Measured: %1 Ω  (expected: %2 Ω ± %3%)")
                                             .arg(measured, nominal, shortest_number_text(_tolerance_pct())));
    }
}

void BaseResistanceTest::_request_measurement()
{
    _send(DeviceMessage::object({{"dcr", "resistance"}}));
}

void BaseResistanceTest::_set_text(const QString &text)
{
    if (_lbl_status)
        _lbl_status->setText(text);
}
