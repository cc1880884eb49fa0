#pragma once

// The `pulse` message family both ways, and the library rules that follow from the replies.
// Pure logic: the window calls these and applies the results to its widgets.

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/device_message.h"
#include "core/pulse_model.h"

namespace pulse_sync {

// Commands, host to instrument: {"pulse": {"action": ..., ...}} with `action` first.
DeviceMessage list_command();
DeviceMessage get_command(const QString &name);
// Saved under old_name when a rename is pending, carrying the new name as new_name.
DeviceMessage save_command(const PulseRecord &record);
DeviceMessage delete_command(const QString &name);
DeviceMessage cycle_command(int count, int ppm, const QList<EditorStep> &steps, bool voltage_graph);

enum class ReplyKind
{
    NameList,
    Ignored,
    Deleted,
    Error,
    Saved,
    Pulse,
};

struct Reply
{
    ReplyKind kind = ReplyKind::Ignored;
    QStringList names;            // NameList: normalised
    std::optional<QString> name;  // Deleted, Saved, Pulse (Deleted: only if present)
    std::optional<QString> error; // Error: the error text if the reply had one
    DeviceMessage steps;          // Pulse: the received steps member as it came
};

// The normalised names of a name-list reply, or nothing for any other shape.
std::optional<QStringList> extract_list_names(const DeviceMessage &payload);
// Recognises a reply; shapes are tried in a fixed order and the first that fits wins.
Reply classify_reply(const DeviceMessage &payload);

// Rebuilds the library in the order of a name list: every record with unsaved work survives
// (a listed one keeps its place in the list, also when it is listed under another name the
// instrument holds it by: a pending rename's `old_name`, or a name in `sent_as`, which maps the
// names of saves still in flight to their records; the others follow after the listed ones,
// however long the list); every other name becomes a record whose steps are still to be fetched.
void apply_name_list(PulseMap &pulses, QStringList &order, const QStringList &names,
                     const QHash<QString, QString> &sent_as = {});

// Names, in display order, of records whose steps still have to be fetched.
QStringList missing_pulse_names(const PulseMap &pulses, const QStringList &order);
bool needs_fetch(const PulseRecord &record);

// The first record in display order that the instrument knows as `instrument_name` because it
// was renamed locally; empty when none.
QString find_by_old_name(const PulseMap &pulses, const QStringList &order, const QString &instrument_name);

// A "save" sent and not yet acknowledged: the record it was sent for (its name here, kept up to
// date through renames) and the inner object of the command exactly as it went out.
struct SaveInFlight
{
    QString record_name;
    DeviceMessage sent;
};

// The in-flight save a "saved" reply naming `reply_name` (the command's `name` or `new_name`)
// acknowledges: the oldest one carrying that name, as the instrument answers in order. -1: none.
qsizetype match_saved_reply(const QList<SaveInFlight> &in_flight, const QString &reply_name);

// Applies an acknowledged save to its record. The instrument now holds `sent`. The record is
// clean only when it still equals what was sent and every later save of it still in flight sends
// the same; otherwise it stays modified, now known to the instrument under the name it was sent
// with. Returns whether the record is clean.
bool settle_saved(PulseRecord &record, const DeviceMessage &sent, const QList<SaveInFlight> &later_in_flight);

// The names the saves in flight were sent under (`name` and `new_name`), each mapped to its record.
QHash<QString, QString> names_in_flight(const QList<SaveInFlight> &in_flight);

// Follows a rename of a record here in the saves waiting or in flight for it.
void rename_in_saves(QStringList &queue, QList<SaveInFlight> &in_flight, const QString &from, const QString &to);

// Undoes a pending local rename: the record takes the instrument's name again in the same place.
void undo_local_rename(PulseMap &pulses, QStringList &order, const QString &current_name,
                       const QString &instrument_name);

} // namespace pulse_sync
