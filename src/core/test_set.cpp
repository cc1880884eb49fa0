/*
 * Writes and reads test sets as JSON and compares the entries of one set. Writing goes from
 * test_set_to_json through entry_to_json. Reading goes from load_test_set through a size-bounded
 * read, json_input::parse and set_from_json to entry_from_object. There the member helpers throw
 * BadSetFile with a prefix that says where the fault is, and the first fault rejects the whole
 * file. The comparison functions take the median of each compared value over the set and flag an
 * entry whose deviation from that median exceeds the set's tolerance.
 */
#include "core/test_set.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/bounded_file.h"
#include "core/damaged_file.h"
#include "core/data_saving.h"
#include "core/json_input.h"
#include "core/measurement_format.h"

namespace {

constexpr const char *kFormatName = "velora-test-set";
// set_from_json refuses a file whose version is higher than this one; equal and lower versions are
// read.
constexpr int kFormatVersion = 1;

// What was wrong with a set file, for the message that sets it aside.
struct BadSetFile : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

std::string str(const QString &text)
{
    return text.toStdString();
}

// The step members written here are the same four that entry_from_object reads back under "steps".
DeviceMessage steps_json(const QList<EditorStep> &steps)
{
    DeviceMessage out = DeviceMessage::array();
    for (const EditorStep &step : steps)
        out.push_back({{"mode", step.mode}, {"length", step.length}, {"pwm", step.pwm}, {"current", step.current}});
    return out;
}

DeviceMessage numbers_json(const std::vector<double> &values)
{
    DeviceMessage out = DeviceMessage::array();
    out.get_ref<DeviceMessage::array_t &>().reserve(values.size());
    for (const double v : values)
        out.push_back(std::isfinite(v) ? DeviceMessage(v) : DeviceMessage(nullptr));
    return out;
}

const DeviceMessage &member(const DeviceMessage &object, const char *key, const std::string &where)
{
    // Throws both when the holder is not an object and when the key is absent, with messages such
    // as "entry 2: "name" is missing"; the other member helpers build on this one.
    if (!object.is_object() || !object.contains(key))
        throw BadSetFile(where + ": \"" + key + "\" is missing");
    return object[key];
}

QString text_member(const DeviceMessage &object, const char *key, const std::string &where)
{
    const DeviceMessage &value = member(object, key, where);
    if (!value.is_string())
        throw BadSetFile(where + ": \"" + key + "\" is not a text");
    return QString::fromStdString(value.get<std::string>());
}

double number_member(const DeviceMessage &object, const char *key, const std::string &where)
{
    const DeviceMessage &value = member(object, key, where);
    if (!value.is_number())
        throw BadSetFile(where + ": \"" + key + "\" is not a number");
    // Integers are accepted too and converted to double.
    return value.get<double>();
}

int int_member(const DeviceMessage &object, const char *key, const std::string &where)
{
    const DeviceMessage &value = member(object, key, where);
    // A number written with a fraction, such as 3.0, is refused because only JSON integers pass
    // this test.
    if (!value.is_number_integer())
        throw BadSetFile(where + ": \"" + key + "\" is not a whole number");
    const auto n = value.get<long long>();
    // Values that fit in 64 bits but not in int are refused: 3000000000, for example, is out of
    // range.
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        throw BadSetFile(where + ": \"" + key + "\" is out of range");
    return static_cast<int>(n);
}

std::vector<double> numbers_member(const DeviceMessage &object, const char *key, const std::string &where)
{
    const DeviceMessage &value = member(object, key, where);
    if (!value.is_array())
        throw BadSetFile(where + ": \"" + key + "\" is not a list");
    std::vector<double> out;
    out.reserve(value.size());
    // A null element becomes NaN, which keeps gaps in a trace; any other non-number fails the
    // whole entry.
    for (const DeviceMessage &v : value) {
        if (v.is_number())
            out.push_back(v.get<double>());
        else if (v.is_null())
            out.push_back(std::nan(""));
        else
            throw BadSetFile(where + ": \"" + key + "\" holds something other than numbers");
    }
    return out;
}

InjectorEntry entry_from_object(const DeviceMessage &e, const std::string &where)
{
    if (!e.is_object())
        throw BadSetFile(where + " is not an object");
    InjectorEntry entry;
    entry.name = text_member(e, "name", where);

    const DeviceMessage &m = member(e, "measurement", where);
    if (!m.is_object())
        throw BadSetFile(where + ": \"measurement\" is not an object");
    // Only the measurement keys present are copied, as raw JSON values; absent ones keep the
    // defaults of MeasurementState.
    for (const char *key : {"type", "resistance", "opening current", "opening time", "inductance"})
        if (m.contains(key))
            *entry.measurement.field(key) = m[key];

    const DeviceMessage &p = member(e, "pulse", where);
    const std::string pw = where + " pulse";
    entry.pulse.state = text_member(p, "state", pw);
    entry.pulse.success = int_member(p, "success", pw);
    entry.pulse.failed = int_member(p, "failed", pw);
    entry.pulse.total = int_member(p, "total", pw);
    const DeviceMessage &errors = member(p, "errors", pw);
    if (!errors.is_array())
        throw BadSetFile(pw + ": \"errors\" is not a list");
    // Each error element must be an object with a text "key" and a whole "count", checked through
    // text_member and int_member.
    for (const DeviceMessage &err : errors)
        entry.pulse.errors.emplace_back(text_member(err, "key", pw), int_member(err, "count", pw));

    // A missing or null "program" means the entry has no program, which matches the null that
    // entry_to_json writes.
    if (e.contains("program") && !e["program"].is_null()) {
        const DeviceMessage &prog = e["program"];
        const std::string gw = where + " program";
        PulseProgram program;
        program.name = text_member(prog, "name", gw);
        const DeviceMessage &steps = member(prog, "steps", gw);
        if (!steps.is_array())
            throw BadSetFile(gw + ": \"steps\" is not a list");
        for (const DeviceMessage &s : steps) {
            EditorStep step;
            step.mode = int_member(s, "mode", gw);
            step.length = int_member(s, "length", gw);
            step.pwm = number_member(s, "pwm", gw);
            step.current = number_member(s, "current", gw);
            program.steps.append(step);
        }
        entry.program = program;
    }

    const DeviceMessage &traces = member(e, "traces", where);
    if (!traces.is_array())
        throw BadSetFile(where + ": \"traces\" is not a list");
    for (const DeviceMessage &t : traces) {
        const std::string tw = where + " trace";
        TraceSeries trace;
        trace.kind = text_member(t, "kind", tw);
        trace.unit = text_member(t, "unit", tw);
        trace.xs = numbers_member(t, "xs", tw);
        trace.ys = numbers_member(t, "ys", tw);
        // Times and values pair up one to one, so lists of different lengths reject the entry.
        if (trace.xs.size() != trace.ys.size())
            throw BadSetFile(tw + ": times and values differ in count");
        entry.traces.push_back(std::move(trace));
    }

    const DeviceMessage &inst = member(e, "instrument", where);
    entry.instrument.serial_number = text_member(inst, "serial_number", where);
    entry.instrument.firmware = text_member(inst, "firmware", where);
    entry.instrument.hardware = text_member(inst, "hardware", where);
    // A time text that does not parse gives an invalid QDateTime rather than an error.
    entry.time = QDateTime::fromString(text_member(e, "time", where), Qt::ISODateWithMs);
    return entry;
}

TestSet set_from_json(const DeviceMessage &root)
{
    // The checks run in this order, so a file with the wrong format name is refused before its
    // version is looked at.
    if (!root.is_object())
        throw BadSetFile("the file is not a JSON object");
    if (text_member(root, "format", "the file") != QLatin1String(kFormatName))
        throw BadSetFile("the file is not a test set");
    if (int_member(root, "version", "the file") > kFormatVersion)
        throw BadSetFile("the file was written by a newer program");
    TestSet set;
    const DeviceMessage &job = member(root, "job", "the file");
    set.job.workshop = text_member(job, "workshop", "job");
    set.job.customer = text_member(job, "customer", "job");
    set.job.note = text_member(job, "note", "job");
    set.tolerance_percent = number_member(root, "tolerance_percent", "the file");
    // The tolerance must be finite and not negative; zero is allowed, in which case any nonzero
    // deviation is outside tolerance.
    if (!std::isfinite(set.tolerance_percent) || set.tolerance_percent < 0)
        throw BadSetFile("the tolerance is not a percentage");
    const DeviceMessage &entries = member(root, "entries", "the file");
    if (!entries.is_array())
        throw BadSetFile("\"entries\" is not a list");
    for (std::size_t i = 0; i < entries.size(); ++i)
        set.entries.push_back(entry_from_object(entries[i], "entry " + std::to_string(i + 1)));
    return set;
}

} // namespace

const TraceSeries *InjectorEntry::trace(const QString &kind) const
{
    // Returns the first trace of that kind, or null when none exists; the pointer refers into
    // `traces` and does not stay valid once that vector changes.
    for (const TraceSeries &t : traces)
        if (t.kind == kind)
            return &t;
    return nullptr;
}

const DeviceMessage &compared_raw(const InjectorEntry &entry, ComparedValue value)
{
    switch (value) {
    case ComparedValue::Resistance:
        return entry.measurement.resistance;
    case ComparedValue::OpeningCurrent:
        return entry.measurement.opening_current;
    case ComparedValue::OpeningTime:
        break;
    }
    // OpeningTime leaves the switch and returns here, as does any other value, so every path
    // returns a reference.
    return entry.measurement.opening_time;
}

// The vector is taken by value because it is filtered and sorted in place. Non-finite values are
// dropped first, so {3, NaN, 1, 2} becomes {1, 2, 3} with median 2, while {1, 2, 3, 4} gives (2 +
// 3) / 2 = 2.5. If nothing is left, there is no median.
std::optional<double> median(std::vector<double> values)
{
    values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return !std::isfinite(v); }),
                 values.end());
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    if (values.size() % 2 == 1)
        return values[mid];
    return (values[mid - 1] + values[mid]) / 2.0;
}

std::optional<double> set_median(const TestSet &set, ComparedValue value)
{
    std::vector<double> values;
    for (const InjectorEntry &entry : set.entries)
        if (const auto v = measurement_number(compared_raw(entry, value)))
            values.push_back(*v);
    return median(std::move(values));
}

std::optional<double> deviation_percent(std::optional<double> value, std::optional<double> median)
{
    if (!value || !median || !std::isfinite(*value) || !std::isfinite(*median) || *median == 0.0)
        return std::nullopt;
    // Dividing by the absolute median keeps the sign of value minus median: a value of 11 against
    // a median of 10 gives 10, and 9 gives -10. A median of zero gives no deviation.
    return (*value - *median) / std::abs(*median) * 100.0;
}

bool outside_tolerance(std::optional<double> deviation, double tolerance_percent)
{
    // The comparison is strict, so a deviation exactly at the tolerance counts as inside, and a
    // missing deviation is never outside.
    return deviation && std::abs(*deviation) > tolerance_percent;
}

std::optional<double> entry_deviation(const TestSet &set, std::size_t index, ComparedValue value)
{
    if (index >= set.entries.size())
        return std::nullopt;
    // The median is worked out again on every call, so entry_outside_tolerance computes three
    // medians over the whole set for each entry it checks.
    return deviation_percent(measurement_number(compared_raw(set.entries[index], value)), set_median(set, value));
}

bool entry_outside_tolerance(const TestSet &set, std::size_t index)
{
    for (const ComparedValue v : {ComparedValue::Resistance, ComparedValue::OpeningCurrent, ComparedValue::OpeningTime})
        if (outside_tolerance(entry_deviation(set, index, v), set.tolerance_percent))
            return true;
    return false;
}

bool entry_has_result(const InjectorEntry &entry)
{
    // Only the text "-" counts as no value; a number or any other raw value counts as a result.
    const auto known = [](const DeviceMessage &raw) { return !(raw.is_string() && raw.get<std::string>() == "-"); };
    const MeasurementState &m = entry.measurement;
    return known(m.resistance) || known(m.opening_current) || known(m.opening_time) || known(m.type) ||
           !entry.traces.empty() || entry.pulse.success > 0 || entry.pulse.failed > 0;
}

namespace {

// The job database keeps trace samples as single-precision floats, so a result read back from
// it matches the one just captured only at that precision.
bool same_samples(const std::vector<double> &a, const std::vector<double> &b)
{
    // The four-iterator form of std::equal returns false for lists of different lengths.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](double x, double y) { return float(x) == float(y); });
}

bool same_traces(const std::vector<TraceSeries> &a, const std::vector<TraceSeries> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TraceSeries &s, const TraceSeries &t) {
        return s.kind == t.kind && s.unit == t.unit && same_samples(s.xs, t.xs) && same_samples(s.ys, t.ys);
    });
}

} // namespace

bool same_result(const InjectorEntry &a, const InjectorEntry &b)
{
    const MeasurementState &m = a.measurement;
    const MeasurementState &n = b.measurement;
    // Name and time are not compared, so the same result saved under another name or at another
    // time still counts as the same.
    return m.resistance == n.resistance && m.inductance == n.inductance && m.type == n.type &&
           m.opening_current == n.opening_current && m.opening_time == n.opening_time && a.pulse == b.pulse &&
           a.program == b.program && same_traces(a.traces, b.traces) && a.instrument == b.instrument;
}

std::optional<std::size_t> entry_holding(const TestSet &set, const InjectorEntry &entry,
                                         std::optional<std::size_t> except)
{
    for (std::size_t i = 0; i < set.entries.size(); ++i)
        if (i != except && same_result(set.entries[i], entry))
            return i;
    return std::nullopt;
}

QString next_entry_name(const TestSet &set, const QString &pattern)
{
    // Numbering starts at one more than the entry count and rises until the name is free. With
    // three entries and "Injector 4" already taken, the pattern "Injector %1" yields "Injector 5".
    for (std::size_t n = set.entries.size() + 1;; ++n) {
        const QString name = pattern.arg(n);
        const bool taken =
            std::any_of(set.entries.begin(), set.entries.end(), [&](const InjectorEntry &e) { return e.name == name; });
        if (!taken)
            return name;
    }
}

DeviceMessage entry_to_json(const InjectorEntry &e, bool with_traces)
{
    DeviceMessage entry;
    entry["name"] = str(e.name);
    // The measurement values go out as the raw JSON they were read as, under the keys that
    // entry_from_object copies back.
    entry["measurement"] = {{"type", e.measurement.type},
                            {"resistance", e.measurement.resistance},
                            {"opening current", e.measurement.opening_current},
                            {"opening time", e.measurement.opening_time},
                            {"inductance", e.measurement.inductance}};
    DeviceMessage errors = DeviceMessage::array();
    for (const auto &[key, count] : e.pulse.errors)
        errors.push_back({{"key", str(key)}, {"count", count}});
    entry["pulse"] = {{"state", str(e.pulse.state)},
                      {"success", e.pulse.success},
                      {"failed", e.pulse.failed},
                      {"total", e.pulse.total},
                      {"errors", errors}};
    entry["program"] = e.program
                           ? DeviceMessage{{"name", str(e.program->name)}, {"steps", steps_json(e.program->steps)}}
                           : DeviceMessage(nullptr);
    DeviceMessage traces = DeviceMessage::array();
    // Without traces an empty list is still written, because entry_from_object requires "traces"
    // to be present.
    if (with_traces)
        for (const TraceSeries &t : e.traces)
            traces.push_back(
                {{"kind", str(t.kind)}, {"unit", str(t.unit)}, {"xs", numbers_json(t.xs)}, {"ys", numbers_json(t.ys)}});
    entry["traces"] = std::move(traces);
    entry["instrument"] = {{"serial_number", str(e.instrument.serial_number)},
                           {"firmware", str(e.instrument.firmware)},
                           {"hardware", str(e.instrument.hardware)}};
    // The time is written in UTC with milliseconds, and entry_from_object parses it back with the
    // same format.
    entry["time"] = str(e.time.toUTC().toString(Qt::ISODateWithMs));
    return entry;
}

QByteArray test_set_to_json(const TestSet &set)
{
    DeviceMessage root;
    root["format"] = kFormatName;
    root["version"] = kFormatVersion;
    root["job"] = {
        {"workshop", str(set.job.workshop)}, {"customer", str(set.job.customer)}, {"note", str(set.job.note)}};
    root["tolerance_percent"] = set.tolerance_percent;
    DeviceMessage entries = DeviceMessage::array();
    for (const InjectorEntry &e : set.entries)
        entries.push_back(entry_to_json(e, true));
    root["entries"] = std::move(entries);
    // Texts the user typed may hold anything; replace what is not UTF-8 rather than fail.
    return QByteArray::fromStdString(root.dump(1, '\t', false, DeviceMessage::error_handler_t::replace));
}

std::optional<InjectorEntry> entry_from_json(const DeviceMessage &json, QString *problem)
{
    try {
        // Every std::exception is caught here, including the JSON library's own errors, so
        // `problem` may hold a message such as "the entry: "name" is missing".
        return entry_from_object(json, "the entry");
    } catch (const std::exception &e) {
        if (problem)
            *problem = QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

std::optional<QString> save_test_set(const QString &path, const TestSet &set)
{
    return save_whole_file(path, test_set_to_json(set));
}

TestSetLoad load_test_set(const QString &path)
{
    TestSetLoad result;
    // A missing file gives a default TestSetLoad, with no problem and nothing set aside.
    if (!QFileInfo::exists(path))
        return result;
    const bounded_file::Read read = bounded_file::read(path, static_cast<qint64>(kMaxTestSetFileBytes));
    std::string problem;
    switch (read.status) {
    case bounded_file::Read::Status::NotRegular:
    case bounded_file::Read::Status::Failed:
        // Unreadable now is not damaged: leave it where it is for the next start.
        result.problem = read.error.isEmpty() ? QStringLiteral("not a regular file") : read.error;
        return result;
    case bounded_file::Read::Status::TooLarge:
        problem = "the file is larger than a test set can be";
        break;
    case bounded_file::Read::Status::Ok: {
        // The parse is bounded by the same size limit as the read.
        const json_input::Parsed parsed =
            json_input::parse(std::string_view(read.bytes.constData(), static_cast<std::size_t>(read.bytes.size())),
                              kMaxTestSetFileBytes);
        if (!parsed.value) {
            problem = json_input::problem_text(parsed).toStdString();
            break;
        }
        try {
            // Only this path returns without setting the file aside.
            result.set = set_from_json(*parsed.value);
            return result;
        } catch (const nlohmann::json::exception &) {
            // The parser library's own words never reach the user.
            problem = QCoreApplication::translate("JsonInput", "its content is not what it should be").toStdString();
        } catch (const std::exception &e) {
            problem = e.what();
        }
        break;
    }
    }
    // When the file is too large, cannot be parsed, or has the wrong content, any partly read set
    // is dropped, the reason is kept, and the file is moved aside. The path that
    // damaged_file::set_aside returns is recorded.
    result.set = TestSet{};
    result.problem = QString::fromStdString(problem);
    result.set_aside_path = damaged_file::set_aside(path);
    return result;
}
