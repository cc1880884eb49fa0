#include "link/instrument_session.h"

#include "link/device_worker.h"

InstrumentSession::InstrumentSession(DeviceWorker *worker, QObject *parent) : QObject(parent), worker_(worker) {}

void InstrumentSession::send(const DeviceMessage &command) const
{
    if (worker_)
        worker_->send_command(command);
}

void InstrumentSession::update_connection(bool connected, const QString &port, const QString &serial_number)
{
    firmware_version_.reset();
    hardware_revision_.reset();
    screen_ = ScreenReport{};
    if (connected) {
        port_name_ = port;
        serial_number_ = serial_number;
    } else {
        port_name_.reset();
        serial_number_.reset();
    }
    Q_EMIT connection_changed(connected);
}
