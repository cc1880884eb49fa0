/*
 * Opens the job database beside the set path, imports an old set file into it, and keeps the
 * window's set, entry_ids_ and entry_revisions_ in step with the current job. An id of 0 marks an
 * entry not yet written: reload puts such entries behind the stored ones, and save_unsaved writes
 * them, following a newer current job if this one was finished elsewhere. persist writes the job
 * fields and stops the delayed-save timer, and reload, finish_job and show_history call it first
 * so typed fields are neither lost nor read back over. Because load calls reload, job_save_timer_
 * must exist before load runs.
 */
#include "report/report_window.h"

#include <QDir>
#include <QMessageBox>
#include <QTimer>

#include "report/history_window.h"
#include "widgets/user_prompts.h"

// The report's job in the job database: opening it, reading it back, keeping each change,
// finishing the job and the history of finished ones. The window itself is in report_window.cpp.

void ReportWindow::load(const QString &path)
{
    // All problems found while opening are collected here and shown together in one warning; a
    // failed import changes the title to "Test Set Damaged".
    QStringList messages;
    QString title = tr("Job Database");
    const QString database_path = database_path_beside(path);
    JobDatabase::Opening opening;
    // The result may be null; every later step checks database_, so without a database the set
    // lives only in this window.
    database_ = JobDatabase::open(database_path, opening);
    switch (opening.status) {
    case JobDatabase::OpenStatus::Opened:
        break;
    case JobDatabase::OpenStatus::SetAside:
        load_problem_ = opening.problem;
        messages
            << tr("The job database could not be read (%1), so a new one was started. The old file was kept as %2.")
                   .arg(opening.problem, QDir::toNativeSeparators(opening.set_aside_path));
        break;
    case JobDatabase::OpenStatus::NewerSchema:
        load_problem_ = opening.problem;
        messages << tr("The job database was written by a newer version of this program, so this version leaves it "
                       "as it is: %1")
                            .arg(QDir::toNativeSeparators(database_path)) +
                        QStringLiteral("\n\n") + tr("Injectors added in this window cannot be saved.");
        break;
    case JobDatabase::OpenStatus::Failed:
        load_problem_ = opening.problem;
        messages << tr("The job database could not be opened (%1): %2")
                            .arg(opening.problem, QDir::toNativeSeparators(database_path)) +
                        QStringLiteral("\n\n") + tr("Injectors added in this window cannot be saved.");
        break;
    }
    if (database_) {
        // The bench name comes from the job server settings when the source supplies them,
        // otherwise the default name is used.
        database_->set_bench(source_.job_server ? source_.job_server().bench : job_server::default_bench_name());
        // load_problem_ keeps only the last problem set in this function, so a failed import
        // replaces a problem from opening, and a failed current_job replaces both.
        const JobDatabase::Import import = database_->import_set_file_once(path);
        if (import.problem) {
            title = tr("Test Set Damaged");
            load_problem_ = import.problem;
            const QString where =
                import.set_aside_path.isEmpty()
                    ? tr("The file was left where it is: %1").arg(QDir::toNativeSeparators(path))
                    : tr("The file was kept as %1.").arg(QDir::toNativeSeparators(import.set_aside_path));
            messages
                << tr("The saved test set could not be read (%1), so a new set was started.").arg(*import.problem) +
                       QStringLiteral("\n\n") + where;
        }
        QString error;
        if (const auto job = database_->current_job(error)) {
            job_id_ = *job;
            // A failed read here only adds a message; load_problem_ is left as it was.
            if (!reload(error))
                messages << tr("The current job could not be read from the job database: %1").arg(error);
        } else {
            load_problem_ = error;
            messages << tr("The current job could not be read from the job database: %1").arg(error);
        }
    }
    // With nothing to report no dialog is shown.
    if (messages.isEmpty())
        return;
    // The window shows first; the message then says what happened.
    QTimer::singleShot(
        0, this, [this, title, text = messages.join(QStringLiteral("\n\n"))] { prompts().warning(this, title, text); });
}

bool ReportWindow::reload(QString &error)
{
    // Returns false without filling `error` when there is no database or no job yet.
    if (!database_ || !job_id_)
        return false;
    // Job fields typed in the last moment are written first, or the read would take them back.
    if (job_save_timer_->isActive())
        persist();
    // Entries the database holds are handed to the read so that unchanged ones are not read
    // again; those not written yet stay at the end.
    StoredJob known;
    std::vector<InjectorEntry> unsaved;
    // Example: entries A (id 5), B (id 0), C (id 7) give known = A, C and unsaved = B; after the
    // read the set is the stored entries followed by B, so an unsaved entry always moves to the
    // end.
    for (std::size_t i = 0; i < set_.entries.size(); ++i) {
        if (entry_ids_[i]) {
            known.set.entries.push_back(std::move(set_.entries[i]));
            known.entry_ids.push_back(entry_ids_[i]);
            known.entry_revisions.push_back(entry_revisions_[i]);
        } else {
            unsaved.push_back(std::move(set_.entries[i]));
        }
    }
    std::optional<StoredJob> job = database_->load_job(job_id_, error, &known);
    if (job) {
        set_ = std::move(job->set);
        entry_ids_ = std::move(job->entry_ids);
        entry_revisions_ = std::move(job->entry_revisions);
    } else {
        // On a failed read only the entries go back to what was handed over as known; the job
        // fields and tolerance in set_ stay as they were.
        set_.entries = std::move(known.set.entries);
        entry_ids_ = std::move(known.entry_ids);
        entry_revisions_ = std::move(known.entry_revisions);
    }
    // Id and revision 0 keep these entries marked as not written, so save_unsaved and
    // unsaved_count still find them.
    for (InjectorEntry &entry : unsaved) {
        set_.entries.push_back(std::move(entry));
        entry_ids_.push_back(0);
        entry_revisions_.push_back(0);
    }
    return bool(job);
}

void ReportWindow::reload()
{
    QString error;
    if (!reload(error) && database_)
        prompts().critical(this, tr("Error"),
                           tr("The current job could not be read from the job database: %1").arg(error));
}

bool ReportWindow::save_unsaved()
{
    QString error;
    if (!database_)
        error = tr("the job database could not be opened");
    // At most two rounds: the second runs only after the current job turned out to be a different
    // one. Without a database the loop is skipped and the preset error is reported.
    for (int attempt = 0; database_ && attempt < 2; ++attempt) {
        error.clear();
        // Stops at the first failure; entries written before it keep their new ids, so the next
        // round or the next change writes only the rest.
        for (std::size_t i = 0; i < set_.entries.size() && error.isEmpty(); ++i) {
            if (entry_ids_[i])
                continue;
            qint64 id = 0;
            if (const auto failed = database_->add_entry(job_id_, set_.entries[i], &id)) {
                error = *failed;
            } else {
                entry_ids_[i] = id;
                // A newly added entry starts at revision 1.
                entry_revisions_[i] = 1;
            }
        }
        if (error.isEmpty())
            return true;
        // Another program may have finished the job: the entries go to the job that followed it.
        QString ignored;
        const auto current = database_->current_job(ignored);
        // No current job, or still the same one, means a retry would fail the same way.
        if (!current || *current == job_id_)
            break;
        job_id_ = *current;
        // The reload puts the still unsaved entries behind the new job's entries before the second
        // round writes them there.
        reload(ignored);
    }
    tell_unsaved(error);
    return false;
}

void ReportWindow::tell_unsaved(const QString &error)
{
    // The second sentence depends on database_: only with a database does the next change try
    // again.
    prompts().critical(
        this, tr("Not Saved"),
        tr("The injector could not be saved in the job database: %1").arg(error) + QStringLiteral("\n\n") +
            (database_ ? tr("It stays in this window, marked as not saved, and is saved with the next "
                            "change.")
                       : tr("It stays in this window, marked as not saved, until the window is closed.")));
}

void ReportWindow::persist()
{
    // The fields are taken into set_.job first, and the timer is stopped because this write covers
    // what it would have saved.
    take_job_fields();
    job_save_timer_->stop();
    // Without a database or job the fields stay only in set_.
    if (!database_ || !job_id_)
        return;
    if (const auto error = database_->update_job(job_id_, set_.job, set_.tolerance_percent)) {
        // A delayed save that keeps failing is told once, not after every pause in typing.
        if (*error != shown_save_error_)
            prompts().critical(this, tr("Error"), tr("The job could not be saved: %1").arg(*error));
        shown_save_error_ = *error;
        return;
    }
    // Cleared on success, so the same error is shown again if it comes back later.
    shown_save_error_.clear();
}

void ReportWindow::finish_job()
{
    // Saved first, so the finished job holds the latest fields.
    persist();
    // A job is finished only with everything it shows.
    if (set_.entries.empty() || !database_ || (unsaved_count() > 0 && !save_unsaved()))
        return;
    if (prompts().question(this, tr("Finish Job"),
                           tr("Finish this job? Its %n injector(s) are kept in the job history, where the job can be "
                              "opened, printed and exported again. An empty job starts.",
                              nullptr, int(set_.entries.size()))) != QMessageBox::Yes)
        return;
    qint64 next = 0;
    // On failure the window reads the job again and redraws, showing what the database really
    // holds.
    if (const auto error = database_->finish_job(job_id_, next)) {
        prompts().critical(this, tr("Error"), tr("The job could not be finished: %1").arg(*error));
        reload();
        refresh();
        return;
    }
    if (source_.job_finished)
        source_.job_finished();
    job_id_ = next;
    // The set is emptied before reload; otherwise reload would carry unsaved entries of the
    // finished job into the next one.
    set_ = TestSet{};
    entry_ids_.clear();
    entry_revisions_.clear();
    reload();
    // The fields show the new job; nothing typed is carried over but the workshop.
    refresh();
}

void ReportWindow::show_history()
{
    // Saved first, so the history reads the current job's latest fields.
    persist();
    if (!history_window_) {
        // Created only when none is open: WA_DeleteOnClose deletes it on close and the QPointer
        // then turns null, so the next call builds a new one; an open one is only searched again.
        history_window_ = new HistoryWindow(
            database_path_beside(set_path_), [this] { return language(); }, this);
        history_window_->setAttribute(Qt::WA_DeleteOnClose);
        // Connecting waits for the server: only a server the sender reached is asked.
        const JobServerSettings server = source_.job_server ? source_.job_server() : JobServerSettings{};
        // The server counts as unreachable when the source gives no reachability callback.
        history_window_->show_server(server, source_.job_server_reachable && source_.job_server_reachable());
    } else {
        history_window_->search();
    }
    history_window_->show();
    history_window_->raise();
    history_window_->activateWindow();
}

HistoryWindow *ReportWindow::history_window() const
{
    return history_window_;
}
