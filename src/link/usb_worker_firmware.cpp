// The firmware update of the instrument through its boot drive. Starting it runs on the
// user-interface thread and only queues the boot loader command and sets
// firmware_update_requested_; the loop takes the flag at the top of its next pass, writes what is
// queued, closes the port and sets is_updating_firmware_, so the port is only ever closed by the
// worker thread that uses it and the user-interface thread never waits. The procedure itself
// (firmware::perform_update) runs on the worker thread.
#include <QThread>

#include "core/app_paths.h"
#include "core/firmware_procedure.h"
#include "link/usb_worker.h"

void UsbWorker::start_firmware_update()
{
    // Dropped by send_command when no port is open (instrument already in its boot loader).
    send_command(DeviceMessage{{"system", "bootloader"}});
    // The start of an update always reports the drive absent, even when the flag was clear.
    set_boot_drive_present(false);
    firmware_update_requested_ = true;
    wake_loop();
}

void UsbWorker::perform_firmware_update()
{
    // A local class has the member function's access, so it may use the worker's internals.
    class Host : public FirmwareProcedureHost
    {
    public:
        explicit Host(UsbWorker &worker) : worker(worker), base_dir(app_base_dir()) {}
        bool is_running() const override { return worker.running_; }
        QString find_boot_drive() override { return worker.find_boot_drive(); }
        void copy_firmware(const QString &drive) override { firmware::copy_image(base_dir, drive); }
        void report_status(const QString &text, bool is_error, bool is_complete) override
        {
            Q_EMIT worker.firmware_update_status(text, is_error, is_complete);
        }
        void report_drive_gone() override { worker.set_boot_drive_present(false); }
        // Plain sleeps: once the image is on the drive the procedure finishes its wait even
        // while the worker is being stopped, so it ends with its last status.
        void pause_seconds(double seconds) override { QThread::msleep(static_cast<unsigned long>(seconds * 1000)); }

    private:
        UsbWorker &worker;
        const QString base_dir;
    };
    Host host(*this);
    firmware::perform_update(host);
}
