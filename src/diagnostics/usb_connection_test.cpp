/*
 * Decides the USB connection test from what the session already holds: a connection plus a
 * non-empty serial number, firmware version and hardware revision. on_start reaches a Success or
 * Failed verdict in one pass, records detail lines for that verdict and refreshes the two labels.
 * on_reset drops the details. update_labels maps the current status to the status label's text and
 * colour and shows the details only for a final verdict. It returns early when the labels do not
 * exist, which is before render and after clear_widget_refs.
 */
#include "diagnostics/usb_connection_test.h"

#include <QVBoxLayout>

#include "link/instrument_session.h"

namespace {
// A field counts only when it has a value and that value is not empty, so an empty string is
// treated the same as a missing one.
bool present(const std::optional<QString> &field)
{
    return field.has_value() && !field->isEmpty();
}
} // namespace

void UsbConnectionTest::render(QVBoxLayout *layout)
{
    lbl_status_ = make_label();
    lbl_detail_ = make_label(QString(), true);
    layout->addWidget(lbl_status_);
    layout->addWidget(lbl_detail_);
    // Called at once, so a page drawn after the test has finished shows its verdict and details.
    update_labels();
}

void UsbConnectionTest::clear_widget_refs()
{
    DiagnosticTest::clear_widget_refs();
    lbl_status_ = nullptr;
    lbl_detail_ = nullptr;
}

void UsbConnectionTest::on_start()
{
    // This first refresh shows the status the test has on entry; the refresh at the end shows the
    // verdict.
    update_labels();
    // Each check first tests session_, so a test with no session fails as not connected, with
    // every identity field missing, and never dereferences null.
    const bool connected = session_ && session_->is_connected();
    const bool has_serial = session_ && present(session_->serial_number());
    const bool has_firmware = session_ && present(session_->firmware_version());
    const bool has_hardware = session_ && present(session_->hardware_revision());

    if (connected && has_serial && has_firmware && has_hardware) {
        stop_timeout();
        // On success the details hold serial, firmware and hardware in that order, one per line in
        // the detail label.
        detail_lines_ = {tr("Serial: %1").arg(*session_->serial_number()),
                         tr("Firmware: %1").arg(*session_->firmware_version()),
                         tr("Hardware: %1").arg(*session_->hardware_revision())};
        set_status(TestStatus::Success);
    } else {
        detail_lines_.clear();
        // Each missing item is listed in the order connection, firmware, hardware, serial; a test
        // without a session lists all four.
        if (!connected)
            detail_lines_ << tr("USB not connected");
        if (!has_firmware)
            detail_lines_ << tr("Firmware version missing");
        if (!has_hardware)
            detail_lines_ << tr("Hardware revision missing");
        if (!has_serial)
            detail_lines_ << tr("Serial number missing");
        // The verdict is final: no timeout should find this test again.
        stop_timeout();
        set_status(TestStatus::Failed);
    }
    update_labels();
}

void UsbConnectionTest::on_reset()
{
    detail_lines_.clear();
    update_labels();
}

void UsbConnectionTest::update_labels()
{
    // Both labels are QPointer, so either may be null here: before render, after
    // clear_widget_refs, or after Qt has deleted it.
    if (!lbl_status_ || !lbl_detail_)
        return;
    switch (status()) {
    case TestStatus::Running:
        lbl_status_->setText(tr("Checking USB connection..."));
        lbl_status_->setStyleSheet(QStringLiteral("color: inherit;"));
        lbl_detail_->clear();
        break;
    case TestStatus::Success:
        lbl_status_->setText(QStringLiteral("✓ ") + tr("Successful"));
        lbl_status_->setStyleSheet(QStringLiteral("color: #2e7d32;"));
        lbl_detail_->setText(detail_lines_.join(QLatin1Char('\n')));
        break;
    case TestStatus::Failed:
        lbl_status_->setText(QStringLiteral("✗ ") + tr("Failed"));
        lbl_status_->setStyleSheet(QStringLiteral("color: #c62828;"));
        lbl_detail_->setText(detail_lines_.join(QLatin1Char('\n')));
        break;
    case TestStatus::NotExecuted:
    case TestStatus::Warning:
        lbl_status_->clear();
        lbl_detail_->clear();
        break;
    }
}
