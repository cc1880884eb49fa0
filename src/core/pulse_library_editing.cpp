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
    return name;
}

void PulseLibrary::delete_pulse(const QString &name)
{
    const PulseRecord *rec = record(name);
    if (!rec)
        return;
    if (rec->is_new && !rec->ever_saved_to_device) {
        remove_local(name);
        return;
    }
    pending_delete_name_.reset();
    pending_delete_record_ = name;
    // A pulse with a delete pending leaves the save queue, or "Save All" would create it again
    // (the head's save is on its way already).
    for (qsizetype i = save_queue_.size() - 1; i >= 0; --i)
        if (save_queue_[i] == name && !(i == 0 && save_on_its_way(name)))
            save_queue_.removeAt(i);
    // With a save of it on its way, the name the instrument will know it by is the one that save
    // gives it: the delete waits for the answer.
    if (!save_on_its_way(name))
        send_delete(name);
    Q_EMIT state_changed();
}

void PulseLibrary::send_delete(const QString &record)
{
    const PulseRecord *rec = this->record(record);
    if (!rec) {
        pending_delete_record_.clear();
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
    const qsizetype pos = order_.indexOf(name);
    pulses_.remove(name);
    order_.removeAll(name);
    save_queue_.removeAll(name);
    save_again_.remove(name);
    // Saves of it still on their way settle nothing when answered: the name may come back as
    // another record (the instrument's, in a later name list).
    pulse_sync::rename_in_saves(save_queue_, saves_in_flight_, name, QString());
    QStringList none;
    pulse_sync::rename_in_saves(none, unconfirmed_saves_, name, QString());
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
    if (pulse_name_taken(pulses_, text, names_on_the_way(current)) && text != pulses_.value(current).old_name)
        return RenameResult::Taken;
    PulseRecord rec = pulses_.take(current);
    rec.rename(text);
    pulses_.insert(text, rec);
    follow_rename(current, text);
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
    // One operation on a pulse at a time: with a save of it unsettled, this one waits for it.
    if (save_on_its_way(name) || awaiting_list(name)) {
        save_again_.insert(name);
        Q_EMIT state_changed();
        return;
    }
    save_queue_ = {name};
    if (!names_known_)
        return request_list();
    save_next_in_queue();
}

void PulseLibrary::queue_saves_again()
{
    for (const QString &n : std::as_const(order_)) {
        if (!save_again_.contains(n) || save_on_its_way(n) || awaiting_list(n))
            continue;
        save_again_.remove(n);
        const auto it = pulses_.constFind(n);
        if (it != pulses_.constEnd() && it->is_modified && !save_queue_.contains(n))
            save_queue_.append(n);
    }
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
        if (save_on_its_way(n) || awaiting_list(n))
            save_again_.insert(n);
        else
            save_queue_.append(n);
    }
    if (!names_known_)
        return request_list();
    save_next_in_queue();
}

void PulseLibrary::save_next_in_queue()
{
    // The queue holds names. By the time a name comes up its record may be gone, or the name may
    // belong to another record (a name list brings the instrument's pulse of a name deleted here,
    // its steps not fetched yet): only a record with steps to save is sent.
    if (!names_known_)
        return;
    const auto worth_saving = [this](const QString &name) {
        const auto it = pulses_.constFind(name);
        return it != pulses_.constEnd() && !pulse_sync::needs_fetch(*it) && pulse_can_be_saved(*it) &&
               name != pending_delete_record_ && !awaiting_list(name) &&
               std::find(deletes_sent_.cbegin(), deletes_sent_.cend(), name) == deletes_sent_.cend();
    };
    while (!save_queue_.isEmpty() && !worth_saving(save_queue_.first()))
        save_queue_.removeFirst();
    if (save_queue_.isEmpty()) {
        Q_EMIT state_changed();
        return;
    }
    const QString head = save_queue_.first();
    const DeviceMessage command = pulse_sync::save_command(pulses_.value(head));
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
    return left_out;
}
