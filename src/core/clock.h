#pragma once

#include <QDate>
#include <functional>

// Every rule that depends on the date or on seconds between events reads time here, so a test
// can replace the clock. Wall time is seconds since the epoch; monotonic time never jumps.
namespace clock_source {
double wall_seconds();
double monotonic_seconds();
QDate today();

struct TestClock
{
    std::function<double()> wall;
    std::function<double()> monotonic;
    std::function<QDate()> date;
};
// Replaces the clock until reset_for_tests(); any empty member keeps the real source.
void set_for_tests(const TestClock &clock);
void reset_for_tests();
} // namespace clock_source
