#pragma once

#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <optional>

#include "link/device_worker.h"
#include "sim/demo_instrument.h"

// How the program was asked to start: with the demo instrument (`--demo`, `--demo-seed N` or
// VELORA_DEMO=1) or not. `error` is set when an option was malformed.
struct DemoOptions
{
    bool enabled = false;
    std::uint32_t seed = 1;
    QString error;
};
DemoOptions demo_options_from(const QStringList &arguments);

// The demo instrument behind the DeviceWorker interface: it lives on the user-interface thread
// and wakes only when the instrument has something to say (one single-shot timer set to the
// next due message), so an idle demo costs next to nothing. The Demo menu reaches the faults and
// the technician's hands through it.
class DemoWorker : public DeviceWorker
{
    Q_OBJECT
public:
    explicit DemoWorker(std::uint32_t seed = 1, QObject *parent = nullptr);

    void start() override;
    void stop() override;
    void send_command(const DeviceMessage &command_dict) override;

    QString port_name() const;
    QString serial_number() const;
    DemoInstrument &instrument() { return instrument_; }

    // The Demo menu.
    void pull_cable();
    void fault_next_test(const QString &error_key);
    void out_of_line_next_injector();
    void slow_next_reply();
    void drop_next_reply();
    void set_load(DemoLoad load);
    void set_diagnostics_out_of_line(bool on);
    void press_and_hold_button(const QString &key);

private:
    std::int64_t now() const;
    void deliver_due();
    void arm();

    DemoInstrument instrument_;
    QElapsedTimer clock_;
    QTimer timer_;
    bool running_ = false;
};
