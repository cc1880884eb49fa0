#include "updates/firmware_update_dialog.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app_paths.h"
#include "core/firmware_procedure.h"
#include "core/version.h"
#include "link/device_worker.h"
#include "link/firmware_update_target.h"
#include "link/instrument_session.h"
#include "link/usb_worker.h"
#include "widgets/user_prompts.h"

namespace {
// The serial worker's firmware operations as the dialog needs them.
class UsbWorkerTarget : public FirmwareUpdateTarget
{
public:
    explicit UsbWorkerTarget(UsbWorker *worker) : worker(worker) {}
    bool has_open_connection() const override { return worker->is_port_open(); }
    bool is_pico_drive_present() const override { return worker->pico_drive_present(); }
    void start_firmware_update() override { worker->start_firmware_update(); }

private:
    UsbWorker *worker;
};
} // namespace

FirmwareUpdateDialog::FirmwareUpdateDialog(InstrumentSession *session, QWidget *parent)
    : QDialog(parent), usb_worker(session ? session->worker() : nullptr)
{
    setWindowTitle(tr("Firmware Update"));
    setWindowModality(Qt::ApplicationModal);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setMinimumWidth(300);

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    grid->addWidget(new QLabel(tr("New Version") + QStringLiteral(":"), this), 0, 0);
    lbl_new_version = new QLabel(this);
    grid->addWidget(lbl_new_version, 0, 1);
    grid->addWidget(new QLabel(tr("Current Version") + QStringLiteral(":"), this), 1, 0);
    lbl_current_version = new QLabel(this);
    // Versions come from the instrument and a file, progress carries file-system errors: all text.
    for (QLabel *label : {lbl_new_version, lbl_current_version})
        label->setTextFormat(Qt::PlainText);
    grid->addWidget(lbl_current_version, 1, 1);
    btn_update = new QPushButton(tr("Update"), this);
    grid->addWidget(btn_update, 0, 2, 2, 1);

    progress_bar = new QProgressBar(this);
    progress_bar->setTextVisible(false);
    progress_bar->setFixedHeight(18);
    layout->addWidget(progress_bar);

    lbl_status = new QLabel(this);
    lbl_status->setTextFormat(Qt::PlainText);
    lbl_status->setWordWrap(true);
    layout->addWidget(lbl_status);

    lbl_warning = new QLabel(tr("Warning: Do not disconnect the USB cable or remove power during the update. "
                                "Interruption may corrupt the firmware and leave the device temporarily unusable."),
                             this);
    lbl_warning->setWordWrap(true);
    lbl_warning->setStyleSheet(QStringLiteral("color: red;"));
    layout->addWidget(lbl_warning);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btn_update, &QPushButton::clicked, this, &FirmwareUpdateDialog::start_update);

    NewVersion = get_firmware_version();
    lbl_new_version->setText(NewVersion);
    if (session)
        CurrentVersion = session->firmware_version();

    if (auto *usb = qobject_cast<UsbWorker *>(usb_worker)) {
        owned_target = std::make_unique<UsbWorkerTarget>(usb);
        target = owned_target.get();
    } else {
        target = dynamic_cast<FirmwareUpdateTarget *>(usb_worker);
    }
    if (usb_worker) {
        worker_connections << connect(usb_worker, &DeviceWorker::connection_status_changed, this,
                                      &FirmwareUpdateDialog::update_connection_status);
        worker_connections << connect(usb_worker, &DeviceWorker::data_received, this,
                                      &FirmwareUpdateDialog::handle_data);
        worker_connections << connect(usb_worker, &DeviceWorker::firmware_update_status, this,
                                      &FirmwareUpdateDialog::handle_update_status);
        worker_connections << connect(usb_worker, &DeviceWorker::pico_drive_detected, this,
                                      &FirmwareUpdateDialog::handle_pico_drive_detected);
    }
    if (target) {
        Connected = target->has_open_connection();
        pico_drive_present = target->is_pico_drive_present();
    }
    _set_busy(false);
    apply_state_rule();
    adjustSize();
}

FirmwareUpdateDialog::~FirmwareUpdateDialog() = default;

QString FirmwareUpdateDialog::get_firmware_version()
{
    const QString path = firmware::find_shipped_file(app_base_dir(), QStringLiteral("build_number.txt"));
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A version is a short line; never read a large file whole.
    return QString::fromUtf8(file.read(4096)).trimmed();
}

void FirmwareUpdateDialog::apply_state_rule()
{
    // A worker without firmware operations (the simulator) can never update.
    if (!target) {
        lbl_current_version->setText(Connected && CurrentVersion ? *CurrentVersion : QString());
        btn_update->setEnabled(false);
        return;
    }
    if (updating) {
        btn_update->setEnabled(false);
        return;
    }
    if (pico_drive_present) {
        btn_update->setEnabled(true);
        lbl_status->setText(tr("Bootloader detected. Ready to update."));
        return;
    }
    if (Connected && CurrentVersion && !CurrentVersion->isEmpty()) {
        lbl_current_version->setText(*CurrentVersion);
        if (NewVersion != *CurrentVersion) {
            if (version::is_newer(NewVersion, *CurrentVersion) || override_downgrade_check) {
                btn_update->setEnabled(true);
            } else {
                btn_update->setEnabled(false);
                lbl_status->setText(tr("Downgrade not allowed. New version must be greater than current version."));
            }
        } else {
            btn_update->setEnabled(false);
        }
        return;
    }
    lbl_current_version->setText(QString());
    btn_update->setEnabled(false);
}

void FirmwareUpdateDialog::update_connection_status(bool connected, const QString &, const QString &)
{
    Connected = connected;
    apply_state_rule();
}

void FirmwareUpdateDialog::handle_pico_drive_detected(bool present)
{
    pico_drive_present = present;
    apply_state_rule();
}

void FirmwareUpdateDialog::handle_data(const DeviceMessage &message)
{
    if (!message.is_object() || !message.contains("system"))
        return;
    const DeviceMessage &system = message["system"];
    if (!system.is_object() || !system.contains("firmware"))
        return;
    const DeviceMessage &firmware = system["firmware"];
    CurrentVersion = firmware.is_string() ? QString::fromStdString(firmware.get<std::string>())
                                          : QString::fromStdString(firmware.dump());
    apply_state_rule();
}

void FirmwareUpdateDialog::_set_busy(bool busy)
{
    updating = busy;
    progress_bar->setEnabled(busy);
    progress_bar->setRange(0, busy ? 0 : 1);
    progress_bar->setValue(0);
}

void FirmwareUpdateDialog::start_update()
{
    if (!usb_worker || !target) {
        prompts().critical(this, tr("Error"), tr("USB not working."));
        return;
    }
    if (!pico_drive_present && !override_downgrade_check &&
        !(CurrentVersion && version::is_newer(NewVersion, *CurrentVersion))) {
        prompts().warning(this, tr("Downgrade Not Allowed"),
                          tr("Cannot downgrade firmware. New version must be greater than current version."));
        return;
    }
    _set_busy(true);
    btn_update->setEnabled(false);
    target->start_firmware_update();
}

void FirmwareUpdateDialog::handle_update_status(const QString &text, bool is_error, bool is_complete)
{
    lbl_status->setText(text);
    if (is_error) {
        _set_busy(false);
        btn_update->setEnabled(true);
        prompts().critical(this, tr("Error"), text);
    } else if (is_complete) {
        _set_busy(false);
        btn_update->setEnabled(true);
        prompts().information(this, tr("Success"), text);
        accept();
    }
}

void FirmwareUpdateDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_H && event->modifiers() == Qt::ControlModifier) {
        override_downgrade_check = !override_downgrade_check;
        apply_state_rule();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FirmwareUpdateDialog::_disconnect_worker()
{
    for (const auto &connection : worker_connections)
        disconnect(connection); // a connection already gone is simply ignored
    worker_connections.clear();
}

void FirmwareUpdateDialog::closeEvent(QCloseEvent *event)
{
    _disconnect_worker();
    QDialog::closeEvent(event);
}

void FirmwareUpdateDialog::done(int result)
{
    _disconnect_worker();
    QDialog::done(result);
}
