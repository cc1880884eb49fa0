#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "comms/device_message.h"
#include "ui/update_settings.h"

class DownloadThread;
class QLabel;
class QProgressBar;
class QPushButton;

// Offers a newer version of the program, downloads its installer into a private folder, checks
// its minisign signature against the publisher key and only then starts it.
class SoftwareUpdateDialog : public QDialog
{
    Q_OBJECT
public:
    SoftwareUpdateDialog(QWidget *parent, const QString &current_version, const DeviceMessage &new_version_info,
                         const QString &channel_url,
                         const QString &publisher_key = update_settings::DEFAULT_PUBLIC_KEY);
    ~SoftwareUpdateDialog() override;

    void start_download();
    void update_progress(int percent);
    void install_update(const QString &path);
    void handle_error(const QString &message);

    // The final component of a server-given file name; empty when it names no file.
    static QString safe_file_name(const QString &file_name);

    // Seams: how a verified installer is started and how the program then ends. Tests replace
    // them so nothing exits; the real forms start a detached process and quit with status 0.
    static std::function<bool(const QString &program, QString *error)> start_installer;
    static std::function<void(int status)> exit_application;

    QString current_version;
    DeviceMessage new_version_info;
    QString channel_url;
    QString publisher_key;
    QPointer<DownloadThread> download_thread;
    QProgressBar *progress_bar = nullptr;
    QPushButton *btn_update = nullptr;
    QPushButton *btn_cancel = nullptr;
    QLabel *lbl_release_notes = nullptr;

private:
    void _fetch_signature(const QString &installer_path);
    void _replace_download_thread(DownloadThread *thread);
    std::unique_ptr<QTemporaryDir> download_dir;
};
