#pragma once

#include <QString>
#include <stdexcept>

// The firmware update as the worker thread runs it once the instrument has been asked into its
// boot loader: find the "RPI-RP2" drive, copy the image onto it, wait for it to go away.
// Everything that touches the outside world goes through the host, so the steps can be driven
// against temporary folders.
class FirmwareProcedureHost
{
public:
    virtual ~FirmwareProcedureHost() = default;
    // False once the worker is being stopped.
    virtual bool is_running() const = 0;
    // The boot drive's root, or empty.
    virtual QString find_boot_drive() = 0;
    // Throws FirmwareCopyError (or any std::exception) with a readable text on failure.
    virtual void copy_firmware(const QString &drive) = 0;
    virtual void report_status(const QString &text, bool is_error, bool is_complete) = 0;
    // Clears the worker's drive flag and reports the drive gone.
    virtual void report_drive_gone() = 0;
    virtual void pause_seconds(double seconds) = 0;
};

class FirmwareCopyError : public std::runtime_error
{
public:
    explicit FirmwareCopyError(const QString &text) : std::runtime_error(text.toStdString()) {}
};

namespace firmware {
inline constexpr int kDriveSearchLooks = 60;
inline constexpr int kDriveGoneLooks = 30;
inline constexpr double kLookIntervalS = 0.5;

void perform_update(FirmwareProcedureHost &host);

// update/<name>, else upload/<name>, under base_dir; empty when neither exists.
QString find_shipped_file(const QString &base_dir, const QString &name);

// Copies the shipped velora.uf2 into the drive's root byte for byte and forces it to the medium
// before closing. Throws FirmwareCopyError.
void copy_image(const QString &base_dir, const QString &drive_root);
} // namespace firmware
