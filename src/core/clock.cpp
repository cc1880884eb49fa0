/*
 * Each time source returns the test clock's function when one is set and otherwise reads the real
 * clock; the test clock lives in one function-local static shared by all three.
 */
#include "core/clock.h"

#include <QDateTime>
#include <chrono>

namespace clock_source {
namespace {
TestClock &test_clock()
{
    static TestClock clock;
    return clock;
}
} // namespace

double wall_seconds()
{
    if (test_clock().wall)
        return test_clock().wall();
    // Milliseconds to seconds: 1500 ms since the epoch reads 1.5.
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

double monotonic_seconds()
{
    if (test_clock().monotonic)
        return test_clock().monotonic();
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

QDate today()
{
    if (test_clock().date)
        return test_clock().date();
    return QDate::currentDate();
}

void set_for_tests(const TestClock &clock)
{
    test_clock() = clock;
}

void reset_for_tests()
{
    test_clock() = TestClock{};
}
} // namespace clock_source
