// The firmware update of the instrument through its boot drive. The procedure runs on the worker
// thread (see _perform_firmware_update in usb_worker.h for what it may use); starting it runs on
// the user-interface thread and hands the loop over by request_disconnect() followed by setting
// is_updating_firmware, which the loop checks in that order at the top of each pass.
#include "comms/usb_worker.h"

void UsbWorker::start_firmware_update()
{
    // The update procedure is not part of the link yet: nothing is started.
}

void UsbWorker::_perform_firmware_update()
{
    // Nothing to do until the procedure exists; the loop clears is_updating_firmware afterwards.
}
