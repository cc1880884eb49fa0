/*
 * Builds the `pulse` commands sent to the instrument, each an inner object wrapped as {"pulse":
 * {...}}, and reads its replies into a Reply, trying name-list shapes before action replies and
 * pulse bodies. apply_name_list rebuilds the library map and its display order from a listed set
 * of names, keeping records with unsaved work and moving aside local records whose names the
 * instrument uses. The save-tracking functions compare the inner objects of saves in flight with
 * commands rebuilt from the records. settle_saved calls save_command again and compares the result
 * with what went out, so any change to the command's shape also changes when a record counts as
 * clean.
 */
#include "core/pulse_sync.h"

namespace pulse_sync {
namespace {
// Every command's inner object ends up under the single "pulse" member of the outer object.
DeviceMessage wrap(DeviceMessage inner)
{
    DeviceMessage m = DeviceMessage::object();
    m["pulse"] = std::move(inner);
    return m;
}

DeviceMessage action(const char *name)
{
    DeviceMessage inner = DeviceMessage::object();
    inner["action"] = name;
    return inner;
}

// QString::toStdString yields UTF-8, and all names are compared in that form with what was sent.
std::string utf8(const QString &text)
{
    return text.toStdString();
}

// Strings give their own text; any other value gives its serialised form, so a number 5 reads as
// "5".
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

DeviceMessage save_command(const PulseRecord &record)
{
    DeviceMessage inner = action("save");
    // A pending rename is sent under the name the instrument knows. With old_name "A" and name "B"
    // this sends name "A" and new_name "B"; without a rename only name is sent.
    const bool renamed = !record.old_name.isEmpty();
    inner["name"] = utf8(renamed ? record.old_name : record.name);
    inner["steps"] = device_steps(record);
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

// Each step passes through step_for_run with the same two_channel choice, and "buffer" is always
// "full".
DeviceMessage cycle_command(int count, int ppm, const QList<EditorStep> &steps, std::optional<bool> two_channel)
{
    DeviceMessage inner = action("cycle");
    inner["count"] = count;
    inner["ppm"] = ppm;
    DeviceMessage device_steps = DeviceMessage::array();
    for (const EditorStep &s : steps)
        device_steps.push_back(step_for_run(s, two_channel));
    inner["steps"] = device_steps;
    inner["buffer"] = "full";
    return wrap(inner);
}

// Accepts a bare array, or an object whose "list" or else "names" member is an array. An empty
// array still gives an empty list, not nullopt.
std::optional<QStringList> extract_list_names(const DeviceMessage &payload)
{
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
    QStringList names;
    for (const auto &v : *list) {
        const QString n = element_text(v);
        // Blankness is judged after trimming, but the stored name keeps its spaces. Repeats are
        // exact-text matches, so ["a","a"," "] gives ["a"].
        if (!n.trimmed().isEmpty() && !names.contains(n))
            names.append(n);
    }
    return names;
}

Reply classify_reply(const DeviceMessage &payload)
{
    Reply r;
    // List shapes win, so an object with a "list" array is a name list even if it also has an
    // action.
    if (const auto names = extract_list_names(payload)) {
        r.kind = ReplyKind::NameList;
        r.names = *names;
        return r;
    }
    if (!payload.is_object())
        return r;
    // An absent or null member gives nullopt; a non-string member is read through element_text.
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
        r.name = member_text("name");
        return r;
    }
    if (act == QLatin1String("error")) {
        r.kind = ReplyKind::Error;
        r.error = member_text("error");
        return r;
    }
    // Unlike Deleted, a Saved reply always carries a name, empty when the reply had none.
    if (act == QLatin1String("saved")) {
        r.kind = ReplyKind::Saved;
        r.name = member_text("name").value_or(QString());
        return r;
    }
    const auto name = member_text("name");
    // A reply that fits no shape stays Ignored.
    if (name && !name->isEmpty() && payload.contains("steps")) {
        r.kind = ReplyKind::Pulse;
        r.name = name;
        r.steps = payload["steps"];
    }
    return r;
}

// Records with nothing unsaved are dropped here and come back only through a listed name.
QList<MovedAside> apply_name_list(PulseMap &pulses, QStringList &order, const QStringList &names,
                                  const QHash<QString, QString> &sent_as, const QSet<QString> &unconfirmed,
                                  const QSet<QString> &reserved)
{
    PulseMap kept;
    QStringList kept_order;
    for (const QString &n : order) {
        const auto it = pulses.constFind(n);
        if (it != pulses.constEnd() && it->is_modified) {
            kept.insert(n, *it);
            kept_order.append(n);
        }
    }
    // The kept record the instrument holds under a listed name. A record never stored there is
    // not the instrument's pulse of its name, however alike the names.
    QSet<QString> placed;
    // `free` lets each kept record fill at most one listed slot. A record matches through a
    // pending rename's old_name, or through its own name once the instrument is known to hold it.
    // Otherwise the name's unanswered save in sent_as decides.
    const auto kept_for = [&](const QString &listed) -> QString {
        const auto free = [&](const QString &k) { return kept.contains(k) && !placed.contains(k); };
        for (const QString &k : std::as_const(kept_order)) {
            const PulseRecord &r = kept[k];
            if (!free(k))
                continue;
            if (r.old_name == listed || (r.old_name.isEmpty() && r.name == listed && !unconfirmed.contains(k) &&
                                         (r.ever_saved_to_device || !r.is_new)))
                return k;
        }
        const QString sender = sent_as.value(listed);
        return free(sender) ? sender : QString();
    };
    struct Slot
    {
        QString listed; // a pulse of the instrument still to be fetched
        QString kept;   // or a kept record
    };
    QList<Slot> slots;
    QSet<QString> device_names;
    // Listed names that no kept record claims become fetch slots; a repeat of such a name is
    // skipped.
    for (const QString &n : names) {
        const QString k = kept_for(n);
        if (!k.isEmpty()) {
            placed.insert(k);
            slots.append({QString(), k});
            // An answer lost on the way: the list shows whether the rename it carried was done.
            if (unconfirmed.contains(k)) {
                // Listed under its current name, the rename took effect and old_name is cleared.
                // Matched under another name n, the instrument still holds it as n, so n becomes
                // old_name.
                PulseRecord &r = kept[k];
                r.old_name = r.name == n ? QString() : n;
                r.ever_saved_to_device = true;
                r.is_new = false;
            }
            continue;
        }
        if (device_names.contains(n))
            continue;
        device_names.insert(n);
        slots.append({n, QString()});
    }
    for (const QString &k : std::as_const(kept_order))
        if (!placed.contains(k))
            slots.append({QString(), k});

    // Names a moved record must avoid: unclaimed listed names, reserved names, and every kept
    // record's name and pending old_name.
    QSet<QString> taken = device_names + reserved;
    for (const PulseRecord &r : std::as_const(kept)) {
        taken.insert(r.name);
        if (!r.old_name.isEmpty())
            taken.insert(r.old_name);
    }
    QList<MovedAside> moved;
    PulseMap rebuilt;
    QStringList rebuilt_order;
    for (const Slot &slot : std::as_const(slots)) {
        if (slot.kept.isEmpty()) {
            PulseRecord fresh = PulseRecord::from_device_name(slot.listed);
            // A kept record of the same name is a different pulse that is about to be moved aside,
            // so in that case the fresh record does not inherit its id.
            if (!kept.contains(slot.listed))
                fresh.id = pulses.value(slot.listed).id;
            rebuilt.insert(slot.listed, fresh);
            rebuilt_order.append(slot.listed);
            continue;
        }
        PulseRecord r = kept.value(slot.kept);
        // A kept record whose name an unclaimed listed pulse now holds is renamed to a free name.
        // The move is reported and the record stays modified, so it is saved under the new name.
        if (device_names.contains(r.name)) {
            const QString to = free_name_like(r.name, taken);
            taken.insert(to);
            moved.append({r.name, to});
            r.name = to;
            r.is_modified = true;
        }
        rebuilt.insert(r.name, r);
        rebuilt_order.append(r.name);
    }
    pulses = rebuilt;
    order = rebuilt_order;
    return moved;
}

// A record needs its steps fetched when it neither came from the instrument nor was created here.
bool needs_fetch(const PulseRecord &record)
{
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
    if (instrument_name.isEmpty())
        return {};
    for (const QString &n : order) {
        const auto it = pulses.constFind(n);
        if (it != pulses.constEnd() && it->old_name == instrument_name)
            return n;
    }
    return {};
}

// Both name and new_name are checked, so a reply naming either side of a rename matches. The scan
// runs oldest first.
qsizetype match_saved_reply(const QList<SaveInFlight> &in_flight, const QString &reply_name)
{
    const std::string wanted = utf8(reply_name);
    for (qsizetype i = 0; i < in_flight.size(); ++i) {
        const DeviceMessage &sent = in_flight[i].sent;
        if (sent.value("name", std::string()) == wanted ||
            (sent.contains("new_name") && sent.value("new_name", std::string()) == wanted))
            return i;
    }
    return -1;
}

bool settle_saved(PulseRecord &record, const DeviceMessage &sent, const QList<SaveInFlight> &later_in_flight)
{
    // A record whose steps are still to be fetched is not the one that was saved.
    if (needs_fetch(record))
        return false;
    // The command is rebuilt from the record's current state, so any edit or rename since sending
    // makes it differ from `sent`.
    const DeviceMessage now = save_command(record)["pulse"];
    bool clean = now == sent;
    for (const SaveInFlight &later : later_in_flight)
        if (later.record == record.id && later.sent != now)
            clean = false;
    if (clean) {
        record.mark_clean();
        return true;
    }
    // The instrument holds the pulse now, under the name this save gave it; what was changed here
    // since stays to be saved.
    const QString held = QString::fromStdString(sent.value("new_name", sent.value("name", std::string())));
    record.loaded_from_device = true;
    record.ever_saved_to_device = true;
    record.is_new = false;
    record.old_name = held == record.name ? QString() : held;
    record.is_modified = true;
    return false;
}

// When two saves carry the same name, the earlier one in the list keeps it.
QHash<QString, PulseRecord::Id> names_in_flight(const QList<SaveInFlight> &in_flight)
{
    QHash<QString, PulseRecord::Id> out;
    for (const SaveInFlight &s : in_flight) {
        for (const char *member : {"name", "new_name"}) {
            const QString n = QString::fromStdString(s.sent.value(member, std::string()));
            if (!n.isEmpty() && !out.contains(n))
                out.insert(n, s.record);
        }
    }
    return out;
}

void undo_local_rename(PulseMap &pulses, QStringList &order, const QString &current_name,
                       const QString &instrument_name)
{
    // Does nothing if the record is gone or another record already holds the instrument's name, so
    // no entry is overwritten.
    if (!pulses.contains(current_name) || pulses.contains(instrument_name))
        return;
    PulseRecord r = pulses.take(current_name);
    r.name = instrument_name;
    r.old_name.clear();
    pulses.insert(instrument_name, r);
    // The record keeps its display position; it is appended only when its current name was missing
    // from the order.
    const qsizetype pos = order.indexOf(current_name);
    if (pos >= 0)
        order[pos] = instrument_name;
    else
        order.append(instrument_name);
}

} // namespace pulse_sync
