/*
 * Turns the instrument's pulse status messages into a PulseStatusRecord, and that record into
 * badge text and colours. next_pulse_status builds a new record from each payload: fault counts
 * come only from the known keys, and the state is carried over from the previous record when the
 * payload omits it. pulse_status_after_disconnection marks a run the link cut off. The display
 * functions look up two tables: fault keys to translated labels in badge order, and states to text
 * and colour, with an Unknown look for any other state.
 */
#include "core/pulse_status_model.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <cmath>
#include <limits>

#include "core/outside_text.h"

namespace {

// The key as it appears in the instrument's error object; the label is only marked for translation
// and is translated when it is looked up.
struct ErrorKeyLabel
{
    const char *key;
    const char *label;
};

// Display order of the fault badges.
constexpr ErrorKeyLabel kErrorKeyLabels[] = {
    {"60V", QT_TRANSLATE_NOOP("PulseStatusController", "60 V Power Fault")},
    {"14V", QT_TRANSLATE_NOOP("PulseStatusController", "14 V Power Fault")},
    {"S60V", QT_TRANSLATE_NOOP("PulseStatusController", "60 V Start Fault")},
    {"S14V", QT_TRANSLATE_NOOP("PulseStatusController", "14 V Start Fault")},
    {"P14V", QT_TRANSLATE_NOOP("PulseStatusController", "14 V Power Limit")},
    {"short", QT_TRANSLATE_NOOP("PulseStatusController", "Short Circuit")},
    {"HiZ", QT_TRANSLATE_NOOP("PulseStatusController", "Open Circuit")},
    {"OCP", QT_TRANSLATE_NOOP("PulseStatusController", "Overcurrent")},
    {"target", QT_TRANSLATE_NOOP("PulseStatusController", "Current Fault")},
    {"timing", QT_TRANSLATE_NOOP("PulseStatusController", "Pulse Timing Error")},
    {"bad_config", QT_TRANSLATE_NOOP("PulseStatusController", "Pulse Data Fault")},
    {"ADC", QT_TRANSLATE_NOOP("PulseStatusController", "Hardware Error (ADC)")},
    {"DMA", QT_TRANSLATE_NOOP("PulseStatusController", "Hardware Error (DMA)")},
    {"internal", QT_TRANSLATE_NOOP("PulseStatusController", "Hardware Error (FW)")},
};

struct StateLook
{
    const char *state;
    const char *text;
    const char *colour;
};

// Matched by exact, case-sensitive comparison with the state text.
constexpr StateLook kStateLooks[] = {
    {"not_started", QT_TRANSLATE_NOOP("PulseStatusController", "Ready To Test"), "#808080"},
    {"in_progress", QT_TRANSLATE_NOOP("PulseStatusController", "Test In Progress"), "#d97706"},
    {"success", QT_TRANSLATE_NOOP("PulseStatusController", "Test Successful"), "#2e7d32"},
    {"failed", QT_TRANSLATE_NOOP("PulseStatusController", "Test Failed"), "#c62828"},
    {"canceled", QT_TRANSLATE_NOOP("PulseStatusController", "Test Canceled"), "#1565c0"},
    // Not the instrument's word: the link went down while its test was in progress.
    {"interrupted", QT_TRANSLATE_NOOP("PulseStatusController", "Test Interrupted"), "#6a1b9a"},
};
// Returned for any state missing from kStateLooks, the empty one included.
constexpr StateLook kUnknownLook = {"unknown", QT_TRANSLATE_NOOP("PulseStatusController", "Unknown"), "#c62828"};

const StateLook &look_of(const QString &state)
{
    for (const StateLook &look : kStateLooks)
        if (state == QLatin1String(look.state))
            return look;
    return kUnknownLook;
}

QString translated(const char *text)
{
    // The context must equal the one given to QT_TRANSLATE_NOOP, or the translations are not
    // found.
    return QCoreApplication::translate("PulseStatusController", text);
}

// The state as text, as the instrument sent it; a non-text state keeps its JSON spelling, which
// no state of the table matches, so it reads "Unknown".
QString state_as_text(const DeviceMessage &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

} // namespace

QStringList pulse_error_keys()
{
    // In table order, which next_pulse_status and pulse_result_line follow.
    QStringList keys;
    for (const ErrorKeyLabel &entry : kErrorKeyLabels)
        keys.append(QLatin1String(entry.key));
    return keys;
}

QString pulse_error_label(const QString &error_key)
{
    for (const ErrorKeyLabel &entry : kErrorKeyLabels)
        if (error_key == QLatin1String(entry.key))
            return translated(entry.label);
    // A key outside the table is returned through isolated() instead of a label.
    return isolated(error_key);
}

QString pulse_state_text(const QString &state)
{
    return translated(look_of(state).text);
}

QString pulse_state_colour(const QString &state)
{
    return QLatin1String(look_of(state).colour);
}

QString pulse_badge_style(const QString &colour)
{
    return QStringLiteral("QLabel { background-color: %1; color: white; padding: 2px 6px; border-radius: 3px; }")
        .arg(colour);
}

QString pulse_status_badge_text(const PulseStatusRecord &status)
{
    const QString text = pulse_state_text(status.state);
    // A finished state shows a count only when more than one test finished. Example: 3 successes
    // and 1 failure in state "failed" give "Test Failed 3/4". The sum is 64-bit so it cannot
    // overflow int.
    if (status.state == u"success" || status.state == u"failed" || status.state == u"canceled") {
        const qint64 finished = qint64(status.success) + status.failed;
        if (finished > 1)
            return QStringLiteral("%1 %2/%3").arg(text, QString::number(status.success), QString::number(finished));
        return text;
    }
    if (status.state == u"in_progress" || status.state == u"interrupted") {
        // A run shows progress against total unless total is 0 or 1. Example: total 5 with 2
        // finished gives "Test In Progress 2/5".
        if (status.total != 0 && status.total != 1)
            return QStringLiteral("%1 %2/%3")
                .arg(text, QString::number(qint64(status.success) + status.failed), QString::number(status.total));
        return text;
    }
    return text;
}

QString pulse_error_badge_text(const QString &error_key, int count)
{
    // The key may come from the instrument: one pass of arg(), so a "%2" in it stays text.
    const QString label = pulse_error_label(error_key);
    // A count of 0 or 1 shows the bare label.
    return count > 1 ? QStringLiteral("%1 (%2)").arg(label, QString::number(count)) : label;
}

// Lenient like read_int, but it returns default_value instead of nothing. A string must be a whole
// signed number, so "+7" reads while "12abc" and "2.5" do not. toInt still fails, giving the
// default, on a number outside int.
int coerce_int(const DeviceMessage &value, int default_value)
{
    constexpr auto low = std::numeric_limits<int>::min();
    constexpr auto high = std::numeric_limits<int>::max();
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        return number <= static_cast<std::uint64_t>(high) ? static_cast<int>(number) : default_value;
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        return number >= low && number <= high ? static_cast<int>(number) : default_value;
    }
    if (value.is_number_float()) {
        const double number = std::trunc(value.get<double>());
        return std::isfinite(number) && number >= low && number <= high ? static_cast<int>(number) : default_value;
    }
    if (value.is_string()) {
        static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
        const QString text = QString::fromStdString(value.get<std::string>()).trimmed();
        if (!whole.match(text).hasMatch())
            return default_value;
        bool ok = false;
        const int number = text.toInt(&ok);
        return ok ? number : default_value;
    }
    return default_value;
}

PulseStatusRecord next_pulse_status(const PulseStatusRecord &previous, const DeviceMessage &payload,
                                    const QStringList &error_keys)
{
    PulseStatusRecord next;
    // A payload that is not an object changes nothing.
    if (!payload.is_object())
        return previous;
    if (payload.contains("error") && payload["error"].is_object()) {
        const DeviceMessage &faults = payload["error"];
        // Errors are rebuilt from this payload alone, in error_keys order. Keys it omits
        // disappear, and keys outside error_keys are ignored.
        for (const QString &key : error_keys) {
            const std::string name = key.toStdString();
            if (faults.contains(name))
                next.errors.emplace_back(key, coerce_int(faults[name], 0));
        }
    }
    next.state = payload.contains("state") ? state_as_text(payload["state"]) : previous.state;
    // Absent counters read 0 rather than the previous values; only state is carried over.
    auto counter = [&](const char *name) { return payload.contains(name) ? coerce_int(payload[name], 0) : 0; };
    next.success = counter("success");
    next.failed = counter("failed");
    next.total = counter("total");
    return next;
}

PulseStatusRecord pulse_status_after_disconnection(const PulseStatusRecord &previous)
{
    // Only a run that was in progress becomes "interrupted", keeping its counts and faults. Any
    // other state resets to a default record.
    if (previous.state != u"in_progress")
        return PulseStatusRecord();
    PulseStatusRecord interrupted = previous;
    interrupted.state = QStringLiteral("interrupted");
    return interrupted;
}

bool pulse_payload_running(const DeviceMessage &payload)
{
    // A payload with no readable state counts as running. When a state is present, only the string
    // "in_progress" counts.
    if (!payload.is_object() || !payload.contains("state"))
        return true;
    const DeviceMessage &state = payload["state"];
    return state.is_string() && state.get<std::string>() == "in_progress";
}

QString pulse_result_line(const PulseStatusRecord &status)
{
    // Faults appear in table order, only those with a positive count. Example: "Test Failed ·
    // Short Circuit (2), Overcurrent".
    QStringList faults;
    for (const QString &key : pulse_error_keys())
        if (const int count = status.error_count(key); count > 0)
            faults << pulse_error_badge_text(key, count);
    const QString badge = pulse_status_badge_text(status);
    return faults.isEmpty() ? badge : badge + QStringLiteral(" · ") + faults.join(QStringLiteral(", "));
}

QString pulse_result_colour(const PulseStatusRecord &status)
{
    // Any fault with a positive count overrides the state's colour with the one the failed state
    // uses.
    for (const auto &[key, count] : status.errors)
        if (count > 0)
            return QStringLiteral("#c62828");
    return pulse_state_colour(status.state);
}
