#pragma once

#include <QString>
#include <QStringList>

#include "link/device_worker.h"
#include "sim/pulse_store.h"

// An in-memory stand-in for the instrument, chosen with VELORA_PULSE_SHIM=1: it reports itself
// connected, shows the USB Mode screen, keeps a small pulse library and answers the pulse library
// commands after short delays, like the instrument would (through the pulse store and the answer
// words the demo instrument uses too). Everything else is accepted and ignored. No thread, no port,
// no queue: replies come from single-shot timers on the user-interface thread.
class PulseTestShimWorker : public DeviceWorker
{
    Q_OBJECT
public:
    static constexpr int kConnectDelayMs = 50;
    static constexpr int kUiReplyDelayMs = 30;
    static constexpr int kPulseReplyDelayMs = 40;

    explicit PulseTestShimWorker(QObject *parent = nullptr);

    void start() override;
    // Returns at once; replies already scheduled still arrive.
    void stop() override;
    void send_command(const DeviceMessage &command_dict) override;

    bool is_running() const { return running_; }
    // The library: pulse name -> {"name": ..., "steps": [...]}, in library order.
    const DeviceMessage &library() const { return pulses_.records(); }

    // The pulse status payload reported at start-up: a failed test with every fault counted.
    DeviceMessage startup_status_payload() const;
    // The reply to one `pulse` command, applying it to the library; null when none is due.
    DeviceMessage handle_pulse_command(const DeviceMessage &command);

private:
    void emit_later(int delay_ms, const DeviceMessage &message);

    bool running_ = false;
    sim::PulseStore pulses_;
};
