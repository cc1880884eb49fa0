#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "core/device_message.h"

class DeviceWorker;

// What the instrument last said about its screen: its mode ("auto" while it sends frames by
// itself), the screen it shows, and whether it may be switched to another screen now.
struct ScreenReport
{
    QString mode = QStringLiteral("manual");
    QString active_screen;
    bool safe_to_switch = false;
};

// The instrument as the windows see it: whether one is connected, what it reported about itself,
// and the way to send it a command. The main window owns the session and reports into it what the
// link says, so every window reads the same state without reaching into the main window.
class InstrumentSession : public QObject
{
    Q_OBJECT
public:
    // The worker is not owned; it may be null in a build without a link, and then nothing is sent.
    explicit InstrumentSession(DeviceWorker *worker, QObject *parent = nullptr);

    DeviceWorker *worker() const { return worker_; }
    // Connected means a port is known and has a name.
    bool is_connected() const { return port_name_.has_value() && !port_name_->isEmpty(); }
    const std::optional<QString> &port_name() const { return port_name_; }
    const std::optional<QString> &serial_number() const { return serial_number_; }
    const std::optional<QString> &firmware_version() const { return firmware_version_; }
    const std::optional<QString> &hardware_revision() const { return hardware_revision_; }
    const ScreenReport &screen() const { return screen_; }

    // Hands the command to the worker, whether connected or not; the caller decides when to send.
    void send(const DeviceMessage &command) const;

    // ---- the owner's side ----
    // A connection takes the port and serial number and forgets the versions and the screen of the
    // previous instrument until the new one reports them; a disconnection forgets everything.
    void update_connection(bool connected, const QString &port, const QString &serial_number);
    void set_port_name(const std::optional<QString> &port_name) { port_name_ = port_name; }
    void set_serial_number(const std::optional<QString> &serial_number) { serial_number_ = serial_number; }
    void set_firmware_version(const std::optional<QString> &version) { firmware_version_ = version; }
    void set_hardware_revision(const std::optional<QString> &revision) { hardware_revision_ = revision; }
    void set_screen(const ScreenReport &screen) { screen_ = screen; }
    void set_active_screen(const QString &screen) { screen_.active_screen = screen; }
    void set_safe_to_switch(bool safe) { screen_.safe_to_switch = safe; }
    // Passes on a message from the instrument after the owner has taken in what it says.
    void deliver(const DeviceMessage &data) { Q_EMIT data_received(data); }

Q_SIGNALS:
    void connection_changed(bool connected);
    void data_received(const DeviceMessage &data);

private:
    DeviceWorker *worker_ = nullptr;
    std::optional<QString> port_name_;
    std::optional<QString> serial_number_;
    std::optional<QString> firmware_version_;
    std::optional<QString> hardware_revision_;
    ScreenReport screen_;
};
