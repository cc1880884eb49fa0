/*
 * A modal, always-on-top dialog that offers to install the firmware version shipped with the
 * program onto the instrument reached through an InstrumentSession. Its inputs are the connection,
 * the reported firmware version, the bootloader drive, the busy flag and the downgrade override.
 * Session signals and a key toggle change them, and after each change apply_state_rule recomputes
 * whether Update is enabled and what the status line says. start_update hands the work to the
 * session's firmware update target; progress and the outcome return through
 * firmware_update_status, and completion accepts the dialog. The session connections are stored so
 * they can be cut when the dialog closes.
 */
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
#include "core/regular_file.h"
#include "core/version.h"
#include "link/firmware_update_target.h"
#include "link/instrument_session.h"
#include "widgets/user_prompts.h"

FirmwareUpdateDialog::FirmwareUpdateDialog(InstrumentSession *session, QWidget *parent)
    : QDialog(parent), session_(session)
{
    setWindowTitle(tr("Firmware Update"));
    setWindowModality(Qt::ApplicationModal);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setMinimumWidth(300);

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    grid->addWidget(new QLabel(tr("New Version") + QStringLiteral(":"), this), 0, 0);
    ui_.lbl_new_version = new QLabel(this);
    grid->addWidget(ui_.lbl_new_version, 0, 1);
    grid->addWidget(new QLabel(tr("Current Version") + QStringLiteral(":"), this), 1, 0);
    ui_.lbl_current_version = new QLabel(this);
    // Versions come from the instrument and a file, progress carries file-system errors: all text.
    for (QLabel *label : {ui_.lbl_new_version, ui_.lbl_current_version})
        label->setTextFormat(Qt::PlainText);
    grid->addWidget(ui_.lbl_current_version, 1, 1);
    ui_.btn_update = new QPushButton(tr("Update"), this);
    grid->addWidget(ui_.btn_update, 0, 2, 2, 1);

    ui_.progress_bar = new QProgressBar(this);
    ui_.progress_bar->setTextVisible(false);
    ui_.progress_bar->setFixedHeight(18);
    layout->addWidget(ui_.progress_bar);

    ui_.lbl_status = new QLabel(this);
    ui_.lbl_status->setTextFormat(Qt::PlainText);
    ui_.lbl_status->setWordWrap(true);
    layout->addWidget(ui_.lbl_status);

    ui_.lbl_warning = new QLabel(tr("Warning: Do not disconnect the USB cable or remove power during the update. "
                                    "Interruption may corrupt the firmware and leave the device temporarily unusable."),
                                 this);
    ui_.lbl_warning->setWordWrap(true);
    ui_.lbl_warning->setStyleSheet(QStringLiteral("color: red;"));
    layout->addWidget(ui_.lbl_warning);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ui_.btn_update, &QPushButton::clicked, this, &FirmwareUpdateDialog::start_update);

    // Read once; an empty result means no image was shipped and blocks updating.
    new_version_ = get_firmware_version();
    ui_.lbl_new_version->setText(new_version_);
    // Without a session, current_version_ stays unset until a system_status report fills it.
    if (session)
        current_version_ = session->firmware_version();

    // A null target makes apply_state_rule refuse in every state and start_update report an error.
    target_ = session ? session->firmware_update_target() : nullptr;
    if (session_) {
        // Kept in session_connections_ so disconnect_session can cut exactly these connections
        // while the session lives on.
        session_connections_ << connect(session_, &InstrumentSession::connection_changed, this,
                                       &FirmwareUpdateDialog::update_connection_status);
        session_connections_ << connect(session_, &InstrumentSession::system_status, this,
                                       &FirmwareUpdateDialog::handle_system_status);
        session_connections_ << connect(session_, &InstrumentSession::firmware_update_status, this,
                                       &FirmwareUpdateDialog::handle_update_status);
        session_connections_ << connect(session_, &InstrumentSession::boot_drive_detected, this,
                                       &FirmwareUpdateDialog::handle_boot_drive_detected);
    }
    // The initial state is read from the target; the signals then keep it current.
    if (target_) {
        connected_ = target_->has_open_connection();
        boot_drive_present_ = target_->is_boot_drive_present();
    }
    // Sets an idle, empty 0-1 bar before the first rule is applied.
    set_busy(false);
    apply_state_rule();
    adjustSize();
}

FirmwareUpdateDialog::~FirmwareUpdateDialog() = default;

QString FirmwareUpdateDialog::get_firmware_version()
{
    // Returns empty when build_number.txt is not found or cannot be opened as a regular file.
    const QString path = firmware::find_shipped_file(app_base_dir(), QStringLiteral("build_number.txt"));
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!regular_file::open(file, QIODevice::ReadOnly))
        return {};
    // A version is a short line; never read a large file whole.
    return QString::fromUtf8(file.read(4096)).trimmed();
}

// "Update" is only offered when it can work; whenever it is not, the status line says why and
// what the technician can do about it.
void FirmwareUpdateDialog::apply_state_rule()
{
    const auto refuse = [this](const QString &reason) {
        ui_.btn_update->setEnabled(false);
        ui_.lbl_status->setText(reason);
    };
    // Known only while connected and only if a non-empty version has been reported; a version
    // reported before a disconnect is kept but not shown.
    const bool version_known = connected_ && current_version_ && !current_version_->isEmpty();
    // A worker without firmware operations (the simulator) can never update.
    if (!target_) {
        ui_.lbl_current_version->setText(connected_ && current_version_ ? *current_version_ : QString());
        refuse(tr("This connection cannot update firmware (simulated instrument). Connect the instrument "
                  "itself by USB."));
        return;
    }
    // While updating, only the button is touched, so the status line keeps the update's own
    // progress text.
    if (updating_) {
        ui_.btn_update->setEnabled(false);
        return;
    }
    ui_.lbl_current_version->setText(version_known ? *current_version_ : QString());
    if (new_version_.isEmpty()) {
        refuse(tr("No firmware image came with this program, so there is nothing to install. Install the "
                  "latest version of the program: it brings the newest firmware."));
        return;
    }
    // A present bootloader drive enables Update ahead of the connection, version and downgrade
    // checks, so even a disconnected instrument or one with an unknown version can be flashed.
    if (boot_drive_present_) {
        ui_.btn_update->setEnabled(true);
        ui_.lbl_status->setText(tr("Bootloader detected. Ready to update."));
        return;
    }
    if (!connected_) {
        refuse(tr("The instrument is not connected. Connect it by USB and switch it on."));
        return;
    }
    if (!version_known) {
        refuse(tr("The instrument has not reported its firmware version yet. Wait a moment; if this stays, "
                  "disconnect the instrument and connect it again."));
        return;
    }
    // Equal versions are refused even with the override on, because the override is consulted only
    // below.
    if (new_version_ == *current_version_) {
        refuse(tr("The instrument already has this firmware; there is nothing to update."));
        return;
    }
    // version::is_newer decides the order; the override, toggled with Ctrl+H, also lets an older
    // image through.
    if (version::is_newer(new_version_, *current_version_) || override_downgrade_check_) {
        ui_.btn_update->setEnabled(true);
        ui_.lbl_status->clear();
        return;
    }
    refuse(tr("Downgrade not allowed. New version must be greater than current version."));
}

void FirmwareUpdateDialog::update_connection_status(bool connected)
{
    // Each input change reruns the whole rule rather than adjusting the button here.
    connected_ = connected;
    apply_state_rule();
}

void FirmwareUpdateDialog::handle_boot_drive_detected(bool present)
{
    boot_drive_present_ = present;
    apply_state_rule();
}

void FirmwareUpdateDialog::handle_system_status(const protocol::SystemStatus &status)
{
    // A status report without a firmware version leaves the known version unchanged.
    if (!status.firmware)
        return;
    current_version_ = status.firmware;
    apply_state_rule();
}

void FirmwareUpdateDialog::set_busy(bool busy)
{
    updating_ = busy;
    ui_.progress_bar->setEnabled(busy);
    // Range 0-0 shows a busy indicator without a percentage; 0-1 at value 0 shows an empty bar
    // when idle.
    ui_.progress_bar->setRange(0, busy ? 0 : 1);
    ui_.progress_bar->setValue(0);
}

void FirmwareUpdateDialog::start_update()
{
    if (!target_) {
        prompts().critical(this, tr("Error"), tr("USB not working."));
        return;
    }
    // Repeats the version rule at click time: without a bootloader drive or the override, only a
    // reported, newer version proceeds.
    if (!boot_drive_present_ && !override_downgrade_check_ &&
        !(current_version_ && version::is_newer(new_version_, *current_version_))) {
        prompts().warning(this, tr("Downgrade Not Allowed"),
                          tr("Cannot downgrade firmware. New version must be greater than current version."));
        return;
    }
    // The busy flag is set first, so any apply_state_rule run during the update keeps the button
    // disabled.
    set_busy(true);
    ui_.btn_update->setEnabled(false);
    target_->start_firmware_update();
}

void FirmwareUpdateDialog::handle_update_status(const QString &text, bool is_error, bool is_complete)
{
    // Every status text is shown, but only an error or completion ends the busy state. Both
    // re-enable Update directly; an error then reports the text, while completion reports success
    // and accepts the dialog.
    ui_.lbl_status->setText(text);
    if (is_error) {
        set_busy(false);
        ui_.btn_update->setEnabled(true);
        prompts().critical(this, tr("Error"), text);
    } else if (is_complete) {
        set_busy(false);
        ui_.btn_update->setEnabled(true);
        prompts().information(this, tr("Success"), text);
        accept();
    }
}

void FirmwareUpdateDialog::keyPressEvent(QKeyEvent *event)
{
    // Only Ctrl+H with no other modifier flips the override; each press toggles it and reapplies
    // the rule. Other keys keep QDialog's handling.
    if (event->key() == Qt::Key_H && event->modifiers() == Qt::ControlModifier) {
        override_downgrade_check_ = !override_downgrade_check_;
        apply_state_rule();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FirmwareUpdateDialog::disconnect_session()
{
    for (const auto &connection : session_connections_)
        disconnect(connection); // a connection already gone is simply ignored
    // Clearing the list makes a second call do nothing, which matters because closeEvent and done
    // both call it.
    session_connections_.clear();
}

void FirmwareUpdateDialog::closeEvent(QCloseEvent *event)
{
    disconnect_session();
    QDialog::closeEvent(event);
}

void FirmwareUpdateDialog::done(int result)
{
    // accept and reject both pass through here, so the session signals stop reaching the dialog on
    // those paths as well as on a window close.
    disconnect_session();
    QDialog::done(result);
}
