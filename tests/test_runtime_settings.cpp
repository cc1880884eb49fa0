/*
 * Checks RuntimeSettings, a single holder reached through instance(), and the cycle and AHE
 * parameter records it stores. Compile-time concepts prove each setter accepts only its own
 * record; the slots then check that concurrent first calls yield one holder, that fresh records
 * carry their defaults, that values pass in and out as copies, and that reset restores defaults.
 * cleanup resets both records after every test function, since all of them share the one holder
 * and would otherwise see values left by the one before.
 */
#include <QTest>
#include <latch>
#include <thread>
#include <vector>

#include "core/runtime_settings.h"

// The setters accept only their own record type; anything else does not compile.
template <typename T>
concept cycle_setter_accepts = requires(RuntimeSettings &s, const T &v)
{
    // Satisfied only when this call compiles for T, implicit conversions included.
    s.set_cycle_test_parameters(v);
};
template <typename T>
concept ahe_setter_accepts = requires(RuntimeSettings &s, const T &v)
{
    s.set_ahe_test_parameters(v);
};
static_assert(cycle_setter_accepts<CycleTestParameters>);
static_assert(!cycle_setter_accepts<AheTestParameters>);
// A plain number is refused, so no conversion from int to CycleTestParameters takes part.
static_assert(!cycle_setter_accepts<int>);
static_assert(ahe_setter_accepts<AheTestParameters>);
static_assert(!ahe_setter_accepts<CycleTestParameters>);
static_assert(!ahe_setter_accepts<double>);

class TestRuntimeSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs first, so the holder does not exist yet when the threads ask for it.
    void concurrent_first_calls_agree_on_one_holder()
    {
        constexpr int threads = 8;
        std::vector<RuntimeSettings *> seen(threads, nullptr);
        // The latch releases all eight threads together, so their first calls to instance() race.
        std::latch go(threads);
        std::vector<std::thread> pool;
        for (int i = 0; i < threads; ++i)
            pool.emplace_back([&, i] {
                go.arrive_and_wait();
                seen[i] = &RuntimeSettings::instance();
                // Each thread also writes and reads, so the race covers use of the holder and not
                // only its creation; which of the values 1.0 to 8.0 remains is not checked.
                seen[i]->set_cycle_test_parameters(CycleTestParameters{double(i + 1)});
                (void)seen[i]->get_cycle_test_parameters();
            });
        for (auto &t : pool)
            t.join();
        // Compared after every join, so each thread has stored its pointer.
        for (RuntimeSettings *holder : seen)
            QCOMPARE(holder, &RuntimeSettings::instance());
    }

    void cleanup()
    {
        RuntimeSettings::instance().reset_cycle_test_parameters();
        RuntimeSettings::instance().reset_ahe_test_parameters();
    }

    void fresh_records_hold_the_defaults()
    {
        // A default-constructed record must carry these values; reset is later compared against
        // such a record.
        const CycleTestParameters cycle;
        QCOMPARE(cycle.boost_current, 10.0);
        QCOMPARE(cycle.hold_current, 5.0);
        QCOMPARE(cycle.time_us, 500);
        QCOMPARE(cycle.pulse_count, 50);
        QCOMPARE(cycle.ppm, 300);
        const AheTestParameters ahe;
        QCOMPARE(ahe.current, 6.0);
        QCOMPARE(ahe.time_s, 1.0);
        QCOMPARE(ahe.slope_pct, 10.0);
        // Positional construction follows the field order; the rest keep their defaults.
        QCOMPARE((AheTestParameters{7.0, 1.5}), (AheTestParameters{7.0, 1.5, 10.0}));
    }

    void second_instance_call_returns_the_same_holder_unreset()
    {
        RuntimeSettings &first = RuntimeSettings::instance();
        // A value set through one reference must be seen through a later instance() call, so that
        // call neither rebuilds nor resets the holder.
        first.set_cycle_test_parameters(CycleTestParameters{12.5, 6.0, 700, 20, 120});
        RuntimeSettings &second = RuntimeSettings::instance();
        QCOMPARE(&second, &first);
        QCOMPARE(second.get_cycle_test_parameters(), (CycleTestParameters{12.5, 6.0, 700, 20, 120}));
    }

    void records_go_in_and_out_as_copies()
    {
        RuntimeSettings &settings = RuntimeSettings::instance();
        AheTestParameters given{8.0, 0.5, 20.0};
        settings.set_ahe_test_parameters(given);
        // Changing the caller's record after setting, and the returned one after getting, must
        // leave the stored record as it was set.
        given.current = 1.0;
        AheTestParameters taken = settings.get_ahe_test_parameters();
        taken.slope_pct = 44.0;
        QCOMPARE(settings.get_ahe_test_parameters(), (AheTestParameters{8.0, 0.5, 20.0}));

        settings.reset_ahe_test_parameters();
        QCOMPARE(settings.get_ahe_test_parameters(), AheTestParameters{});
    }
};

QTEST_GUILESS_MAIN(TestRuntimeSettings)
#include "test_runtime_settings.moc"
