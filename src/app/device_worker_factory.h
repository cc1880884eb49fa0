#pragma once

class DeviceWorker;
class QObject;

// True when VELORA_PULSE_SHIM is exactly "1": the in-memory simulator instead of the serial link.
bool pulse_shim_selected();

// The link the main window uses: the simulator or the serial worker, by the rule above.
DeviceWorker *create_device_worker(QObject *parent);
