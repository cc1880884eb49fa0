#include "core/runtime_settings.h"

std::atomic<RuntimeSettings *> RuntimeSettings::s_instance{nullptr};
std::mutex RuntimeSettings::s_creation_lock;

RuntimeSettings &RuntimeSettings::instance()
{
    // Checked once without the lock (the common case once the holder exists) and again under
    // it, so two threads asking at the same time still create only one holder.
    RuntimeSettings *holder = s_instance.load(std::memory_order_acquire);
    if (!holder) {
        const std::lock_guard lock(s_creation_lock);
        holder = s_instance.load(std::memory_order_relaxed);
        if (!holder) {
            // Lives for the whole process on purpose: nothing may outlive it that reads it.
            holder = new RuntimeSettings;
            s_instance.store(holder, std::memory_order_release);
        }
    }
    return *holder;
}

CycleTestParameters RuntimeSettings::get_cycle_test_parameters() const
{
    const std::lock_guard lock(m_records_lock);
    return m_cycle_test;
}

AheTestParameters RuntimeSettings::get_ahe_test_parameters() const
{
    const std::lock_guard lock(m_records_lock);
    return m_ahe_test;
}

void RuntimeSettings::set_cycle_test_parameters(const CycleTestParameters &parameters)
{
    const std::lock_guard lock(m_records_lock);
    m_cycle_test = parameters;
}

void RuntimeSettings::set_ahe_test_parameters(const AheTestParameters &parameters)
{
    const std::lock_guard lock(m_records_lock);
    m_ahe_test = parameters;
}

void RuntimeSettings::reset_cycle_test_parameters()
{
    set_cycle_test_parameters(CycleTestParameters{});
}

void RuntimeSettings::reset_ahe_test_parameters()
{
    set_ahe_test_parameters(AheTestParameters{});
}
