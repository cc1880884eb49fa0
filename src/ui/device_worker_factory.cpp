/*
 * Picks the device worker at run time and parents it to the caller's object. The pulse-test shim
 * is chosen when VELORA_PULSE_SHIM is exactly "1", and the USB worker otherwise. When the worker
 * headers cannot be included, the factory returns null.
 */
#include "ui/device_worker_factory.h"

#include <QString>
#include <QtGlobal>

#if __has_include("comms/usb_worker.h") && __has_include("comms/pulse_test_shim_worker.h")
#include "comms/pulse_test_shim_worker.h"
#include "comms/usb_worker.h"
#define VELORA_HAVE_WORKERS 1
#endif

bool pulse_shim_selected()
{
    // Any other value, including an unset variable or "true", selects USB.
    return qEnvironmentVariable("VELORA_PULSE_SHIM") == QStringLiteral("1");
}

DeviceWorker *create_device_worker(QObject *parent)
{
#ifdef VELORA_HAVE_WORKERS
    DeviceWorker *worker = nullptr;
    if (pulse_shim_selected())
        worker = new PulseTestShimWorker();
    else
        worker = new UsbWorker();
    worker->setParent(parent);
    return worker;
#else
    Q_UNUSED(parent);
    return nullptr;
#endif
}
