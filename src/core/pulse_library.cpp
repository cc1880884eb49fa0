#include "core/pulse_library.h"

#include <algorithm>
#include <utility>

PulseLibrary::PulseLibrary(Requester request, ReadyCheck ready, QObject *parent)
    : QObject(parent), request_(std::move(request)), ready_(std::move(ready))
{
}

PulseLibrary::RequestId PulseLibrary::send(RequestKind kind, const DeviceMessage &message)
{
    return request_ ? request_(kind, message) : 0;
}

// ---------------------------------------------------------------- state

const PulseRecord *PulseLibrary::record(const QString &name) const
{
    const auto it = pulses_.constFind(name);
    return it == pulses_.constEnd() ? nullptr : &*it;
}

PulseRecord *PulseLibrary::find(RecordId id)
{
    if (id == 0)
        return nullptr;
    const auto it = std::find_if(pulses_.begin(), pulses_.end(), [id](const PulseRecord &r) { return r.id == id; });
    return it == pulses_.end() ? nullptr : &*it;
}

const PulseRecord *PulseLibrary::find(RecordId id) const
{
    return const_cast<PulseLibrary *>(this)->find(id);
}

PulseLibrary::RecordId PulseLibrary::id_of(const QString &name) const
{
    const PulseRecord *rec = record(name);
    return rec ? rec->id : 0;
}

QString PulseLibrary::name_of(RecordId id) const
{
    const PulseRecord *rec = find(id);
    return rec ? rec->name : QString();
}

void PulseLibrary::take_in_new_records()
{
    for (PulseRecord &r : pulses_)
        if (r.id == 0)
            r.id = next_record_id_++;
}

QStringList PulseLibrary::save_queue() const
{
    QStringList names;
    for (const RecordId id : save_queue_)
        names.append(name_of(id));
    return names;
}

bool PulseLibrary::any_modified() const
{
    for (const QString &n : order_) {
        const auto it = pulses_.constFind(n);
        if (it != pulses_.constEnd() && it->is_modified)
            return true;
    }
    return false;
}

bool PulseLibrary::steps_missing(const QString &name) const
{
    const PulseRecord *rec = record(name);
    return rec && pulse_sync::needs_fetch(*rec);
}

bool PulseLibrary::has_missing_steps() const
{
    return !missing_and_not_refused().isEmpty();
}

QStringList PulseLibrary::missing_and_not_refused() const
{
    QStringList names = pulse_sync::missing_pulse_names(pulses_, order_);
    names.removeIf([this](const QString &n) { return refused_fetches_.contains(n); });
    return names;
}

QSet<QString> PulseLibrary::names_on_the_way(RecordId record) const
{
    QSet<QString> out;
    const QHash<QString, RecordId> sent = pulse_sync::names_in_flight(saves_in_flight_ + unconfirmed_saves_);
    for (auto it = sent.cbegin(); it != sent.cend(); ++it)
        if (record == 0 || it.value() != record)
            out.insert(it.key());
    return out;
}

bool PulseLibrary::save_on_its_way(RecordId record) const
{
    return record != 0 && std::any_of(saves_in_flight_.cbegin(), saves_in_flight_.cend(),
                                      [&](const pulse_sync::SaveInFlight &s) { return s.record == record; });
}

bool PulseLibrary::name_busy(const PulseRecord &record) const
{
    for (const QString &n : {record.instrument_name(), record.name})
        if (delete_on_its_way(n) || unsettled_names_.contains(n))
            return true;
    return false;
}

bool PulseLibrary::state_unknown(const QString &name) const
{
    const PulseRecord *rec = record(name);
    return rec && (awaiting_list(rec->id) || unsettled_names_.contains(rec->instrument_name()));
}

bool PulseLibrary::being_deleted(const QString &name) const
{
    const RecordId id = id_of(name);
    return id != 0 && (pending_delete_record_ == id || delete_sent_for(id));
}

bool PulseLibrary::awaiting_list(const QString &name) const
{
    return awaiting_list(id_of(name));
}

bool PulseLibrary::awaiting_list(RecordId record) const
{
    return record != 0 && std::any_of(unconfirmed_saves_.cbegin(), unconfirmed_saves_.cend(),
                                      [&](const pulse_sync::SaveInFlight &s) { return s.record == record; });
}

void PulseLibrary::mark_clean(PulseRecord &record)
{
    record.mark_clean();
    Q_EMIT record_settled(record.name);
}

// ---------------------------------------------------------------- fetching

void PulseLibrary::add_device_names(const QStringList &names)
{
    if (!names.isEmpty())
        names_known_ = true;
    // Names are kept as the instrument gives them, spaces included: it knows the pulse by no other.
    for (const QString &name : names) {
        if (name.isEmpty() || pulses_.contains(name))
            continue;
        pulses_.insert(name, PulseRecord::from_device_name(name));
        order_.append(name);
    }
    take_in_new_records();
}

void PulseLibrary::request_list()
{
    const RequestId id = send(RequestKind::PulseList, pulse_sync::list_command());
    if (id)
        lists_asked_.insert(id, changes_answered_);
}

void PulseLibrary::request_pulse(const QString &name)
{
    // Asked for by the user: a refusal is news again.
    refused_fetches_.remove(name);
    send_fetch(name);
}

void PulseLibrary::send_fetch(const QString &name)
{
    if (!can_send())
        return;
    fetching_ = name;
    const QString key = pulses_.contains(name) ? name : pulse_sync::find_by_old_name(pulses_, order_, name);
    AskedFetch asked{name, std::nullopt};
    if (!key.isEmpty())
        asked.record = pulses_.value(key);
    fetch_id_ = send(RequestKind::PulseGet, pulse_sync::get_command(name));
    asked_as_.insert(fetch_id_, asked);
    Q_EMIT state_changed();
}

void PulseLibrary::request_missing()
{
    if (!can_send())
        return;
    get_queue_ = missing_and_not_refused();
    // The pulse being fetched already has its request out; it is not asked for twice.
    if (fetching_)
        get_queue_.removeAll(*fetching_);
    Q_EMIT state_changed();
    load_next_missing();
}

void PulseLibrary::load_next_missing()
{
    if (fetching_)
        return;
    // A queued pulse may have arrived meanwhile (it was also fetched on selection); asking for it
    // again would only hold the library busy longer.
    while (!get_queue_.isEmpty()) {
        const auto it = pulses_.constFind(get_queue_.first());
        if (it != pulses_.constEnd() && pulse_sync::needs_fetch(*it))
            break;
        get_queue_.removeFirst();
    }
    if (get_queue_.isEmpty()) {
        Q_EMIT fetches_done();
        Q_EMIT state_changed();
        return;
    }
    send_fetch(get_queue_.takeFirst());
    // Not ready any more: the queue cannot be worked off now; it is rebuilt when ready again.
    if (!fetching_)
        get_queue_.clear();
    Q_EMIT state_changed();
}

void PulseLibrary::fetch_ended()
{
    fetching_.reset();
    fetch_id_ = 0;
    load_next_missing();
    Q_EMIT state_changed();
}

void PulseLibrary::on_timed_out(RequestId id, RequestKind kind)
{
    // A fetch with no answer in time is given up: the queue goes on. Its answer, if it comes
    // after all, is known to be late. A save or a delete waits for its answer until it is lost.
    if (kind == RequestKind::PulseGet && id == fetch_id_)
        fetch_ended();
}

void PulseLibrary::on_request_ended(RequestId id, RequestKind kind, RequestEndReason reason)
{
    switch (kind) {
    case RequestKind::PulseGet:
        asked_as_.remove(id);
        if (id == fetch_id_)
            fetch_ended();
        return;
    case RequestKind::PulseList:
        lists_asked_.remove(id);
        return;
    case RequestKind::PulseSave:
        if (reason == RequestEndReason::NotConnected) {
            // Never sent: nothing changed on the instrument; the record stays to be saved.
            const auto it = std::find_if(saves_in_flight_.begin(), saves_in_flight_.end(),
                                         [&](const pulse_sync::SaveInFlight &s) { return s.request_id == id; });
            if (it != saves_in_flight_.end()) {
                saves_in_flight_.erase(it);
                save_queue_.clear();
                Q_EMIT state_changed();
            }
            return;
        }
        return lose_save(id);
    case RequestKind::PulseDelete:
        return lose_delete(id);
    default:
        return;
    }
}

void PulseLibrary::lose_save(RequestId id)
{
    const auto it = std::find_if(saves_in_flight_.begin(), saves_in_flight_.end(),
                                 [&](const pulse_sync::SaveInFlight &s) { return s.request_id == id; });
    if (it == saves_in_flight_.end())
        return;
    // Whether the instrument did it is not known: its names stay reserved, and the record is not
    // saved again (nor renamed under a name the instrument may no longer hold) until a name list
    // shows what the instrument holds.
    const pulse_sync::SaveInFlight lost = *it;
    saves_in_flight_.erase(it);
    unconfirmed_saves_.append(lost);
    const RecordId rec = lost.record;
    if (find(rec))
        Q_EMIT record_marked(name_of(rec));
    if (!save_queue_.isEmpty() && save_queue_.first() == rec && !save_on_its_way(rec)) {
        save_queue_.removeFirst();
        save_next_in_queue();
    }
    if (!pending_delete_name_ && pending_delete_record_ == rec && !save_on_its_way(rec))
        pending_delete_record_ = 0;
    request_list();
    Q_EMIT state_changed();
}

void PulseLibrary::lose_delete(RequestId id)
{
    const auto it = delete_requests_.constFind(id);
    if (it == delete_requests_.constEnd())
        return;
    const QString sent = it.value();
    delete_requests_.erase(it);
    // The pulse may be gone or not: the next name list tells. Until then the record is kept as
    // it is, free to be deleted again; nothing is saved under its name before the list.
    unsettled_names_.insert(sent, deletes_sent_.take(sent));
    if (pending_delete_name_ == sent) {
        pending_delete_name_.reset();
        pending_delete_record_ = 0;
    }
    request_list();
    Q_EMIT state_changed();
}

void PulseLibrary::forget_saves()
{
    // Saves still on their way will never be acknowledged (their records stay marked until saved
    // again) and the rest of a "Save All" is not sent. Whether the instrument did them is not
    // known: their names stay reserved, and their records are not saved again, until a name list
    // shows what the instrument holds.
    unconfirmed_saves_.append(saves_in_flight_);
    saves_in_flight_.clear();
    delete_requests_.clear();
    lists_asked_.clear();
    save_queue_.clear();
    save_again_.clear();
    names_known_ = false;
    // A delete waiting for one of those answers is not sent; the pulse stays.
    if (!pending_delete_name_)
        pending_delete_record_ = 0;
    deletes_sent_.clear();
    unsettled_names_.clear();
}

void PulseLibrary::on_unasked(const DeviceMessage &payload)
{
    // A copy only fills a record still waiting for its steps: there is nothing here it could be
    // older than.
    const pulse_sync::Reply reply = pulse_sync::classify_reply(payload);
    if (reply.kind == pulse_sync::ReplyKind::NameList)
        on_name_list(reply.names);
    else if (reply.kind == pulse_sync::ReplyKind::Pulse)
        on_pulse(0, *reply.name, reply.steps, true);
    else if (reply.kind == pulse_sync::ReplyKind::Saved)
        on_saved(0, *reply.name);
}

void PulseLibrary::on_answered(RequestId id, RequestKind kind, const DeviceMessage &payload, bool late)
{
    handle_reply(id, kind, payload, late);
}

void PulseLibrary::handle_reply(RequestId id, RequestKind kind, const DeviceMessage &payload, bool late)
{
    const pulse_sync::Reply reply = pulse_sync::classify_reply(payload);
    if (reply.kind == pulse_sync::ReplyKind::Error) {
        if (kind == RequestKind::PulseGet) {
            // A pulse the instrument will not give is told of once, and not asked for again
            // until the user asks (each screen report would otherwise bring the same message).
            const QString asked = asked_as_.take(id).name;
            const bool told = !asked.isEmpty() && refused_fetches_.contains(asked);
            if (!asked.isEmpty())
                refused_fetches_.insert(asked);
            if (!told)
                Q_EMIT error_received(reply.error);
            if (id == fetch_id_)
                fetch_ended();
        } else if (kind == RequestKind::PulseList) {
            Q_EMIT error_received(reply.error);
            lists_asked_.remove(id);
        } else if (kind == RequestKind::PulseSave) {
            Q_EMIT error_received(reply.error);
            // Refused: the instrument holds what it held; the record stays to be saved.
            const auto it = std::find_if(saves_in_flight_.begin(), saves_in_flight_.end(),
                                         [&](const pulse_sync::SaveInFlight &s) { return s.request_id == id; });
            if (it != saves_in_flight_.end()) {
                const RecordId rec = it->record;
                saves_in_flight_.erase(it);
                if (!save_queue_.isEmpty() && save_queue_.first() == rec && !save_on_its_way(rec)) {
                    save_queue_.removeFirst();
                    save_next_in_queue();
                }
                // The delete that waited for this save goes now, under the name the instrument
                // knows; a pulse that this refused save was to put there first is removed here.
                if (!pending_delete_name_ && pending_delete_record_ == rec && !save_on_its_way(rec)) {
                    const PulseRecord *refused = find(rec);
                    if (refused && refused->is_new && !refused->ever_saved_to_device)
                        remove_local(refused->name);
                    else
                        send_delete(rec);
                }
            }
        } else if (kind == RequestKind::PulseDelete) {
            Q_EMIT error_received(reply.error);
            const QString sent = delete_requests_.take(id);
            if (pending_delete_name_ == sent) {
                pending_delete_name_.reset();
                pending_delete_record_ = 0;
            }
            // Whether the instrument holds the name is told by the list; saves under it wait for it.
            unsettled_names_.insert(sent, deletes_sent_.take(sent));
            request_list();
        }
        Q_EMIT state_changed();
        return;
    }
    switch (kind) {
    case RequestKind::PulseList:
        if (reply.kind == pulse_sync::ReplyKind::NameList) {
            const int changes_then = lists_asked_.take(id);
            // A late list may be older than a save or delete answered since: it is asked again.
            if (late && changes_then != changes_answered_)
                request_list();
            else
                on_name_list(reply.names);
        }
        return;
    case RequestKind::PulseGet:
        if (reply.kind == pulse_sync::ReplyKind::Pulse)
            on_pulse(id, *reply.name, reply.steps, late);
        return;
    case RequestKind::PulseSave:
        if (reply.kind == pulse_sync::ReplyKind::Saved)
            on_saved(id, *reply.name);
        return;
    case RequestKind::PulseDelete:
        if (reply.kind == pulse_sync::ReplyKind::Deleted)
            on_delete_answered(id, reply);
        return;
    default:
        return;
    }
}

void PulseLibrary::on_delete_answered(RequestId id, const pulse_sync::Reply &reply)
{
    ++changes_answered_;
    QString sent = delete_requests_.take(id);
    if (sent.isEmpty() || (reply.name && *reply.name != sent)) {
        // Not the answer to the delete it is tied to: that delete's answer went astray, so whether
        // it was done is asked again.
        if (!sent.isEmpty())
            unsettled_names_.insert(sent, deletes_sent_.take(sent));
        if (pending_delete_name_ == sent) {
            pending_delete_name_.reset();
            pending_delete_record_ = 0;
        }
        request_list();
        // The answer names the pulse it deleted: when that is a later delete sent from here, it is
        // that one's answer (its own request, still open, then answers nothing more here).
        sent = reply.name && deletes_sent_.contains(*reply.name) ? *reply.name : QString();
        if (sent.isEmpty()) {
            Q_EMIT state_changed();
            return;
        }
        delete_requests_.removeIf([&](const auto &request) { return request.value() == sent; });
    }
    // The record the delete was sent for goes, whatever its name here now; a record that took
    // its place meanwhile (an import under the same name) is another pulse and stays.
    const RecordId record = deletes_sent_.take(sent);
    if (find(record))
        remove_local(name_of(record));
    if (pending_delete_name_ == sent) {
        pending_delete_name_.reset();
        pending_delete_record_ = 0;
    }
    // What waited for the name to be free goes now.
    resume_saves();
    Q_EMIT state_changed();
}

void PulseLibrary::on_saved(RequestId id, const QString &reply_name)
{
    // The answer names the pulse saved. One naming another pulse was not this save's answer (the
    // instrument said something nobody asked for): the save waits for an answer naming it, which
    // then comes unasked (id 0) and is matched among such saves only.
    qsizetype at = -1;
    for (qsizetype i = 0; i < saves_in_flight_.size() && at < 0; ++i) {
        const pulse_sync::SaveInFlight &s = saves_in_flight_[i];
        if (s.request_id == id && (id != 0 || pulse_sync::match_saved_reply({s}, reply_name) == 0))
            at = i;
    }
    if (at < 0) {
        Q_EMIT state_changed();
        return;
    }
    if (pulse_sync::match_saved_reply({saves_in_flight_[at]}, reply_name) < 0) {
        saves_in_flight_[at].request_id = 0;
        Q_EMIT state_changed();
        return;
    }
    ++changes_answered_;
    const pulse_sync::SaveInFlight acknowledged = saves_in_flight_.takeAt(at);
    const RecordId id_saved = acknowledged.record;
    if (PulseRecord *rec = find(id_saved)) {
        // An edit or rename made while the save was on its way stays to be saved.
        if (pulse_sync::settle_saved(*rec, acknowledged.sent, saves_in_flight_.mid(at)))
            mark_clean(*rec);
        Q_EMIT record_marked(rec->name);
    }
    // The queue moves on once the head's latest save is acknowledged.
    const bool head_done = !save_queue_.isEmpty() && save_queue_.first() == id_saved &&
                           std::none_of(saves_in_flight_.cbegin(), saves_in_flight_.cend(),
                                        [&](const pulse_sync::SaveInFlight &s) { return s.record == id_saved; });
    if (head_done)
        save_queue_.removeFirst();
    if (!save_on_its_way(id_saved) && save_again_.contains(id_saved))
        resume_saves();
    else if (head_done)
        save_next_in_queue();
    // A delete asked for while this save was on its way names the pulse as the instrument now
    // knows it.
    if (!pending_delete_name_ && id_saved != 0 && pending_delete_record_ == id_saved && !save_on_its_way(id_saved))
        send_delete(id_saved);
    Q_EMIT state_changed();
}

void PulseLibrary::on_name_list(const QStringList &names)
{
    // A delete on its way, or one whose answer went astray, is shown done by a list that no longer
    // names the pulse: its record goes (an answer that still comes finds nothing to remove).
    const auto settle_delete = [&](const QString &sent, RecordId record) {
        if (!names.contains(sent) && find(record))
            remove_local(name_of(record));
    };
    for (auto it = deletes_sent_.cbegin(); it != deletes_sent_.cend(); ++it)
        settle_delete(it.key(), it.value());
    for (auto it = unsettled_names_.cbegin(); it != unsettled_names_.cend(); ++it)
        settle_delete(it.key(), it.value());
    // The list works on names: the records' names as they are now.
    QSet<QString> unconfirmed;
    for (const pulse_sync::SaveInFlight &s : std::as_const(unconfirmed_saves_))
        if (const PulseRecord *rec = find(s.record))
            unconfirmed.insert(rec->name);
    QHash<QString, QString> sent_as;
    const QHash<QString, RecordId> in_flight = pulse_sync::names_in_flight(saves_in_flight_ + unconfirmed_saves_);
    for (auto it = in_flight.cbegin(); it != in_flight.cend(); ++it)
        sent_as.insert(it.key(), name_of(it.value()));
    const QList<pulse_sync::MovedAside> moved =
        pulse_sync::apply_name_list(pulses_, order_, names, sent_as, unconfirmed);
    take_in_new_records();
    unconfirmed_saves_.clear();
    unsettled_names_.clear();
    names_known_ = true;
    for (const pulse_sync::MovedAside &m : moved)
        Q_EMIT record_renamed(m.from, m.to);
    Q_EMIT names_replaced();
    request_missing();
    // Saves asked for before the list go now, under the names the list left the records.
    resume_saves();
    Q_EMIT state_changed();
    // Told last: the question may let further replies in before it is answered.
    if (!moved.isEmpty())
        Q_EMIT records_moved_aside(moved);
}

void PulseLibrary::on_pulse(RequestId id, const QString &n, const DeviceMessage &steps, bool late)
{
    std::optional<AskedFetch> asked;
    if (const auto it = asked_as_.constFind(id); id != 0 && it != asked_as_.constEnd()) {
        asked = *it;
        asked_as_.erase(it);
    }
    // A copy of another pulse than the one asked: the answer to that request went astray, and the
    // copy answers the oldest later fetch of the pulse it names, if one is out (the instrument
    // answers in order). Whether it is late is that fetch's own state.
    if (id != 0 && (!asked || asked->name != n)) {
        RequestId later = 0;
        for (auto it = asked_as_.cbegin(); it != asked_as_.cend(); ++it)
            if (it->name == n && (later == 0 || it.key() < later))
                later = it.key();
        if (later != 0) {
            // The fetch the copy was tied to is over: its answer will not come any more.
            if (id == fetch_id_) {
                fetching_.reset();
                fetch_id_ = 0;
            }
            id = later;
            asked = asked_as_.take(later);
            late = id != fetch_id_;
        }
    }
    const bool current = id != 0 && id == fetch_id_;
    if (current) {
        fetching_.reset();
        fetch_id_ = 0;
    }
    QString key = pulses_.contains(n) ? n : pulse_sync::find_by_old_name(pulses_, order_, n);
    // A copy of another pulse than the one asked for answers nothing here (an unasked one, id 0,
    // may only fill a record waiting for its steps).
    if (id != 0 && (!asked || asked->name != n))
        key.clear();
    // An answer replaces a record that has its steps only when it answers the fetch on its way
    // and the record has not changed since that was sent (an import made meanwhile is not undone
    // by it). A late answer may be older than what the user has done or saved since; it only
    // fills a record still waiting for its steps.
    if (!key.isEmpty() && !pulse_sync::needs_fetch(pulses_.value(key)) &&
        (late || !current || !asked->record || !(pulses_.value(key) == *asked->record)))
        key.clear();
    if (!key.isEmpty() && key != n) {
        const QString renamed = key;
        pulse_sync::undo_local_rename(pulses_, order_, renamed, n);
        Q_EMIT record_renamed(renamed, n);
        key = n;
    }
    if (!key.isEmpty()) {
        PulseRecord &rec = pulses_[key];
        take_received_steps(rec, steps);
        const bool saving = save_on_its_way(rec.id);
        mark_clean(rec);
        // Answers carry no more than a name: with a save of this pulse still on its way the copy
        // may be older than that save, so it is not shown as what the instrument holds.
        if (saving)
            rec.is_modified = true;
        Q_EMIT record_marked(key);
        Q_EMIT record_loaded(key);
        Q_EMIT list_changed();
        // The fetch on its way for the same pulse has nothing left to bring.
        if (fetching_ == key) {
            fetching_.reset();
            fetch_id_ = 0;
        }
    }
    load_next_missing();
    Q_EMIT state_changed();
}
