#include "diagnostics/power_tests.h"

#include <QTimer>
#include <QVBoxLayout>

#include "core/number_text.h"

// ---- power rails ----

void BasePowerRailTest::render(QVBoxLayout *layout)
{
    layout->addWidget(make_label(panel_text(), true));
    lbl_result_ = make_label(result_text(), true);
    layout->addWidget(lbl_result_);
}

void BasePowerRailTest::clear_widget_refs()
{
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

void BasePowerRailTest::on_usb_data(const DeviceMessage &message)
{
    if (status() != TestStatus::Running || !message.is_object())
        return;
    const auto reply = message.find(rail());
    if (reply == message.end() || !reply->is_object())
        return;

    // Members of the wrong type make the reply unusable; the timeout still applies.
    const auto valid_it = reply->find("valid");
    const auto voltage_it = reply->find("voltage");
    const auto time_it = reply->find("time_us");
    if ((voltage_it != reply->end() && !voltage_it->is_number()) || (time_it != reply->end() && !time_it->is_number()))
        return;

    stop_timeout();
    // Only an explicit true is the instrument's pass; anything else is not.
    const bool valid = valid_it != reply->end() && valid_it->is_boolean() && valid_it->get<bool>();
    // The instrument reports millivolts; a technician reads a rail in volts against its range.
    const QString expected =
        tr("expected %1–%2 V")
            .arg(QString::number(expected_volts().first, 'f', 1), QString::number(expected_volts().second, 'f', 1));
    QString result = voltage_it != reply->end()
                         ? tr("%1 V, %2").arg(QString::number(voltage_it->get<double>() / 1000.0, 'f', 2), expected)
                         : tr("no voltage reported, %1").arg(expected);
    if (time_it != reply->end())
        result += QStringLiteral("; ") + tr("time %1 μs").arg(json_number_text(*time_it));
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
    discard_polling();
}

void BaseCircuitTest::on_start()
{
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

void BaseCircuitTest::on_usb_data(const DeviceMessage &message)
{
    if (status() != TestStatus::Running || !message.is_object())
        return;
    const auto dcr = message.find("dcr");
    if (dcr == message.end() || !dcr->is_object())
        return;
    const auto state = dcr->find("state");
    if (state == dcr->end() || !state->is_string() || state->get_ref<const std::string &>() != passing_state())
        return;
    stop_timeout();
    stop_polling();
    set_status(TestStatus::Success);
    set_text(QStringLiteral("✓ ") + pass_text());
}

void BaseCircuitTest::request_detection()
{
    send(DeviceMessage::object({{"dcr", "detection"}}));
}

void BaseCircuitTest::set_text(const QString &text)
{
    keep_result_text(text);
    if (lbl_result_)
        lbl_result_->setText(text);
}
