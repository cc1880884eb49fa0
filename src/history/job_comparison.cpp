/*
 * Lines up two jobs' injectors and orders trend samples. compare_jobs groups the entries of
 * `before` by injector_key, walks `after` and takes the first waiting match for each name, then
 * appends the entries of `before` that were never matched. fill_values turns each row into three
 * ValueChange values through measurement_number and change_percent. A non-finite number becomes
 * empty, so a change is computed only from two finite values. trend_points works on its own copy
 * of the samples and returns it filtered and sorted.
 */
#include "history/job_comparison.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/measurement_format.h"

std::optional<double> change_percent(std::optional<double> before, std::optional<double> after)
{
    if (!before || !after || !std::isfinite(*before) || !std::isfinite(*after) || *before == 0.0)
        return std::nullopt;
    // Dividing by the magnitude keeps the sign on the direction of change even from a negative
    // base: before −2, after −1 gives (−1 − (−2)) / 2 × 100 = +50.
    return (*after - *before) / std::abs(*before) * 100.0;
}

QString injector_key(const QString &name)
{
    // simplified trims both ends and turns each run of whitespace into one space, and toCaseFolded
    // drops case, so "  Inj  1 " and "inj 1" share a key.
    return name.simplified().toCaseFolded();
}

namespace {

std::optional<double> number_of(const InjectorEntry &entry, ComparedValue value)
{
    const auto n = measurement_number(compared_raw(entry, value));
    // A value that cannot be read as a number, or that reads as infinity or NaN, is reported as
    // missing.
    return n && std::isfinite(*n) ? n : std::nullopt;
}

void fill_values(InjectorComparison &row, const TestSet &before, const TestSet &after)
{
    for (std::size_t v = 0; v < kComparedValues.size(); ++v) {
        ValueChange &change = row.values[v];
        // A side with no index keeps its value empty, so an injector found in one job only gets no
        // percentage change.
        if (row.before_index)
            change.before = number_of(before.entries[*row.before_index], kComparedValues[v]);
        if (row.after_index)
            change.after = number_of(after.entries[*row.after_index], kComparedValues[v]);
        change.change_percent = change_percent(change.before, change.after);
    }
}

} // namespace

std::vector<InjectorComparison> compare_jobs(const TestSet &before, const TestSet &after)
{
    // For each key, the indexes of `before` not yet paired, in order.
    std::map<QString, std::vector<std::size_t>> waiting;
    for (std::size_t i = 0; i < before.entries.size(); ++i)
        waiting[injector_key(before.entries[i].name)].push_back(i);
    std::vector<bool> paired(before.entries.size(), false);

    std::vector<InjectorComparison> rows;
    for (std::size_t i = 0; i < after.entries.size(); ++i) {
        InjectorComparison row;
        row.name = after.entries[i].name;
        row.after_index = i;
        // operator[] creates an empty list for a key that `before` lacks, and that empty list
        // yields no pair.
        auto &candidates = waiting[injector_key(row.name)];
        if (!candidates.empty()) {
            row.before_index = candidates.front();
            paired[candidates.front()] = true;
            // Removing the front pairs the second "Inj 1" of `after` with the second "Inj 1" of
            // `before`. With two in `before` and three in `after`, the third one in `after` stays
            // unpaired.
            candidates.erase(candidates.begin());
        }
        fill_values(row, before, after);
        rows.push_back(std::move(row));
    }
    for (std::size_t i = 0; i < before.entries.size(); ++i) {
        if (paired[i])
            continue;
        InjectorComparison row;
        row.name = before.entries[i].name;
        row.before_index = i;
        fill_values(row, before, after);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<TrendSample> trend_points(std::vector<TrendSample> samples)
{
    samples.erase(
        std::remove_if(samples.begin(), samples.end(),
                       [](const TrendSample &s) { return !s.value || !std::isfinite(*s.value) || !s.time.isValid(); }),
        samples.end());
    // Samples with equal times are ordered by job id; stable_sort keeps the input order when both
    // time and job are equal.
    std::stable_sort(samples.begin(), samples.end(), [](const TrendSample &a, const TrendSample &b) {
        return a.time != b.time ? a.time < b.time : a.job < b.job;
    });
    return samples;
}
