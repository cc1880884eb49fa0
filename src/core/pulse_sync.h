#pragma once

#include <cstdint>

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
// `two_channel`: see step_for_run (unset: every step as it came).
DeviceMessage cycle_command(int count, int ppm, const QList<EditorStep> &steps, std::optional<bool> two_channel);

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
    QStringList names;            // NameList: as listed, spaces included
    std::optional<QString> name;  // Deleted, Saved, Pulse (Deleted: only if present)
    std::optional<QString> error; // Error: the error text if the reply had one
    DeviceMessage steps;          // Pulse: the received steps member as it came
};

// The names of a name-list reply, as listed (blank ones and repeats left out), or nothing for any other shape.
std::optional<QStringList> extract_list_names(const DeviceMessage &payload);
// Recognises a reply; shapes are tried in a fixed order and the first that fits wins.
Reply classify_reply(const DeviceMessage &payload);

// A record of this program that gave its name up to a pulse the instrument listed.
struct MovedAside
{
    QString from;
    QString to;
};

// Rebuilds the library in the order of a name list: every record with unsaved work survives; a
// listed name is such a record only when the instrument holds that record under it (its own name
// once stored there, a pending rename's `old_name`, or a name in `sent_as`, which maps the names
// of saves sent and not answered to their records); every other listed name becomes a record
// whose steps are still to be fetched (a record of that name with nothing unsaved keeps its id: it
// is the same pulse of the instrument), and a record of this program carrying it takes a free name
// instead (returned), so that a save never overwrites a pulse the user has not seen. Records in
// `unconfirmed` had a save whose answer was lost: the list tells under which of its names the
// instrument now holds it. Records not listed follow the listed ones, however long the list.
QList<MovedAside> apply_name_list(PulseMap &pulses, QStringList &order, const QStringList &names,
                                  const QHash<QString, QString> &sent_as = {}, const QSet<QString> &unconfirmed = {},
                                  const QSet<QString> &reserved = {});

// Names, in display order, of records whose steps still have to be fetched.
QStringList missing_pulse_names(const PulseMap &pulses, const QStringList &order);
bool needs_fetch(const PulseRecord &record);

// The first record in display order that the instrument knows as `instrument_name` because it
// was renamed locally; empty when none.
QString find_by_old_name(const PulseMap &pulses, const QStringList &order, const QString &instrument_name);

// A "save" sent and not yet acknowledged: the record it was sent for (0 once that record has
// left the library) and the inner object of the command exactly as it went out.
struct SaveInFlight
{
    PulseRecord::Id record = 0;
    DeviceMessage sent;
    std::uint64_t request_id = 0; // the request it went out as; 0: not known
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
QHash<QString, PulseRecord::Id> names_in_flight(const QList<SaveInFlight> &in_flight);

// Undoes a pending local rename: the record takes the instrument's name again in the same place.
void undo_local_rename(PulseMap &pulses, QStringList &order, const QString &current_name,
                       const QString &instrument_name);

} // namespace pulse_sync
