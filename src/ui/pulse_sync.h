#pragma once

// The `pulse` message family both ways, and the library rules that follow from the replies.
// Pure logic: the window calls these and applies the results to its widgets.

#include <QString>
#include <QStringList>
#include <optional>

#include "comms/device_message.h"
#include "ui/pulse_model.h"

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

// Rebuilds the library in the order of a name list: records with unsaved work survive (listed
// ones keep their place in the list, the others follow while there is room); every other name
// becomes a record whose steps are still to be fetched.
void apply_name_list(PulseMap &pulses, QStringList &order, const QStringList &names);

// Names, in display order, of records whose steps still have to be fetched.
QStringList missing_pulse_names(const PulseMap &pulses, const QStringList &order);
bool needs_fetch(const PulseRecord &record);

// The first record in display order that the instrument knows as `instrument_name` because it
// was renamed locally; empty when none.
QString find_by_old_name(const PulseMap &pulses, const QStringList &order, const QString &instrument_name);

// Whether a "saved" reply naming `reply_name` acknowledges the save at the head of the queue,
// and if so, the name of the record it settles (empty if that record no longer exists).
struct SavedMatch
{
    bool matches = false;
    QString record_name;
};
SavedMatch match_saved_reply(const PulseMap &pulses, const QStringList &order, const QString &queue_head,
                             const QString &reply_name);

// Undoes a pending local rename: the record takes the instrument's name again in the same place.
void undo_local_rename(PulseMap &pulses, QStringList &order, const QString &current_name,
                       const QString &instrument_name);

} // namespace pulse_sync
