/*
 * Simulates an injector coil driven by a list of demo steps and turns the result into
 * instrument-style messages. `demo_steps_from_device` reads the steps from a device message.
 * `simulate_demo_pulse` integrates the coil current step by step, with supply or clamp voltage,
 * current regulation, armature motion and seeded noise. The capture and result functions then
 * encode the trace as 12-bit hex samples and summary numbers. The same steps, injector and seed
 * always give the same trace, because the noise comes from a `std::mt19937` seeded with `seed`.
 */
#include "sim/demo_injector.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "core/pulse_model.h"

namespace {

constexpr double kClampV = 55.0; // the recirculation clamp that ends a pulse quickly

double supply_for(int mode)
{
    // Two-channel modes are first mapped to their single-channel mode; modes from
    // `kHighVoltagePwm` to `kHighVoltageLinearSlope` in that numbering get the high supply.
    const int single = to_single_channel_mode(mode);
    if (single >= kHighVoltagePwm && single <= kHighVoltageLinearSlope)
        return kDemoHighSupplyV;
    return kDemoLowSupplyV;
}

bool is_slope_mode(int mode)
{
    const int single = to_single_channel_mode(mode);
    return single == kHighVoltageLinearSlope || single == kLowVoltageLinearSlope;
}

// A member the instrument reads as a number; anything else counts as nothing set.
const DeviceMessage &number_or_zero(const DeviceMessage &step, const char *key)
{
    // The static zero lets the function return a reference in both cases.
    static const DeviceMessage kZero = 0;
    const auto it = step.find(key);
    return it != step.end() && it->is_number() ? *it : kZero;
}

std::string hex_samples(const std::vector<double> &values, double full_scale)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(values.size() * 3, '0');
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Each value becomes a reading from 0 to 4095. For example, a value at half of full scale
        // gives 2048, written as "800"; a value at or above full scale is clamped to 4095.
        const long reading = std::clamp(std::lround(values[i] / full_scale * 4096.0), 0L, 4095L);
        out[3 * i] = kDigits[(reading >> 8) & 0xf];
        out[3 * i + 1] = kDigits[(reading >> 4) & 0xf];
        out[3 * i + 2] = kDigits[reading & 0xf];
    }
    return out;
}

DeviceMessage capture(const char *type, const std::vector<double> &values, double full_scale_unit,
                      double sample_period_us)
{
    DeviceMessage payload = DeviceMessage::object();
    payload["type"] = type;
    payload["samples"] = values.size();
    payload["rise"] = std::lround(full_scale_unit * 1000.0);
    payload["offset"] = 0;
    // With the sample period in microseconds this is samples per second; for example, 2 µs gives
    // 500000.
    payload["frequency"] = std::lround(1e6 / sample_period_us);
    payload["data"] = hex_samples(values, full_scale_unit);
    return payload;
}

double round_to(double value, double step)
{
    // For example, 3.14159 with step 0.1 gives 3.1.
    return std::round(value / step) * step;
}

} // namespace

std::vector<DemoStep> demo_steps_from_device(const DeviceMessage &steps)
{
    std::vector<DemoStep> out;
    if (!steps.is_array())
        return out;
    for (const DeviceMessage &step : steps) {
        // A step that is not an object, or whose mode or length is missing or not a number, is
        // skipped rather than ending the list.
        if (!step.is_object() || !step.contains("mode") || !step.contains("length") || !step["mode"].is_number() ||
            !step["length"].is_number())
            continue;
        DemoStep parsed;
        parsed.mode = step["mode"].get<int>();
        // The length is kept between 0 and `kMaxStepTimeUs`, so a negative length becomes a
        // zero-length step.
        parsed.length_us = std::clamp(step["length"].get<int>(), 0, kMaxStepTimeUs);
        // Raw duty counts and milliamperes are told from percent and amperes by their size, as
        // the pulse model reads them.
        parsed.value = is_pwm_mode(parsed.mode) ? coerce_percent_from_device(number_or_zero(step, "pwm"))
                                                : coerce_current_from_device(number_or_zero(step, "current"));
        out.push_back(parsed);
    }
    return out;
}

bool demo_step_is_two_channel(const DemoStep &step)
{
    return kFrom2chMode.contains(step.mode);
}

DemoPulseTrace simulate_demo_pulse(const std::vector<DemoStep> &steps, const DemoInjector &injector, std::uint32_t seed)
{
    DemoPulseTrace trace;
    double drive_us = 0.0;
    for (const DemoStep &step : steps)
        drive_us += step.length_us;
    // The decay into the clamp takes a few hundred microseconds; show it whole.
    const double total_us = drive_us + std::max(250.0, 0.15 * drive_us);
    // For example, 1000 µs of drive adds max(250, 150) = 250 µs of tail, for 1250 µs in all; the
    // sample period is that divided by `kDemoMaxSamples`, rounded up to at least 1 µs.
    trace.sample_period_us = std::max(1.0, std::ceil(total_us / kDemoMaxSamples));
    // Half-microsecond steps for ordinary pulses; long ones (which show a sample every tens of
    // microseconds) take at most eight steps per sample, which the model follows well.
    const int substeps = std::clamp(static_cast<int>(std::ceil(trace.sample_period_us / 0.5)), 1, 8);
    const double dt_us = trace.sample_period_us / substeps;
    const auto samples = static_cast<std::size_t>(total_us / trace.sample_period_us);
    trace.current_a.reserve(samples);
    trace.voltage_v.reserve(samples);

    std::mt19937 noise_source(seed);
    std::normal_distribution<double> noise(0.0, 1.0);

    const double resistance = injector.resistance_ohm;
    double inductance_h = injector.inductance_uh * 1e-6;
    double current = 0.0;
    double motion_start_us = -1.0;
    std::size_t step_index = 0;
    double step_start_us = 0.0;
    double step_start_current = 0.0;
    double t_us = 0.0;

    for (std::size_t sample = 0; sample < samples; ++sample) {
        double applied = 0.0;
        double regulated_target = -1.0;
        for (int sub = 0; sub < substeps; ++sub, t_us += dt_us) {
            regulated_target = -1.0;
            // The while loop skips every step that has already ended, including zero-length ones,
            // and the current at each step's start is kept for slope interpolation.
            while (step_index < steps.size() && t_us >= step_start_us + steps[step_index].length_us) {
                step_start_us += steps[step_index].length_us;
                ++step_index;
                step_start_current = current;
            }
            if (step_index < steps.size()) {
                const DemoStep &step = steps[step_index];
                const double supply = supply_for(step.mode);
                if (is_pwm_mode(step.mode)) {
                    applied = supply * step.value / 100.0;
                } else {
                    double target = step.value;
                    // In a slope mode the target runs in a straight line from the current at the
                    // step's start to the step's value over the step's length.
                    if (is_slope_mode(step.mode) && step.length_us > 0)
                        target = step_start_current +
                                 (step.value - step_start_current) * (t_us - step_start_us) / step.length_us;
                    // Below the target the full supply drives the coil; at the target the
                    // chopper holds it there (its ripple is added to the samples below).
                    if (current > target * 1.03) {
                        // A lower target (boost to hold): the clamp takes the current down fast.
                        applied = -kClampV;
                    } else {
                        regulated_target = target;
                        applied = current < target ? supply : resistance * target;
                    }
                }
            } else {
                // After the last step, the clamp drains any remaining current, and the applied
                // voltage drops to zero once the current is gone.
                applied = current > 0.0 ? -kClampV : 0.0;
            }

            // The armature moves once the force is enough; while it travels it induces a counter
            // voltage, and once it has closed the gap the coil's inductance is higher.
            double counter = 0.0;
            if (motion_start_us < 0.0 && current >= injector.opening_threshold_a)
                motion_start_us = t_us;
            if (motion_start_us >= 0.0) {
                const double travelled = (t_us - motion_start_us) / injector.motion_us;
                if (travelled < 1.0) {
                    // The counter voltage rises and falls as a half sine over the travel and peaks
                    // at half travel, which is also the moment recorded as the opening.
                    counter = injector.back_emf_v * std::sin(std::numbers::pi * travelled);
                    if (!trace.opened && travelled >= 0.5) {
                        trace.opened = true;
                        trace.opening_time_us = t_us;
                        trace.opening_current_a = current;
                    }
                } else {
                    // Once the travel is complete, the inductance stays at its opened value for
                    // the rest of the pulse.
                    inductance_h = injector.inductance_uh * injector.opened_inductance_factor * 1e-6;
                }
            }
            const double before = current;
            // This is an explicit Euler step of L·di/dt = V − R·i − counter, with `dt_us`
            // converted to seconds.
            current += (applied - resistance * current - counter) / inductance_h * dt_us * 1e-6;
            // A step that would overshoot the regulated target stops at it; a current already at
            // or above the target is held there while no counter voltage acts.
            if (regulated_target >= 0.0 && before <= regulated_target && current > regulated_target)
                current = regulated_target;
            if (regulated_target >= 0.0 && before >= regulated_target && counter <= 0.0)
                current = regulated_target;
            if (current < 0.0)
                current = 0.0;
            trace.peak_current_a = std::max(trace.peak_current_a, current);
        }
        // The chopper's ripple: a triangle of +-2 % with a 20 us period while it regulates.
        double ripple = 0.0;
        // The regulation state of the last substep decides the ripple. For example, a 10 A target
        // gets a triangle between 9.8 A and 10.2 A, lowest at the start of each 20 µs period.
        if (regulated_target > 0.0 && current >= regulated_target * 0.999) {
            const double phase = std::fmod(t_us, 20.0) / 20.0;
            ripple = 0.02 * regulated_target * (phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
        }
        // Gaussian noise with a standard deviation of 0.03 A and, for voltage, 0.15 V is added;
        // samples below zero are cut to zero, so clamp phases record 0 V.
        trace.current_a.push_back(std::max(0.0, current + ripple + 0.03 * noise(noise_source)));
        trace.voltage_v.push_back(std::max(0.0, applied + 0.15 * noise(noise_source)));
    }
    return trace;
}

DeviceMessage demo_current_capture(const DemoPulseTrace &trace)
{
    return capture("adc_current", trace.current_a, kDemoCurrentFullScaleMa / 1000.0, trace.sample_period_us);
}

DeviceMessage demo_voltage_capture(const DemoPulseTrace &trace)
{
    return capture("adc_voltage", trace.voltage_v, kDemoVoltageFullScaleMv / 1000.0, trace.sample_period_us);
}

DeviceMessage demo_injector_result(const DemoPulseTrace &trace, const DemoInjector &injector)
{
    DeviceMessage result = DeviceMessage::object();
    result["type"] = "coil";
    // Resistance and opening current are sent in thousandths of their units; the opening values
    // stay 0 when the armature never reached half travel.
    result["resistance"] = std::lround(injector.resistance_ohm * 1000.0);
    result["inductance"] = round_to(injector.inductance_uh, 0.1);
    result["opening current"] = trace.opened ? std::lround(trace.opening_current_a * 1000.0) : 0;
    result["opening time"] = trace.opened ? round_to(trace.opening_time_us, 0.1) : 0.0;
    return result;
}
