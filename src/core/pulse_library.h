#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <optional>

#include "core/device_message.h"
#include "core/instrument_requests.h"
#include "core/pulse_files.h"
#include "core/pulse_model.h"
#include "core/pulse_sync.h"

// The pulse library as this program holds it: the records in display order, the fetch queue of
// pulses whose steps have not arrived, the save queue and the saves on their way, and a delete on
// its way. It asks the instrument through `request` and asks `ready` whether pulse commands may go
// out now; it knows no window. Every command expects an answer, and the session ties each answer
// to its request (on_answered), reports a request whose time ran out (on_timed_out) and one that
// ended without an answer (on_request_ended). A pulse answer that no request asked for goes to
// on_unasked(). What they change is told by the signals below, in the order the changes happen.
//
// An answer is applied as the answer to its own request, never to whichever request is waiting
// under the same name: a late copy of a pulse is never taken over a newer state. What is queued
// or on its way for a record follows the record's id, so a rename or a record replaced under the
// same name (an import) moves nothing: a delete's answer removes only the record it was sent for.
// The operations on one pulse of the instrument go one at a time: a save waits while a delete of
// the name it saves under is on its way. When the answer
// to a save or a delete is lost, what the instrument holds of that pulse is not known: nothing
// more is sent for it until a fresh name list (and the fetches it leads to) has settled it, and
// the other pulses go on meanwhile.
class PulseLibrary : public QObject
{
    Q_OBJECT
public:
    using RequestId = std::uint64_t; // never 0
    // Sends a command as a request of its kind and gives its id.
    using Requester = std::function<RequestId(RequestKind, const DeviceMessage &)>;
    using ReadyCheck = std::function<bool()>;

    static constexpr int kGetTimeoutMs = 1000;

    enum class RenameResult
    {
        Renamed,
        Unchanged,
        Empty,
        TooLong,
        BadCharacters,
        Taken,
    };

    PulseLibrary(Requester request, ReadyCheck ready, QObject *parent = nullptr);

    // ------------------------------------------------------------ state
    const PulseMap &pulses() const { return pulses_; }
    const QStringList &order() const { return order_; }
    const PulseRecord *record(const QString &name) const;
    // A fetch is on its way or queued: nothing may be changed until it is worked off.
    bool busy() const { return fetching_.has_value() || !get_queue_.isEmpty(); }
    const std::optional<QString> &fetching() const { return fetching_; }
    // The fetch on its way (0: none).
    RequestId fetch_request() const { return fetch_id_; }
    const std::optional<QString> &pending_delete() const { return pending_delete_name_; }
    // Names still to be saved, the one whose save is on its way first.
    QStringList save_queue() const;
    bool any_modified() const;
    bool full() const { return order_.size() >= kMaxPulses; }
    // The record's steps never arrived: nothing may be built on it yet.
    bool steps_missing(const QString &name) const;
    bool has_missing_steps() const;

    // ------------------------------------------------------------ fetching
    // Adds the names the instrument reported when the window opened, as records still to fetch.
    void add_device_names(const QStringList &names);
    // A name list has arrived since the link came up. Until then nothing is saved (saves asked
    // for wait in the queue): any name may belong to a pulse the instrument has not named yet.
    bool names_known() const { return names_known_; }
    void request_list();
    void request_pulse(const QString &name);
    void request_missing();
    // The answers, by request; `payload` is the message's "pulse" member.
    void on_answered(RequestId id, RequestKind kind, const DeviceMessage &payload, bool late);
    void on_timed_out(RequestId id, RequestKind kind);
    void on_request_ended(RequestId id, RequestKind kind, RequestEndReason reason);
    // A pulse message that answers no request: only a name list is taken, as it is the whole of
    // what the instrument holds; a copy, a "saved" or a "deleted" may be older than anything here.
    void on_unasked(const DeviceMessage &payload);
    // Whether what the instrument holds of the record is not known (an answer to a save or a
    // delete of it was lost): it waits for a name list before anything is sent for it.
    bool state_unknown(const QString &name) const;
    // A delete of the record is on its way or waits for a save of it to be answered.
    bool being_deleted(const QString &name) const;
    // A save of the record was asked for and waits for an earlier operation on the pulse.
    bool save_waits(const QString &name) const { return save_again_.contains(id_of(name)); }
    // A closed link answers nothing more.
    void forget_saves();

    // ------------------------------------------------------------ editing
    // The name of the added pulse; none when every default name is taken.
    std::optional<QString> add_pulse();
    // Removes a pulse never saved at once; asks the instrument to delete any other.
    void delete_pulse(const QString &name);
    // By value: the name may belong to a caller's state that the removal signal changes.
    void remove_local(QString name);
    RenameResult rename(const QString &current, const QString &requested);
    // Takes the steps as shown in the editors; false when they equal the record's.
    bool take_shown_steps(const QString &name, const QList<EditorStep> &shown);
    // False when the pulse holds kMaxSteps steps already.
    bool add_step(const QString &name);
    bool delete_step(const QString &name, int index);
    bool move_step(const QString &name, int from, int to);

    // ------------------------------------------------------------ saving and files
    void save(const QString &name);
    void save_all();
    void reload(const QString &name);
    bool has_name_conflict(const QList<pulse_files::ImportEntry> &entries) const;
    QStringList conflicting_names(const QList<pulse_files::ImportEntry> &entries) const;
    // The entries not imported, and why (those the user chose to skip aside).
    QList<pulse_files::LeftOut> import_entries(const QList<pulse_files::ImportEntry> &entries,
                                               pulse_files::ConflictStrategy strategy);
    // Records whose save went out and whose answer was lost with the link: until a name list says
    // under which name the instrument holds them, they are not saved again.
    bool awaiting_list(const QString &name) const;

Q_SIGNALS:
    // The records or their order changed; the list is to be rebuilt.
    void list_changed();
    // A name list replaced the library.
    void names_replaced();
    // Records of this program gave their names up to pulses the instrument listed (emitted after
    // record_renamed for each, names_replaced and state_changed).
    void records_moved_aside(const QList<pulse_sync::MovedAside> &moved);
    // The "modified" mark of one record may have changed.
    void record_marked(const QString &name);
    // A record's steps arrived from the instrument.
    void record_loaded(const QString &name);
    // A record is the instrument's copy (or what it now holds): nothing of it is left unsaved.
    void record_settled(const QString &name);
    // A local rename was undone by the instrument answering under the name it knows.
    void record_renamed(const QString &from, const QString &to);
    // A record left the library; `position` is where it stood in the order.
    void record_removed(const QString &name, qsizetype position);
    // An error reply, with its text if it had one.
    void error_received(const std::optional<QString> &text);
    // The fetch queue is worked off.
    void fetches_done();
    // Busy state, queues or marks changed; controls depending on them are to be updated.
    void state_changed();

private:
    using RecordId = PulseRecord::Id;

    RequestId send(RequestKind kind, const DeviceMessage &message);
    // Gives an id to every record that has none yet (new, listed or imported).
    void take_in_new_records();
    PulseRecord *find(RecordId id);
    const PulseRecord *find(RecordId id) const;
    RecordId id_of(const QString &name) const;
    QString name_of(RecordId id) const;
    // A delete of `instrument_name` is on its way: nothing else is sent under that name until it
    // is answered or given up.
    bool delete_on_its_way(const QString &instrument_name) const { return deletes_sent_.contains(instrument_name); }
    // A delete sent for the record is not answered yet.
    bool delete_sent_for(RecordId record) const
    {
        return std::find(deletes_sent_.cbegin(), deletes_sent_.cend(), record) != deletes_sent_.cend();
    }
    // Whether a save of the record would go under a name the instrument is busy with: a delete of
    // it on its way, or one whose answer was lost.
    bool name_busy(const PulseRecord &record) const;
    // The saves that waited for a delete, a save's answer or a name list go into the queue again,
    // and the queue goes on.
    void resume_saves();
    void send_fetch(const QString &name);
    QStringList missing_and_not_refused() const;
    void fetch_ended();
    void handle_reply(RequestId id, RequestKind kind, const DeviceMessage &payload, bool late);
    void on_delete_answered(RequestId id, const pulse_sync::Reply &reply);
    void lose_save(RequestId id);
    void lose_delete(RequestId id);
    // Queues the saves asked for while an earlier one of the same pulse was unsettled.
    void queue_saves_again();
    bool can_send() const { return ready_ && ready_(); }
    void load_next_missing();
    void save_next_in_queue();
    void mark_clean(PulseRecord &record);
    // Names saves still on their way were sent under, except those of `record`.
    QSet<QString> names_on_the_way(RecordId record = 0) const;
    bool awaiting_list(RecordId record) const;
    void on_saved(RequestId id, const QString &reply_name);
    void on_pulse(RequestId id, const QString &name, const DeviceMessage &steps, bool late);
    void on_name_list(const QStringList &names);
    bool save_on_its_way(RecordId record) const;
    void send_delete(RecordId record);

    Requester request_;
    ReadyCheck ready_;
    PulseMap pulses_;
    QStringList order_;
    QStringList get_queue_;
    std::optional<QString> fetching_;
    RequestId fetch_id_ = 0;
    // Lists asked for and not answered; a late one is taken only if nothing changed since it was
    // asked (each entry: the number of changes answered when it went out).
    QHash<RequestId, int> lists_asked_;
    int changes_answered_ = 0;
    RecordId next_record_id_ = 1;
    QList<RecordId> save_queue_;
    QList<pulse_sync::SaveInFlight> saves_in_flight_;
    // Saves sent before the link closed and never answered.
    QList<pulse_sync::SaveInFlight> unconfirmed_saves_;
    bool names_known_ = false;
    // Each record as it was when its steps were asked for, by the name asked: a reply is not
    // taken for a record changed since (an import while the request was on its way).
    struct AskedFetch
    {
        QString name;
        std::optional<PulseRecord> record;
    };
    QHash<RequestId, AskedFetch> asked_as_;
    std::optional<QString> pending_delete_name_;
    // The record a pending delete was sent for. Set with no pending_delete_name_ while the delete
    // waits for a save of the record to be answered.
    RecordId pending_delete_record_ = 0;
    // Every delete sent and not answered: the name sent, and its record here (0 once that record
    // has left). A second delete may go out before the first is answered.
    QHash<QString, RecordId> deletes_sent_;
    // Records whose save was asked for while a save of theirs was on its way or its answer lost,
    // or while a delete of the name it saves under was on its way: one operation on a pulse at a
    // time, so it goes once that one is settled.
    QSet<RecordId> save_again_;
    // Names whose fetch the instrument refused ("Pulse not found"): not asked for again, nor told
    // of again, until the user asks for one.
    QSet<QString> refused_fetches_;
    // Names whose delete's answer was lost or went astray, with the record the delete was sent for:
    // whether the instrument still holds them is not known until a name list says, and nothing is
    // saved under them meanwhile.
    QHash<QString, RecordId> unsettled_names_;
    // The same deletes by request: the name each was sent under.
    QHash<RequestId, QString> delete_requests_;
};
