/*
 * Shows the update offer, then downloads the package and its .minisig signature, one after the
 * other, into a private temporary folder, and checks both before anything is offered.
 * start_download leads to fetch_signature when the installer's download ends. fetch_signature
 * leads to verify_download whether or not the signature arrived. verify_download either discards
 * the folder and rejects, or calls offer_install. Each new DownloadThread becomes the tracked one
 * through replace_download_thread. download_dir_ is shared by all steps: it is created once and
 * reused, removed on refusal, and kept on disk once a verified package is offered.
 */
#include "updates/software_update_dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/installer_check.h"
#include "core/minisign_verify.h"
#include "core/update_package.h"
#include "updates/download_thread.h"
#include "updates/package_handover.h"
#include "widgets/user_prompts.h"

namespace {
// Returns the string under key, or an empty string when the message is not an object, lacks the
// key or holds a non-string there, so get is only reached for a string value.
QString text_of(const DeviceMessage &info, const char *key)
{
    if (!info.is_object() || !info.contains(key) || !info[key].is_string())
        return {};
    return QString::fromStdString(info[key].get<std::string>());
}
} // namespace

// Static, so an assignment changes the handover for every dialog in the process until it is
// assigned again.
std::function<bool(const QString &, QString *)> SoftwareUpdateDialog::open_package =
    &package_handover::open_with_installer;

// Asks the application's event loop to return with this status rather than stopping the process on
// the spot.
std::function<void(int)> SoftwareUpdateDialog::exit_application = [](int status) { QCoreApplication::exit(status); };

// Widgets are stacked in one column. The progress bar starts hidden, and the release-notes label
// is created only when the version info has release_notes, so ui().lbl_release_notes may stay
// null.
SoftwareUpdateDialog::SoftwareUpdateDialog(QWidget *parent, const QString &current_version,
                                           const DeviceMessage &new_version_info, const QString &channel_url,
                                           const QString &publisher_key)
    : QDialog(parent), current_version_(current_version), new_version_info_(new_version_info),
      channel_url_(channel_url), publisher_key_(publisher_key)
{
    setWindowTitle(tr("Software Update Available"));
    setModal(true);
    resize(400, 200);
    auto *layout = new QVBoxLayout(this);

    auto *intro = new QLabel(tr("A new version of the software is available."), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    // A missing or non-string version in the info shows as nothing after the label, since text_of
    // returns an empty string.
    auto *versions = new QLabel(tr("Current Version") + QStringLiteral(": ") + current_version_ + QStringLiteral("\n") +
                                    tr("New Version") + QStringLiteral(": ") + text_of(new_version_info_, "version"),
                                this);
    versions->setTextFormat(Qt::PlainText);
    layout->addWidget(versions);

    if (new_version_info_.is_object() && new_version_info_.contains("release_notes")) {
        const DeviceMessage &notes = new_version_info_["release_notes"];
        // A release_notes value that is not a string, such as an array, is shown as its dump text
        // rather than dropped.
        const QString notes_text =
            notes.is_string() ? QString::fromStdString(notes.get<std::string>()) : QString::fromStdString(notes.dump());
        // Server text is shown as plain text, never interpreted as markup.
        ui_.lbl_release_notes = new QLabel(tr("Release Notes") + QStringLiteral(":\n") + notes_text, this);
        ui_.lbl_release_notes->setTextFormat(Qt::PlainText);
        ui_.lbl_release_notes->setWordWrap(true);
        layout->addWidget(ui_.lbl_release_notes);
    }

    ui_.progress_bar = new QProgressBar(this);
    // The range matches the percentages the download thread reports.
    ui_.progress_bar->setRange(0, 100);
    ui_.progress_bar->hide();
    layout->addWidget(ui_.progress_bar);

    ui_.btn_update = new QPushButton(tr("Download and Install"), this);
    ui_.btn_cancel = new QPushButton(tr("Cancel"), this);
    layout->addWidget(ui_.btn_update);
    layout->addWidget(ui_.btn_cancel);
    connect(ui_.btn_update, &QPushButton::clicked, this, &SoftwareUpdateDialog::start_download);
    connect(ui_.btn_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

SoftwareUpdateDialog::~SoftwareUpdateDialog()
{
    // The thread's destructor (a child of this dialog) interrupts and waits for it.
}

// Control characters are refused first, then only the final path component is kept:
// "../../bin/tool" becomes "tool", while "dir/", "." and ".." give an empty name.
QString SoftwareUpdateDialog::safe_file_name(const QString &file_name)
{
    if (update_package::has_control_character(file_name))
        return {};
    const QString name = QFileInfo(file_name).fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    return name;
}

DownloadThread *SoftwareUpdateDialog::download_thread() const
{
    return download_thread_;
}

// Only a finished old thread is scheduled for deletion. A still-running one stays a child of this
// dialog. download_thread_ is a QPointer, so it reads null if the thread is deleted elsewhere.
void SoftwareUpdateDialog::replace_download_thread(DownloadThread *thread)
{
    if (download_thread_ && download_thread_->isFinished())
        download_thread_->deleteLater();
    download_thread_ = thread;
}

// Both buttons stay disabled from here on. Only handle_error enables them again; every other
// ending rejects the dialog or exits the program.
void SoftwareUpdateDialog::start_download()
{
    ui_.btn_update->setEnabled(false);
    ui_.btn_cancel->setEnabled(false);
    ui_.progress_bar->setValue(0);
    ui_.progress_bar->show();

    const QString file_name = update_package::file_name(new_version_info_);
    const QString local_name = safe_file_name(file_name);
    // Tested on the raw name so this case gets its own message, although safe_file_name would also
    // have returned an empty name for it.
    if (update_package::has_control_character(file_name)) {
        prompts().critical(this, tr("Error"), tr("The update's file name in the version info is not a file name."));
        reject();
        return;
    }
    // Covers a release that names no file as well as one whose name is only a folder reference
    // such as "..".
    if (file_name.isEmpty() || local_name.isEmpty()) {
        prompts().critical(this, tr("Error"), tr("Update file name not found in version info."));
        reject();
        return;
    }
    // A folder only this user can enter, so nobody can plant a file or link under the
    // installer's name before it is written, checked and started.
    if (!download_dir_ || !download_dir_->isValid()) {
        // Created only when there is no valid folder yet, so a retry after a failed download
        // writes into the same folder.
        download_dir_ =
            std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("velora-ii-update-XXXXXX")));
        if (!download_dir_->isValid()) {
            handle_error(download_dir_->errorString());
            return;
        }
        QFile::setPermissions(download_dir_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The file is saved under the sanitized name, but the URL below uses the server's name as
    // given: "a/b.deb" is fetched as the channel URL plus "a/b.deb" and saved as "b.deb".
    const QString destination = QDir(download_dir_->path()).filePath(local_name);
    auto *thread = new DownloadThread(channel_url_ + file_name, destination, max_installer_bytes_, this);
    connect(thread, &DownloadThread::progress, this, &SoftwareUpdateDialog::update_progress);
    connect(thread, &DownloadThread::downloaded, this, &SoftwareUpdateDialog::fetch_signature);
    connect(thread, &DownloadThread::error, this, &SoftwareUpdateDialog::handle_error);
    // Must come after the connections and before start, so download_thread() already names this
    // thread while it runs.
    replace_download_thread(thread);
    thread->start();
}

void SoftwareUpdateDialog::update_progress(int percent)
{
    ui_.progress_bar->setValue(percent);
}

// Affects only downloads started afterwards. The signature read in refusal_reason stays capped at
// kMaxSignatureBytes + 1 whatever is set here.
void SoftwareUpdateDialog::set_download_limits(qint64 installer_bytes, qint64 signature_bytes)
{
    max_installer_bytes_ = installer_bytes;
    max_signature_bytes_ = signature_bytes;
}

// The signature sits beside the installer on the server. A missing or oversized signature is not
// a download failure: the installer is then refused by the check that follows.
void SoftwareUpdateDialog::fetch_signature(const QString &installer_path)
{
    // The signature's URL is built from the server's file name, while its local path sits beside
    // the installer under the sanitized name.
    const QString file_name = update_package::file_name(new_version_info_);
    const QString signature_path = installer_path + QStringLiteral(".minisig");
    // A signature left by an earlier attempt in the reused folder is removed, and the earlier
    // reason is cleared, so neither can stand in for this fetch.
    QFile::remove(signature_path);
    signature_failure_.clear();
    auto *thread = new DownloadThread(channel_url_ + file_name + QStringLiteral(".minisig"), signature_path,
                                      max_signature_bytes_, this);
    // Success and failure both lead to verify_download. Only an over-limit failure records a
    // reason; other errors leave it empty, so the refusal reads "missing".
    connect(thread, &DownloadThread::downloaded, this, [this, installer_path] { verify_download(installer_path); });
    connect(thread, &DownloadThread::error, this, [this, thread, installer_path] {
        // With the default limit of 65536 bytes the message names 64 KiB.
        if (thread->exceeded_limit())
            signature_failure_ = tr("the signature file is larger than %1 KiB").arg(max_signature_bytes_ / 1024);
        verify_download(installer_path);
    });
    replace_download_thread(thread);
    thread->start();
}

// Checks run in order and the first failure is returned: the signature can be opened, it verifies
// the file under the publisher key, its trusted comment names this file and a newer offered
// version, and the file is this platform's package.
QString SoftwareUpdateDialog::refusal_reason(const QString &path) const
{
    QFile signature_file(path + QStringLiteral(".minisig"));
    if (!signature_file.open(QIODevice::ReadOnly))
        return signature_failure_.isEmpty() ? tr("the signature file is missing") : signature_failure_;
    // At most one byte past the cap is read, so a large file on disk is never loaded whole.
    const QByteArray signature = signature_file.read(kMaxSignatureBytes + 1);
    const minisign::Result verified = minisign::verify_file(path, signature, publisher_key_);
    if (!verified.ok)
        return verified.error;
    // A valid signature only proves that the publisher once signed this file; its trusted
    // comment says which release it is, so an old or another channel's package cannot be passed
    // off as the offered one.
    switch (installer_check::check_release(verified.trusted_comment, QFileInfo(path).fileName(),
                                           text_of(new_version_info_, "version"), current_version_)) {
    case installer_check::Release::Matches:
        break;
    case installer_check::Release::Unnamed:
        return tr("the signature does not name the file and version it was made for");
    case installer_check::Release::OtherFile:
        return tr("the signature was made for another file");
    case installer_check::Release::OtherVersion:
        return tr("the signature was made for another version");
    case installer_check::Release::NotNewer:
        return tr("the offered version is not newer than the running one");
    }
    // The package type is checked only after its signature and release have passed.
    if (!update_package::is_installable(path))
        return update_package::this_platform() == update_package::Platform::Windows
                   ? tr("the downloaded file is not a Windows installer")
                   : tr("the downloaded file is not a Debian package");
    return {};
}

// A refused download is deleted at once, so nobody installs it by hand by mistake.
void SoftwareUpdateDialog::discard_download()
{
    if (!download_dir_)
        return;
    download_dir_->setAutoRemove(true);
    download_dir_.reset();
}

// Checked as soon as both files are here: the user is asked only about a package that may be
// installed, and a refused one is gone before anyone could open it by hand.
void SoftwareUpdateDialog::verify_download(const QString &path)
{
    // Set to full because the signature download's progress is not connected to the bar.
    ui_.progress_bar->setValue(100);
    const QString refusal = refusal_reason(path);
    if (!refusal.isEmpty()) {
        // Deleted before the message appears, so the file is already gone while the user reads
        // why.
        discard_download();
        prompts().critical(this, tr("Update Refused"),
                           tr("The downloaded update failed its check and has been deleted: %1").arg(refusal));
        reject();
        return;
    }
    offer_install(path);
}

void SoftwareUpdateDialog::offer_install(const QString &path)
{
    const auto answer = prompts().question(this, tr("Download Complete"),
                                           tr("The update has been downloaded and its signature checked. Install now?"),
                                           QMessageBox::Yes | QMessageBox::No);
    // Either way the verified package stays: the user may want it later, and the package
    // installer reads it after the program has ended.
    if (download_dir_)
        download_dir_->setAutoRemove(false);
    if (answer != QMessageBox::Yes) {
        reject();
        return;
    }
    QString open_error;
    // A failed handover leaves the program running and shows the kept package's path.
    if (!open_package(path, &open_error)) {
        prompts().critical(this, tr("Installer Not Started"),
                           tr("The package installer could not be started: %1\n\nThe verified package is kept "
                              "here, so that you can install it by hand:\n%2")
                               .arg(open_error, QDir::toNativeSeparators(path)));
        reject();
        return;
    }
    // Reached only when the handover reported success.
    exit_application(0);
}

// Restores the opening state so the user can retry or cancel. The temporary folder stays and is
// reused by the next attempt; after a folder that could not be created, the retry tries to create
// it again.
void SoftwareUpdateDialog::handle_error(const QString &message)
{
    prompts().critical(this, tr("Download Error"), tr("Failed to download update: ") + message);
    ui_.btn_update->setEnabled(true);
    ui_.btn_cancel->setEnabled(true);
    ui_.progress_bar->hide();
}
