#pragma once

#include <QObject>
#include <QString>

#include "core/device_message.h"

class FirmwareUpdateTarget;

// The link to the instrument as the rest of the program sees it. UsbWorker (a real serial port on
// a thread of its own) and PulseTestShimWorker (the in-memory simulator) both implement it.
class DeviceWorker : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~DeviceWorker() override = default;

    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void send_command(const DeviceMessage &command_dict) = 0;
    // The worker's firmware operations, when it has them (the serial worker does; the simulator
    // and the demo do not).
    virtual FirmwareUpdateTarget *firmware_update_target() { return nullptr; }

Q_SIGNALS:
    void connection_status_changed(bool connected, const QString &port, const QString &serial_number);
    void data_received(const DeviceMessage &data);
    void firmware_update_status(const QString &message, bool is_error, bool is_complete);
    void boot_drive_detected(bool present);
};
