#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

#include "core/measurement_state.h"
#include "core/pulse_model.h"
#include "core/pulse_status_record.h"

// The injectors of one job tested side by side: what each showed when it was added, the rules
// that compare them (median, deviation, tolerance) and the file that keeps the set across a
// restart. Values are kept exactly as the instrument sent them; they are formatted when shown.

// One trace of the capture graph as it was shown: its kind ("current", "voltage", ...), unit
// symbol and samples (time in s).
struct TraceSeries
{
    QString kind;
    QString unit;
    std::vector<double> xs;
    std::vector<double> ys;
    bool operator==(const TraceSeries &) const = default;
};

// The pulse program the library window last ran.
struct PulseProgram
{
    QString name;
    QList<EditorStep> steps;
    bool operator==(const PulseProgram &) const = default;
};

struct InstrumentIdentity
{
    QString serial_number;
    QString firmware;
    QString hardware;
    bool operator==(const InstrumentIdentity &) const = default;
};

// One injector of the set.
struct InjectorEntry
{
    QString name;
    MeasurementState measurement;
    PulseStatusRecord pulse;
    std::optional<PulseProgram> program;
    std::vector<TraceSeries> traces;
    InstrumentIdentity instrument;
    QDateTime time; // UTC

    // The trace of `kind`, if the entry has one.
    const TraceSeries *trace(const QString &kind) const;
};

struct JobInfo
{
    QString workshop;
    QString customer; // customer or vehicle
    QString note;
    bool operator==(const JobInfo &) const = default;
};

inline constexpr double kDefaultTolerancePercent = 10.0;

struct TestSet
{
    JobInfo job;
    double tolerance_percent = kDefaultTolerancePercent;
    std::vector<InjectorEntry> entries;
};

// The compared values, by the measurement's own keys.
enum class ComparedValue
{
    Resistance,
    OpeningCurrent,
    OpeningTime,
};

const DeviceMessage &compared_raw(const InjectorEntry &entry, ComparedValue value);

// The median of the finite numbers (the mean of the middle two for an even count); empty when
// there is none.
std::optional<double> median(std::vector<double> values);

// The median of one compared value over the entries that have it as a number.
std::optional<double> set_median(const TestSet &set, ComparedValue value);

// (value - median) / |median| in per cent; empty when either is missing or the median is zero
// (no meaningful ratio).
std::optional<double> deviation_percent(std::optional<double> value, std::optional<double> median);

// Outside when the deviation's magnitude exceeds the tolerance (a deviation equal to it is
// still inside); an unknown deviation is never outside.
bool outside_tolerance(std::optional<double> deviation, double tolerance_percent);

// Deviation of one entry's value from the set's median.
std::optional<double> entry_deviation(const TestSet &set, std::size_t index, ComparedValue value);
// Whether any of the three compared values of the entry is outside the set's tolerance.
bool entry_outside_tolerance(const TestSet &set, std::size_t index);

// Whether the entry holds anything to compare or show: a measured value, a trace or a pulse
// test's count. An empty result is never added to a set.
bool entry_has_result(const InjectorEntry &entry);

// Whether two entries hold the same result: the same values, pulse test, program, traces and
// instrument, whatever their names and the times they were added.
bool same_result(const InjectorEntry &a, const InjectorEntry &b);
// The first entry of the set, other than `except`, that holds `entry`'s result.
std::optional<std::size_t> entry_holding(const TestSet &set, const InjectorEntry &entry,
                                         std::optional<std::size_t> except = std::nullopt);

// The default name of the next entry: "Injector N" with N one above the count (the caller
// translates the word through `pattern`, which holds %1).
QString next_entry_name(const TestSet &set, const QString &pattern);

// ---- the file ----

// The set file's JSON (members in a fixed order, UTF-8).
QByteArray test_set_to_json(const TestSet &set);

// One entry as the set file keeps it; without traces when `with_traces` is false (the job
// database keeps them apart, in their own compact form).
DeviceMessage entry_to_json(const InjectorEntry &entry, bool with_traces);
// The entry `json` describes; empty, with the reason in English in `problem`, when it is not one.
std::optional<InjectorEntry> entry_from_json(const DeviceMessage &json, QString *problem);

// A set file larger than this is not read.
inline constexpr std::size_t kMaxTestSetFileBytes = 256u * 1024u * 1024u;

struct TestSetLoad
{
    TestSet set;
    // Set when the file could not be used: what was wrong, in English, one line.
    std::optional<QString> problem;
    // Where the unusable file was moved; empty when it could not be moved.
    QString set_aside_path;
};

// Reads the set kept at `path` (a missing file is an empty set). A file that cannot be read as
// a set is renamed beside itself ("name.damaged-YYYYMMDD-hhmmss.json") so that the next save
// cannot overwrite it, and the problem is reported; the set starts empty then.
TestSetLoad load_test_set(const QString &path);

// Writes the set in one step. Returns the error text on failure.
std::optional<QString> save_test_set(const QString &path, const TestSet &set);
