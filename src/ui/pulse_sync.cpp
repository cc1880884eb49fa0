/*
 * Builds the host-to-instrument `pulse` commands and turns the instrument's replies into library
 * updates. Each command is an inner object that gets its `action` member set first and is then
 * placed under a `pulse` key. Replies go through classify_reply, which tries a name list first and
 * then the action-tagged shapes. The remaining functions work on a PulseMap together with its
 * display-order list, and always take and rewrite the two as a pair. apply_name_list rebuilds both
 * from a listing, missing_pulse_names then yields the records still to be fetched with
 * get_command, and the rename helpers tie a save reply back to the record the user renamed
 * locally.
 */
#include "ui/pulse_sync.h"

namespace pulse_sync {
namespace {
// The inner object is moved in, so callers fill it completely before wrapping it.
DeviceMessage wrap(DeviceMessage inner)
{
    DeviceMessage m = DeviceMessage::object();
    m["pulse"] = std::move(inner);
    return m;
}

// Writes `action` before anything else; each command adds its other members afterwards.
DeviceMessage action(const char *name)
{
    DeviceMessage inner = DeviceMessage::object();
    inner["action"] = name;
    return inner;
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// A string element gives its text, and any other element gives its serialised form, so the list
// [1, "a"] yields "1" and "a".
QString element_text(const DeviceMessage &v)
{
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    return QString::fromStdString(v.dump());
}
} // namespace

DeviceMessage list_command()
{
    return wrap(action("list"));
}

DeviceMessage get_command(const QString &name)
{
    DeviceMessage inner = action("get");
    inner["name"] = utf8(name);
    return wrap(inner);
}

// A pending rename shows as a non-empty old_name, because the instrument still knows the record by
// that name. Renaming "A" to "B" therefore sends name "A" and new_name "B", while a record that
// was not renamed sends only name. Steps are converted with the voltage-graph flag off.
DeviceMessage save_command(const PulseRecord &record)
{
    DeviceMessage inner = action("save");
    const bool renamed = !record.old_name.isEmpty();
    inner["name"] = utf8(renamed ? record.old_name : record.name);
    DeviceMessage steps = DeviceMessage::array();
    for (const EditorStep &s : record.steps)
        steps.push_back(_ui_step_to_device(s, false));
    inner["steps"] = steps;
    if (renamed)
        inner["new_name"] = utf8(record.name);
    return wrap(inner);
}

DeviceMessage delete_command(const QString &name)
{
    DeviceMessage inner = action("delete");
    inner["name"] = utf8(name);
    return wrap(inner);
}

// Unlike save, this converts the steps with the caller's voltage_graph flag; buffer is always set
// to "full".
DeviceMessage cycle_command(int count, int ppm, const QList<EditorStep> &steps, bool voltage_graph)
{
    DeviceMessage inner = action("cycle");
    inner["count"] = count;
    inner["ppm"] = ppm;
    DeviceMessage device_steps = DeviceMessage::array();
    for (const EditorStep &s : steps)
        device_steps.push_back(_ui_step_to_device(s, voltage_graph));
    inner["steps"] = device_steps;
    inner["buffer"] = "full";
    return wrap(inner);
}

std::optional<QStringList> extract_list_names(const DeviceMessage &payload)
{
    // A bare array counts as a list. So does an object whose `list` member is an array, or else
    // one whose `names` member is; `list` wins when both are present.
    const DeviceMessage *list = nullptr;
    if (payload.is_array())
        list = &payload;
    else if (payload.is_object()) {
        if (payload.contains("list") && payload["list"].is_array())
            list = &payload["list"];
        else if (payload.contains("names") && payload["names"].is_array())
            list = &payload["names"];
    }
    if (!list)
        return std::nullopt;
    // An empty array still counts as a list and yields an empty, non-null result. Names are
    // trimmed, blanks are dropped and only the first copy of a duplicate is kept: [" a", "a", ""]
    // gives ["a"].
    QStringList names;
    for (const auto &v : *list) {
        const QString n = element_text(v).trimmed();
        if (!n.isEmpty() && !names.contains(n))
            names.append(n);
    }
    return names;
}

Reply classify_reply(const DeviceMessage &payload)
{
    Reply r;
    // The name list is tested first, so an object carrying a `list` array is a NameList whatever
    // its action says.
    if (const auto names = extract_list_names(payload)) {
        r.kind = ReplyKind::NameList;
        r.names = *names;
        return r;
    }
    // Any non-object reply that is not a list stays Ignored.
    if (!payload.is_object())
        return r;
    // A member that is absent or JSON null counts as missing; a present non-string member is taken
    // as its serialised text.
    const auto member_text = [&](const char *key) -> std::optional<QString> {
        if (!payload.contains(key) || payload[key].is_null())
            return std::nullopt;
        return element_text(payload[key]);
    };
    const QString act = payload.contains("action") && payload["action"].is_string()
                            ? QString::fromStdString(payload["action"].get<std::string>())
                            : QString();
    if (act == QLatin1String("deleted")) {
        r.kind = ReplyKind::Deleted;
        // For Deleted, name stays unset when the reply carries none.
        r.name = member_text("name");
        return r;
    }
    if (act == QLatin1String("error")) {
        r.kind = ReplyKind::Error;
        r.error = member_text("error");
        return r;
    }
    if (act == QLatin1String("saved")) {
        r.kind = ReplyKind::Saved;
        // Unlike Deleted, a missing name becomes an empty string, so name is always set for Saved.
        r.name = member_text("name").value_or(QString());
        return r;
    }
    // Without a recognised action, a reply is a whole pulse only when it has a non-empty name and
    // a steps member; the steps are passed on unchecked. Anything else, including an unknown
    // action without those members, stays Ignored.
    const auto name = member_text("name");
    if (name && !name->isEmpty() && payload.contains("steps")) {
        r.kind = ReplyKind::Pulse;
        r.name = name;
        r.steps = payload["steps"];
    }
    return r;
}

void apply_name_list(PulseMap &pulses, QStringList &order, const QStringList &names)
{
    // Only records that are both in the old order and marked is_modified are kept. Every other
    // record is dropped, and if its name is listed it is recreated as an unfetched record.
    PulseMap kept;
    QStringList kept_order;
    for (const QString &n : order) {
        const auto it = pulses.constFind(n);
        if (it != pulses.constEnd() && it->is_modified) {
            kept.insert(n, *it);
            kept_order.append(n);
        }
    }
    PulseMap rebuilt;
    QStringList rebuilt_order;
    // A name repeated in the list is inserted once, at its first place. The listed names are never
    // capped by MAX_PULSES.
    for (const QString &n : names) {
        if (rebuilt.contains(n))
            continue;
        rebuilt.insert(n, kept.contains(n) ? kept.value(n) : PulseRecord::from_device_name(n));
        rebuilt_order.append(n);
    }
    // Kept records missing from the list are appended only while fewer than MAX_PULSES names are
    // present. With order [A, B, C], B and C modified, and names [C, D], the result is C (the kept
    // record), then D (new), then B.
    for (const QString &n : kept_order) {
        if (rebuilt.contains(n))
            continue;
        if (rebuilt_order.size() >= MAX_PULSES)
            break;
        rebuilt.insert(n, kept.value(n));
        rebuilt_order.append(n);
    }
    pulses = rebuilt;
    order = rebuilt_order;
}

bool needs_fetch(const PulseRecord &record)
{
    // A record needs fetching only if it was neither loaded from the instrument nor created
    // locally.
    return !record.loaded_from_device && !record.is_new;
}

QStringList missing_pulse_names(const PulseMap &pulses, const QStringList &order)
{
    QStringList out;
    for (const QString &n : order) {
        const auto it = pulses.constFind(n);
        if (it != pulses.constEnd() && needs_fetch(*it))
            out.append(n);
    }
    return out;
}

QString find_by_old_name(const PulseMap &pulses, const QStringList &order, const QString &instrument_name)
{
    // An empty instrument name matches nothing, so a record without a pending rename (empty
    // old_name) is never returned.
    if (instrument_name.isEmpty())
        return {};
    for (const QString &n : order) {
        const auto it = pulses.constFind(n);
        if (it != pulses.constEnd() && it->old_name == instrument_name)
            return n;
    }
    return {};
}

SavedMatch match_saved_reply(const PulseMap &pulses, const QStringList &order, const QString &queue_head,
                             const QString &reply_name)
{
    SavedMatch m;
    const auto head = pulses.constFind(queue_head);
    const bool head_exists = head != pulses.constEnd();
    // A reply matches when it names the head record itself, or the instrument name of a head
    // record being renamed. If the head record is gone, only an equal name matches, and
    // record_name then comes from find_by_old_name and may be empty.
    if (reply_name == queue_head || (head_exists && !head->old_name.isEmpty() && head->old_name == reply_name)) {
        m.matches = true;
        m.record_name = head_exists ? queue_head : find_by_old_name(pulses, order, reply_name);
    }
    return m;
}

void undo_local_rename(PulseMap &pulses, QStringList &order, const QString &current_name,
                       const QString &instrument_name)
{
    // Does nothing when the record is gone or another record already holds the instrument name, so
    // no record is overwritten.
    if (!pulses.contains(current_name) || pulses.contains(instrument_name))
        return;
    PulseRecord r = pulses.take(current_name);
    r.name = instrument_name;
    r.old_name.clear();
    pulses.insert(instrument_name, r);
    // The record keeps its slot in the order list; if current_name was not in the order list, the
    // record is appended at the end.
    const qsizetype pos = order.indexOf(current_name);
    if (pos >= 0)
        order[pos] = instrument_name;
    else
        order.append(instrument_name);
}

} // namespace pulse_sync
