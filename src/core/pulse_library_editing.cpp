// The pulse library's editing, saving and file operations: what the user does to records, apart
// from the fetching and the answers in pulse_library.cpp.

#include "core/pulse_library.h"

#include <algorithm>

// ---------------------------------------------------------------- editing

std::optional<QString> PulseLibrary::add_pulse()
{
    if (busy() || full())
        return std::nullopt;
    const std::optional<QString> name = next_available_pulse_name(pulses_, names_on_the_way());
    if (!name)
        return std::nullopt;
    pulses_.insert(*name, PulseRecord::added_in_window(*name));
    order_.append(*name);
    take_in_new_records();
    return name;
}

void PulseLibrary::delete_pulse(const QString &name)
{
    const PulseRecord *rec = record(name);
    if (!rec)
        return;
    // A pulse never saved is this program's alone, unless its first save is on its way: then the
    // instrument is about to hold it, and the delete follows that save's answer.
    if (rec->is_new && !rec->ever_saved_to_device && !save_on_its_way(rec->id) && !awaiting_list(rec->id)) {
        remove_local(name);
        return;
    }
    // Under which name the instrument holds it is not known until a name list says.
    if (state_unknown(name))
        return;
    const RecordId id = rec->id;
    pending_delete_name_.reset();
    pending_delete_record_ = id;
    save_again_.remove(id);
    // A pulse with a delete pending leaves the save queue, or "Save All" would create it again
    // (the head's save is on its way already).
    for (qsizetype i = save_queue_.size() - 1; i >= 0; --i)
        if (save_queue_[i] == id && !(i == 0 && save_on_its_way(id)))
            save_queue_.removeAt(i);
    // With a save of it on its way, the name the instrument will know it by is the one that save
    // gives it: the delete waits for the answer.
    if (!save_on_its_way(id))
        send_delete(id);
    Q_EMIT state_changed();
}

void PulseLibrary::send_delete(RecordId record)
{
    const PulseRecord *rec = find(record);
    if (!rec) {
        pending_delete_record_ = 0;
        return;
    }
    // The instrument knows a locally renamed pulse only under its previous name.
    pending_delete_name_ = rec->instrument_name();
    pending_delete_record_ = record;
    deletes_sent_.insert(*pending_delete_name_, record);
    const QString sent = *pending_delete_name_;
    delete_requests_.insert(send(RequestKind::PulseDelete, pulse_sync::delete_command(sent)), sent);
}

void PulseLibrary::remove_local(QString name)
{
    if (!pulses_.contains(name))
        return;
    const RecordId id = pulses_.value(name).id;
    const qsizetype pos = order_.indexOf(name);
    pulses_.remove(name);
    order_.removeAll(name);
    save_again_.remove(id);
    // Saves of it still on their way settle nothing when answered: the name may come back as
    // another record (the instrument's, in a later name list). Its place at the head of the queue
    // stays until its save there is answered.
    std::replace(save_queue_.begin(), save_queue_.end(), id, RecordId{0});
    for (pulse_sync::SaveInFlight &s : saves_in_flight_)
        if (s.record == id)
            s.record = 0;
    for (pulse_sync::SaveInFlight &s : unconfirmed_saves_)
        if (s.record == id)
            s.record = 0;
    if (pending_delete_record_ == id)
        pending_delete_record_ = 0;
    Q_EMIT record_removed(name, pos);
}

PulseLibrary::RenameResult PulseLibrary::rename(const QString &current, const QString &requested)
{
    const QString text = requested.trimmed();
    if (text.isEmpty())
        return RenameResult::Empty;
    if (text.size() > kMaxPulseNameLength)
        return RenameResult::TooLong;
    if (!has_only_name_characters(text))
        return RenameResult::BadCharacters;
    if (text == current)
        return RenameResult::Unchanged;
    // Its own name on the instrument is free for it; another pulse's is not.
    if (pulse_name_taken(pulses_, text, names_on_the_way(id_of(current))) && text != pulses_.value(current).old_name)
        return RenameResult::Taken;
    // The record keeps its id: what is queued or on its way for it needs no following.
    PulseRecord rec = pulses_.take(current);
    rec.rename(text);
    pulses_.insert(text, rec);
    const qsizetype pos = order_.indexOf(current);
    if (pos >= 0)
        order_[pos] = text;
    return RenameResult::Renamed;
}

bool PulseLibrary::take_shown_steps(const QString &name, const QList<EditorStep> &shown)
{
    const auto it = pulses_.find(name);
    // Steps shown unchanged keep the record's own (possibly finer) values. A pulse kept whole
    // is shown read-only: what the editors show of it is not all of it.
    if (it == pulses_.end() || it->kept_whole() || !merge_shown_steps(it->steps, shown))
        return false;
    it->mark_edited();
    return true;
}

bool PulseLibrary::add_step(const QString &name)
{
    const auto it = pulses_.find(name);
    if (it == pulses_.end() || it->kept_whole() || it->steps.size() >= kMaxSteps)
        return false;
    it->steps.append(default_step(static_cast<int>(it->steps.size())));
    it->mark_edited();
    return true;
}

bool PulseLibrary::delete_step(const QString &name, int index)
{
    const auto it = pulses_.find(name);
    if (it == pulses_.end() || it->kept_whole() || index < 0 || index >= it->steps.size())
        return false;
    it->steps.removeAt(index);
    it->mark_edited();
    return true;
}

bool PulseLibrary::move_step(const QString &name, int from, int to)
{
    const auto it = pulses_.find(name);
    if (it == pulses_.end() || it->kept_whole() || !swap_steps(it->steps, from, to))
        return false;
    it->mark_edited();
    return true;
}

// ---------------------------------------------------------------- saving and files

void PulseLibrary::save(const QString &name)
{
    if (busy() || !can_send())
        return;
    const PulseRecord *rec = record(name);
    if (!rec || !pulse_can_be_saved(*rec))
        return;
    // One operation on a pulse at a time: with a save of it unsettled, or a delete of its name on
    // its way, this one waits for it.
    if (save_on_its_way(rec->id) || awaiting_list(rec->id) || name_busy(*rec)) {
        save_again_.insert(rec->id);
        Q_EMIT state_changed();
        return;
    }
    save_queue_ = {rec->id};
    if (!names_known_)
        return request_list();
    save_next_in_queue();
}

void PulseLibrary::queue_saves_again()
{
    for (const QString &n : std::as_const(order_)) {
        const PulseRecord &rec = pulses_[n];
        if (!save_again_.contains(rec.id) || save_on_its_way(rec.id) || awaiting_list(rec.id) || name_busy(rec))
            continue;
        save_again_.remove(rec.id);
        if (rec.is_modified && !save_queue_.contains(rec.id))
            save_queue_.append(rec.id);
    }
}

void PulseLibrary::resume_saves()
{
    queue_saves_again();
    if (!save_queue_.isEmpty() && !save_on_its_way(save_queue_.first()) && can_send())
        save_next_in_queue();
}

void PulseLibrary::save_all()
{
    if (busy() || !can_send())
        return;
    save_queue_.clear();
    for (const QString &n : std::as_const(order_)) {
        const auto it = pulses_.constFind(n);
        if (it == pulses_.constEnd() || !it->is_modified || !pulse_can_be_saved(*it))
            continue;
        if (save_on_its_way(it->id) || awaiting_list(it->id) || name_busy(*it))
            save_again_.insert(it->id);
        else
            save_queue_.append(it->id);
    }
    if (!names_known_)
        return request_list();
    save_next_in_queue();
}

void PulseLibrary::save_next_in_queue()
{
    // By the time a record comes up in the queue it may be gone, or be waiting for its steps (a
    // name list brought it back as the instrument's pulse): only a record with steps to save is
    // sent. One whose name a delete is busy with waits for that delete.
    if (!names_known_)
        return;
    const auto worth_saving = [this](RecordId id) {
        const PulseRecord *rec = find(id);
        if (rec && name_busy(*rec) && !delete_sent_for(id)) {
            save_again_.insert(id);
            return false;
        }
        return rec && !pulse_sync::needs_fetch(*rec) && pulse_can_be_saved(*rec) && id != pending_delete_record_ &&
               !awaiting_list(id) && !delete_sent_for(id);
    };
    while (!save_queue_.isEmpty() && !worth_saving(save_queue_.first()))
        save_queue_.removeFirst();
    if (save_queue_.isEmpty()) {
        Q_EMIT state_changed();
        return;
    }
    const RecordId head = save_queue_.first();
    const DeviceMessage command = pulse_sync::save_command(*find(head));
    const RequestId id = send(RequestKind::PulseSave, command);
    saves_in_flight_.append({head, command["pulse"], id});
}

void PulseLibrary::reload(const QString &name)
{
    if (busy() || !can_send())
        return;
    const PulseRecord *rec = record(name);
    if (rec && (rec->loaded_from_device || rec->ever_saved_to_device))
        request_pulse(rec->instrument_name());
}

bool PulseLibrary::has_name_conflict(const QList<pulse_files::ImportEntry> &entries) const
{
    return pulse_files::has_name_conflict(pulses_, entries);
}

QStringList PulseLibrary::conflicting_names(const QList<pulse_files::ImportEntry> &entries) const
{
    return pulse_files::conflicting_names(pulses_, entries);
}

QList<pulse_files::LeftOut> PulseLibrary::import_entries(const QList<pulse_files::ImportEntry> &entries,
                                                         pulse_files::ConflictStrategy strategy)
{
    QList<pulse_files::LeftOut> left_out;
    pulse_files::merge_into(pulses_, order_, entries, strategy, names_on_the_way(), &left_out);
    // A record replaced by the file's is another pulse: it gets an id of its own, and what was on
    // its way for the one it replaced (a delete, a save) settles only that one.
    take_in_new_records();
    return left_out;
}
