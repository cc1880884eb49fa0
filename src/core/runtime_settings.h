#pragma once

#include <atomic>
#include <mutex>
#include <type_traits>

// Defaults of the cycle test and the AHE test; the test windows start from these and "Reset"
// returns to them.
inline constexpr double kDefaultBoostCurrentA = 10.0;
inline constexpr double kDefaultHoldCurrentA = 5.0;
inline constexpr int kDefaultTimeUs = 500;
inline constexpr int kDefaultPulseCount = 50;
inline constexpr int kDefaultPpm = 300;
inline constexpr double kDefaultAheCurrentA = 6.0;
inline constexpr double kDefaultAheTimeS = 1.0;
inline constexpr double kDefaultAheSlopePct = 10.0;

// Parameters of a cycle test: currents in A, length in μs, pulse count, pulses per minute.
struct CycleTestParameters
{
    double boost_current = kDefaultBoostCurrentA;
    double hold_current = kDefaultHoldCurrentA;
    int time_us = kDefaultTimeUs;
    int pulse_count = kDefaultPulseCount;
    int ppm = kDefaultPpm;

    bool operator==(const CycleTestParameters &) const = default;
};

// Parameters of an AHE test, in this order: current in A, length in s, slope in percent.
struct AheTestParameters
{
    double current = kDefaultAheCurrentA;
    double time_s = kDefaultAheTimeS;
    double slope_pct = kDefaultAheSlopePct;

    bool operator==(const AheTestParameters &) const = default;
};

// The process-wide holder of one parameter record of each test. Records go in and out as
// copies, so nobody ever holds a reference into the holder. The records themselves are guarded
// too: copying a struct while another thread writes it would be a data race in C++.
class RuntimeSettings
{
public:
    static RuntimeSettings &instance();

    RuntimeSettings(const RuntimeSettings &) = delete;
    RuntimeSettings &operator=(const RuntimeSettings &) = delete;

    CycleTestParameters get_cycle_test_parameters() const;
    AheTestParameters get_ahe_test_parameters() const;

    void set_cycle_test_parameters(const CycleTestParameters &parameters);
    void set_ahe_test_parameters(const AheTestParameters &parameters);

    // Only the matching record type is accepted: anything that is not a CycleTestParameters
    // (or an AheTestParameters respectively) is refused at compile time, which is the strongest
    // form of "parameters must be a ... instance" that C++ offers.
    template <typename T>
    requires(!std::is_base_of_v<CycleTestParameters, std::remove_cvref_t<T>>) void set_cycle_test_parameters(
        const T &) = delete;
    template <typename T>
    requires(!std::is_base_of_v<AheTestParameters, std::remove_cvref_t<T>>) void set_ahe_test_parameters(const T &) =
        delete;

    void reset_cycle_test_parameters();
    void reset_ahe_test_parameters();

private:
    RuntimeSettings() = default;

    static std::atomic<RuntimeSettings *> s_instance;
    static std::mutex s_creation_lock;

    mutable std::mutex m_records_lock;
    CycleTestParameters m_cycle_test;
    AheTestParameters m_ahe_test;
};
