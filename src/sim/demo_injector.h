#pragma once

#include <cstdint>
#include <vector>

#include "core/device_message.h"

// The demo instrument's injector: a solenoid coil whose current rises with its inductance and
// resistance, bends where the armature moves and the needle opens (the motion induces a counter
// voltage, then the closed air gap raises the inductance), is held by chopping, and decays into
// the clamp when the drive ends. The traces and the measured result come from the same run, so
// they agree.

struct DemoInjector
{
    double resistance_ohm = 0.452;
    double inductance_uh = 300.0; // with the armature at rest
    double opened_inductance_factor = 1.25;
    double opening_threshold_a = 5.5; // the current at which the armature starts to move
    double motion_us = 60.0;          // armature travel time
    double back_emf_v = 38.0;         // peak counter voltage while it travels
};

// One program step as the instrument plays it: `value` is a duty in percent for PWM modes and a
// current target in amperes for the others.
struct DemoStep
{
    int mode = 0;
    int length_us = 0;
    double value = 0.0;
};

struct DemoPulseTrace
{
    double sample_period_us = 1.0;
    std::vector<double> current_a;
    std::vector<double> voltage_v;
    bool opened = false;
    double opening_time_us = 0.0;
    double opening_current_a = 0.0;
    double peak_current_a = 0.0;
};

inline constexpr double kDemoHighSupplyV = 60.0;
inline constexpr double kDemoLowSupplyV = 14.0;
inline constexpr int kDemoMaxSamples = 1500;
inline constexpr double kDemoCurrentFullScaleMa = 40000.0;
inline constexpr double kDemoVoltageFullScaleMv = 70000.0;

// Device steps ({"mode", "length", "pwm" | "current"}) as the instrument reads them: raw PWM
// counts (kPwmRawFullScale = 100 %) and milliamperes are recognised by magnitude; unusable steps are skipped.
std::vector<DemoStep> demo_steps_from_device(const DeviceMessage &steps);
bool demo_step_is_two_channel(const DemoStep &step);

// Plays `steps` into `injector`. `seed` drives the measurement noise only.
DemoPulseTrace simulate_demo_pulse(const std::vector<DemoStep> &steps, const DemoInjector &injector,
                                   std::uint32_t seed);

// The `capture` payloads of a trace (current; voltage) and the `injector` result.
DeviceMessage demo_current_capture(const DemoPulseTrace &trace);
DeviceMessage demo_voltage_capture(const DemoPulseTrace &trace);
DeviceMessage demo_injector_result(const DemoPulseTrace &trace, const DemoInjector &injector);
