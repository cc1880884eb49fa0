#include "diagnostics/power_tests.h"

#include <QTimer>
#include <QVBoxLayout>

#include "core/number_text.h"

// ---- power rails ----

void BasePowerRailTest::render(QVBoxLayout *layout)
{
    layout->addWidget(_make_label(_panel_text(), true));
    _lbl_result = _make_label(QString(), true);
    layout->addWidget(_lbl_result);
}

void BasePowerRailTest::clear_widget_refs()
{
    DiagnosticTest::clear_widget_refs();
    _lbl_result = nullptr;
}

void BasePowerRailTest::_on_start()
{
    _send(DeviceMessage::object({{"measurement", _rail()}}));
    _set_text(tr("Waiting for response..."));
}

void BasePowerRailTest::_on_timed_out()
{
    _set_text(QStringLiteral("⏱ ") + tr("Timeout — no response from device."));
}

void BasePowerRailTest::on_usb_data(const DeviceMessage &message)
{
    if (_status != TestStatus::RUNNING || !message.is_object())
        return;
    const auto reply = message.find(_rail());
    if (reply == message.end() || !reply->is_object())
        return;

    // Members of the wrong type make the reply unusable; the timeout still applies.
    const auto valid_it = reply->find("valid");
    const auto voltage_it = reply->find("voltage");
    const auto time_it = reply->find("time_us");
    if ((voltage_it != reply->end() && !voltage_it->is_number()) || (time_it != reply->end() && !time_it->is_number()))
        return;

    _stop_timeout();
    // Only an explicit true is the instrument's pass; anything else is not.
    const bool valid = valid_it != reply->end() && valid_it->is_boolean() && valid_it->get<bool>();
    const double voltage = voltage_it != reply->end() ? voltage_it->get<double>() : 0.0;
    const QString time_text = time_it != reply->end() ? json_number_text(*time_it) : QStringLiteral("0");
    const QString result = QStringLiteral("Voltage: ") + QString::number(voltage, 'f', 1) +
                           QStringLiteral(" mV   Time: ") + time_text + QStringLiteral(" μs");
    if (valid) {
        _set_status(TestStatus::SUCCESS);
        _set_text(QStringLiteral("✓ ") + result);
    } else {
        _set_status(TestStatus::FAILED);
        _set_text(QStringLiteral("✗ ") + result);
    }
}

void BasePowerRailTest::_set_text(const QString &text)
{
    if (_lbl_result)
        _lbl_result->setText(text);
}

// ---- open and short circuit ----

void BaseCircuitTest::render(QVBoxLayout *layout)
{
    layout->addWidget(_make_label(_instruction()));
    _lbl_result = _make_label(QString(), true);
    layout->addWidget(_lbl_result);
}

void BaseCircuitTest::clear_widget_refs()
{
    DiagnosticTest::clear_widget_refs();
    _lbl_result = nullptr;
    _discard_polling();
}

void BaseCircuitTest::_on_start()
{
    _request_detection();
    _start_polling(POLL_INTERVAL_MS, [this] { _request_detection(); });
    _set_text(_waiting_text());
}

void BaseCircuitTest::_on_cancel()
{
    _stop_polling();
}

void BaseCircuitTest::_on_reset()
{
    _stop_polling();
}

void BaseCircuitTest::_on_timed_out()
{
    _stop_polling();
    _set_text(QStringLiteral("⏱ ") + _timeout_text());
}

void BaseCircuitTest::on_usb_data(const DeviceMessage &message)
{
    if (_status != TestStatus::RUNNING || !message.is_object())
        return;
    const auto dcr = message.find("dcr");
    if (dcr == message.end() || !dcr->is_object())
        return;
    const auto state = dcr->find("state");
    if (state == dcr->end() || !state->is_string() || state->get_ref<const std::string &>() != _passing_state())
        return;
    _stop_timeout();
    _stop_polling();
    _set_status(TestStatus::SUCCESS);
    _set_text(QStringLiteral("✓ ") + _pass_text());
}

void BaseCircuitTest::_request_detection()
{
    _send(DeviceMessage::object({{"dcr", "detection"}}));
}

void BaseCircuitTest::_set_text(const QString &text)
{
    if (_lbl_result)
        _lbl_result->setText(text);
}
