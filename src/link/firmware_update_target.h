#pragma once

// What the firmware update dialog needs from a worker beyond DeviceWorker. The serial worker
// implements it; the simulator does not, so the dialog stays in its waiting state there.
class FirmwareUpdateTarget
{
public:
    virtual ~FirmwareUpdateTarget() = default;
    // Whether a port to the instrument is open now.
    virtual bool has_open_connection() const = 0;
    // Whether the boot drive was last reported present.
    virtual bool is_boot_drive_present() const = 0;
    // Asks the instrument into its boot loader and hands the worker thread over to the update
    // procedure; the worker thread closes the port itself.
    virtual void start_firmware_update() = 0;
};
