/*
 * Runs the firmware update as a sequence of host calls. perform_update polls for the boot drive,
 * has the host copy the image, then polls until the drive disappears, reporting a translated
 * status at each stage. copy_image and find_shipped_file are file-level pieces a host can use for
 * its copy step: the image comes from the update folder, else from upload, and is streamed onto
 * the drive in fixed chunks, then flushed to the medium. Any copy failure arrives as an exception,
 * which perform_update turns into an error status.
 */
#include "core/firmware_procedure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/regular_file.h"
#include "platform/files.h"

namespace firmware {
namespace {
// Every status text is looked up in the UsbWorker context, the same context the QT_TRANSLATE_NOOP
// marks below use.
QString tr_status(const char *text)
{
    return QCoreApplication::translate("UsbWorker", text);
}
} // namespace

QString find_shipped_file(const QString &base_dir, const QString &name)
{
    // update takes precedence over upload: the first folder holding a regular file with this name
    // wins.
    for (const char *folder : {"update", "upload"}) {
        const QString path = QDir(base_dir).filePath(QString::fromLatin1(folder) + QLatin1Char('/') + name);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

void copy_image(const QString &base_dir, const QString &drive_root)
{
    const QString source_path = find_shipped_file(base_dir, QStringLiteral("velora.uf2"));
    if (source_path.isEmpty())
        throw FirmwareCopyError(
            QCoreApplication::translate("UsbWorker", "velora.uf2 not found in update or upload folders"));
    QString error;
    QFile source(source_path);
    if (!regular_file::open(source, QIODevice::ReadOnly, &error))
        throw FirmwareCopyError(error);
    // Written in place (no temporary name): the boot ROM flashes whatever blocks arrive.
    QFile target(QDir(drive_root).filePath(QStringLiteral("velora.uf2")));
    if (!regular_file::open(target, QIODevice::WriteOnly | QIODevice::Truncate, &error))
        throw FirmwareCopyError(error);
    // The loop copies 64 KiB at a time until read returns 0, and any short write counts as a
    // failure.
    char buffer[64 * 1024];
    while (true) {
        const qint64 got = source.read(buffer, sizeof buffer);
        if (got < 0)
            throw FirmwareCopyError(source.errorString());
        if (got == 0)
            break;
        if (target.write(buffer, got) != got)
            throw FirmwareCopyError(target.errorString());
    }
    if (!target.flush())
        throw FirmwareCopyError(target.errorString());
    // The drive vanishes as soon as the boot ROM has the image; nothing may stay in a cache.
    if (!platform::flush_to_medium(target, &error))
        throw FirmwareCopyError(error);
    target.close();
    // The error state is checked once more after close, so a failure that shows up while closing
    // also throws.
    if (target.error() != QFileDevice::NoError)
        throw FirmwareCopyError(target.errorString());
}

void perform_update(FirmwareProcedureHost &host)
{
    host.report_status(tr_status(QT_TRANSLATE_NOOP("UsbWorker", "Waiting for bootloader drive (RPI-RP2)...")), false,
                       false);
    QString drive;
    // With 60 looks 0.5 s apart, the search lasts up to about 30 s. It returns without a status if
    // the worker is stopped.
    for (int look = 0; look < kDriveSearchLooks; ++look) {
        if (!host.is_running())
            return;
        drive = host.find_boot_drive();
        if (!drive.isEmpty())
            break;
        host.pause_seconds(kLookIntervalS);
    }
    if (drive.isEmpty()) {
        // No error is reported when the search ended because the worker is stopping.
        if (host.is_running())
            host.report_status(tr_status(QT_TRANSLATE_NOOP("UsbWorker", "Error: Bootloader drive not found.")), true,
                               false);
        return;
    }
    host.report_status(tr_status(QT_TRANSLATE_NOOP("UsbWorker", "Drive found at ")) + drive + QStringLiteral(". ") +
                           tr_status(QT_TRANSLATE_NOOP("UsbWorker", "Copying firmware...")),
                       false, false);
    try {
        host.copy_firmware(drive);
        host.pause_seconds(kLookIntervalS);
        host.report_status(tr_status(QT_TRANSLATE_NOOP("UsbWorker", "Firmware copied. Waiting for reboot...")), false,
                           false);
        bool gone = false;
        // Up to 30 looks 0.5 s apart, about 15 s. Unlike the search, this loop does not check
        // is_running.
        for (int look = 0; look < kDriveGoneLooks; ++look) {
            if (host.find_boot_drive().isEmpty()) {
                gone = true;
                break;
            }
            host.pause_seconds(kLookIntervalS);
        }
        if (gone) {
            host.report_drive_gone();
            host.report_status(tr_status(QT_TRANSLATE_NOOP("UsbWorker", "Update complete! Device is rebooting.")),
                               false, true);
            host.pause_seconds(1.0);
        } else {
            host.report_status(
                tr_status(QT_TRANSLATE_NOOP("UsbWorker", "Warning: Drive did not disappear after update.")), false,
                true);
        }
    } catch (const std::exception &error) {
        // Any std::exception thrown by the copy or the steps after it becomes an error status,
        // with the exception's text appended.
        host.report_status(tr_status(QT_TRANSLATE_NOOP("UsbWorker", "Failed to copy firmware")) + QStringLiteral(": ") +
                               QString::fromStdString(error.what()),
                           true, false);
    }
}
} // namespace firmware
