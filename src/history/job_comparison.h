#pragma once

#include <QDateTime>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "core/test_set.h"

// The rules that put jobs side by side: the same injectors before and after cleaning, and one
// injector's values across the jobs of its vehicle.

inline constexpr std::array<ComparedValue, 3> kComparedValues = {
    ComparedValue::Resistance, ComparedValue::OpeningCurrent, ComparedValue::OpeningTime};

// (after - before) / |before| in per cent; empty when either is missing or not finite, or the
// value before was zero (no meaningful ratio).
std::optional<double> change_percent(std::optional<double> before, std::optional<double> after);

// The name an injector is recognised by across jobs: case and runs of spaces do not count.
QString injector_key(const QString &name);

struct ValueChange
{
    std::optional<double> before;
    std::optional<double> after;
    std::optional<double> change_percent;
};

// One injector of two jobs. An injector found in one job only has the other index empty.
struct InjectorComparison
{
    QString name;
    std::optional<std::size_t> before_index;
    std::optional<std::size_t> after_index;
    std::array<ValueChange, 3> values; // in kComparedValues' order
};

// Pairs the injectors of `before` and `after` by their key (the n-th of a repeated name with the
// n-th), in the order of `after`, then those found only before, in their order.
std::vector<InjectorComparison> compare_jobs(const TestSet &before, const TestSet &after);

// One entry of an injector as the trend reads it from a job.
struct TrendSample
{
    QDateTime time;
    qint64 job = 0;
    std::optional<double> value;
};

// The points of a trend: samples with a finite value, oldest first (by job for the same time).
std::vector<TrendSample> trend_points(std::vector<TrendSample> samples);
