/*
 * Chooses the device worker: the pulse test shim when VELORA_PULSE_SHIM is exactly 1, otherwise
 * the USB worker, both parented to the caller's object.
 */
#include "app/device_worker_factory.h"

#include <QString>
#include <QtGlobal>

#include "link/usb_worker.h"
#include "sim/pulse_test_shim_worker.h"

bool pulse_shim_selected()
{
    return qEnvironmentVariable("VELORA_PULSE_SHIM") == QStringLiteral("1");
}

DeviceWorker *create_device_worker(QObject *parent)
{
    if (pulse_shim_selected())
        return new PulseTestShimWorker(parent);
    return new UsbWorker(parent);
}
