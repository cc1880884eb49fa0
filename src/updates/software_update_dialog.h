#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "core/device_message.h"
#include "updates/update_settings.h"

class DownloadThread;
class QLabel;
class QProgressBar;
class QPushButton;

// Offers a newer version of the program and downloads its package into a private folder. As soon
// as the download ends the package is checked: its minisign signature, made with the publisher
// key, must name this very file and the offered version, that version must be newer than the
// running one, and the file must be this platform's package (a Debian package on Linux, a
// Windows installer on Windows); otherwise it is deleted and the user told why. Only a package
// that passes is offered for installation and handed over: on Linux to the desktop's package
// installer (nothing downloaded is executed by the program), on Windows by starting the
// installer through the shell.
class SoftwareUpdateDialog : public QDialog
{
    Q_OBJECT
public:
    SoftwareUpdateDialog(QWidget *parent, const QString &current_version, const DeviceMessage &new_version_info,
                         const QString &channel_url, const QString &publisher_key = update_settings::public_key());
    ~SoftwareUpdateDialog() override;

    void start_download();
    void update_progress(int percent);
    // Checks the downloaded package, then deletes and reports it or offers it.
    void verify_download(const QString &path);
    // Asks whether to install a verified package now and hands it over on "Yes". When the
    // installer cannot be started the program keeps running and names the package's path.
    void offer_install(const QString &path);
    void handle_error(const QString &message);

    // The final component of a server-given file name; empty when it names no file (also when
    // the name holds a control character).
    static QString safe_file_name(const QString &file_name);

    static constexpr qint64 kMaxInstallerBytes = 512 * 1024 * 1024;
    static constexpr qint64 kMaxSignatureBytes = 64 * 1024;
    // Tests use small limits rather than serving half a gigabyte.
    void set_download_limits(qint64 installer_bytes, qint64 signature_bytes);

    // Seams: how a verified package reaches the system's installer and how the program then
    // ends. Tests replace them so nothing is opened and nothing exits; the real forms are
    // package_handover::open_with_installer and quitting with status 0.
    static std::function<bool(const QString &package, QString *error)> open_package;
    static std::function<void(int status)> exit_application;

    struct Widgets
    {
        QProgressBar *progress_bar = nullptr;
        QPushButton *btn_update = nullptr;
        QPushButton *btn_cancel = nullptr;
        QLabel *lbl_release_notes = nullptr;
    };
    const Widgets &ui() const { return ui_; }

    // The download under way or last run; none before the first and after a failed start.
    DownloadThread *download_thread() const;

private:
    Widgets ui_;
    QString current_version_;
    DeviceMessage new_version_info_;
    QString channel_url_;
    QString publisher_key_;
    QPointer<DownloadThread> download_thread_;

    void fetch_signature(const QString &installer_path);
    void replace_download_thread(DownloadThread *thread);
    // Why the package must not be installed; empty when it may.
    QString refusal_reason(const QString &path) const;
    void discard_download();
    std::unique_ptr<QTemporaryDir> download_dir_;
    qint64 max_installer_bytes_ = kMaxInstallerBytes;
    qint64 max_signature_bytes_ = kMaxSignatureBytes;
    QString signature_failure_; // why the signature could not be fetched, when that says more than "missing"
};
