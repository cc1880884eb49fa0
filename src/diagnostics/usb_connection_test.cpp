#include "diagnostics/usb_connection_test.h"

#include <QVBoxLayout>

#include "link/instrument_session.h"

namespace {
bool present(const std::optional<QString> &field)
{
    return field.has_value() && !field->isEmpty();
}
} // namespace

void UsbConnectionTest::render(QVBoxLayout *layout)
{
    _lbl_status = _make_label();
    _lbl_detail = _make_label(QString(), true);
    layout->addWidget(_lbl_status);
    layout->addWidget(_lbl_detail);
    _update_labels();
}

void UsbConnectionTest::clear_widget_refs()
{
    DiagnosticTest::clear_widget_refs();
    _lbl_status = nullptr;
    _lbl_detail = nullptr;
}

void UsbConnectionTest::_on_start()
{
    _update_labels();
    const bool connected = session_ && session_->is_connected();
    const bool has_serial = session_ && present(session_->serial_number());
    const bool has_firmware = session_ && present(session_->firmware_version());
    const bool has_hardware = session_ && present(session_->hardware_revision());

    if (connected && has_serial && has_firmware && has_hardware) {
        _stop_timeout();
        _detail_lines = {QStringLiteral("Serial: ") + *session_->serial_number(),
                         QStringLiteral("Firmware: ") + *session_->firmware_version(),
                         QStringLiteral("Hardware: ") + *session_->hardware_revision()};
        _set_status(TestStatus::SUCCESS);
    } else {
        _detail_lines.clear();
        if (!connected)
            _detail_lines << tr("USB not connected");
        if (!has_firmware)
            _detail_lines << tr("Firmware version missing");
        if (!has_hardware)
            _detail_lines << tr("Hardware revision missing");
        if (!has_serial)
            _detail_lines << tr("Serial number missing");
        // The verdict is final: no timeout should find this test again.
        _stop_timeout();
        _set_status(TestStatus::FAILED);
    }
    _update_labels();
}

void UsbConnectionTest::_on_reset()
{
    _detail_lines.clear();
    _update_labels();
}

void UsbConnectionTest::_update_labels()
{
    if (!_lbl_status || !_lbl_detail)
        return;
    switch (_status) {
    case TestStatus::RUNNING:
        _lbl_status->setText(tr("Checking USB connection..."));
        _lbl_status->setStyleSheet(QStringLiteral("color: inherit;"));
        _lbl_detail->clear();
        break;
    case TestStatus::SUCCESS:
        _lbl_status->setText(QStringLiteral("✓ ") + tr("Successful"));
        _lbl_status->setStyleSheet(QStringLiteral("color: #2e7d32;"));
        _lbl_detail->setText(_detail_lines.join(QLatin1Char('\n')));
        break;
    case TestStatus::FAILED:
        _lbl_status->setText(QStringLiteral("✗ ") + tr("Failed"));
        _lbl_status->setStyleSheet(QStringLiteral("color: #c62828;"));
        _lbl_detail->setText(_detail_lines.join(QLatin1Char('\n')));
        break;
    case TestStatus::NOT_EXECUTED:
    case TestStatus::WARNING:
        _lbl_status->clear();
        _lbl_detail->clear();
        break;
    }
}
