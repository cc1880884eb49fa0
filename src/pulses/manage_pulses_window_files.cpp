// The pulse library window's import, export, renaming and closing flows: what the user is asked
// and told around a file, a new name or a close, apart from the window's layout and editing.

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>

#include "core/outside_text.h"
#include "core/pulse_files.h"
#include "core/pulse_library.h"
#include "pulses/manage_pulses_window.h"
#include "pulses/pulse_notices.h"
#include "widgets/file_folders.h"
#include "widgets/user_prompts.h"

namespace {
// Marked for translation under the window's context and passed through tr() where each file dialog
// opens, so the filter text follows the current language.
const char *kFileFilter = QT_TRANSLATE_NOOP("ManagePulsesWindow", "JSON Files (*.json)");

// Puts each line on its own row after a newline and a bullet, so the result can follow a heading
// directly: {"A", "B"} gives "\n• A\n• B", and an empty list gives an empty string.
QString bulleted(const QStringList &lines)
{
    QString out;
    for (const QString &line : lines)
        out += QStringLiteral("\n• ") + line;
    return out;
}
} // namespace

// ---------------------------------------------------------------- export

void ManagePulsesWindow::export_pulses()
{
    // While steps are being fetched, PulseButtons disables every control, so this return is only a
    // guard.
    if (is_device_load_busy())
        return;
    // Typed edits are stored in the record first, so both the modified check and the exported
    // steps include them.
    persist_current_editor_changes(true);
    const bool connected = is_device_connected();
    // When connected, every pulse must be saved first, so the file matches what the instrument
    // holds. When offline, records are exported as they stand.
    if (connected && library_->any_modified()) {
        prompts().warning(this, tr("Unsaved"), tr("Please save all pulse signals before export."));
        return;
    }
    // An empty path means the dialog was cancelled.
    const QString chosen =
        prompts().save_file(this, tr("Export Pulses"), file_folders::start_folder(), tr(kFileFilter), nullptr);
    if (chosen.isEmpty())
        return;
    // Without ".json" the import dialog would not show the file. The dialog asked before
    // replacing the name typed, not the one with the suffix added.
    const QString path = pulse_files::export_path(chosen);
    // The question is asked only when export_path changed the chosen name. Index 1 (Cancel) is the
    // default, and any answer but 0, including closing the box, stops the export.
    if (path != chosen && QFile::exists(path)) {
        const int choice =
            prompts().choose(this, QMessageBox::Question, tr("Export Pulses"),
                             tr("%1 already exists. Do you want to replace it?").arg(QDir::toNativeSeparators(path)),
                             {{tr("Replace"), QMessageBox::AcceptRole}, {tr("Cancel"), QMessageBox::RejectRole}}, 1);
        if (choice != 0)
            return;
    }
    // When connected, the export waits: the path is kept, the missing steps are requested, and
    // finish_export_if_ready writes the file once none are missing. When offline, the file is
    // written now, and export_bytes reports what it had to leave out.
    if (connected && library_->has_missing_steps()) {
        pending_export_path_ = path;
        library_->request_missing();
        return;
    }
    write_export_file(path);
}

// Does nothing while no export waits or while steps are still missing, so it can be called at any
// time and writes only once everything is complete.
void ManagePulsesWindow::finish_export_if_ready()
{
    if (!pending_export_path_)
        return;
    if (library_->has_missing_steps())
        return;
    const QString path = *pending_export_path_;
    // The path is cleared before writing, so a later call finds no export waiting and does not
    // write again.
    pending_export_path_.reset();
    write_export_file(path);
}

void ManagePulsesWindow::write_export_file(const QString &path)
{
    QList<pulse_files::LeftOut> left_out;
    // export_bytes fills left_out with the pulses it did not write. The count shown is the listed
    // pulses minus those: 10 listed with 2 left out gives "Pulses exported: 8".
    const QByteArray bytes = pulse_files::export_bytes(library_->pulses(), library_->order(), &left_out);
    // write_file returns an error text on failure and nothing on success. On failure the folder is
    // not remembered and no count is shown.
    if (const auto error = pulse_files::write_file(path, bytes)) {
        prompts().critical(this, tr("Error"), *error);
        return;
    }
    file_folders::remember(path);
    QString text = tr("Pulses exported: %1\nFile: %2")
                       .arg(library_->order().size() - left_out.size())
                       .arg(QDir::toNativeSeparators(path));
    if (!left_out.isEmpty()) {
        QStringList lines;
        for (const pulse_files::LeftOut &l : std::as_const(left_out))
            lines.append(PulseNotices::left_out_line(l));
        text += QStringLiteral("\n\n") + tr("Left out:") + bulleted(lines);
    }
    prompts().information(this, tr("Export Pulses"), text);
}

// ---------------------------------------------------------------- import

bool ManagePulsesWindow::refuse_while_busy()
{
    // Warns and returns true when fetching is under way. The import calls it after each modal
    // dialog, because a fetch may have started while the dialog was open.
    if (!is_device_load_busy())
        return false;
    prompts().warning(this, tr("Import Pulses"),
                      tr("Pulses are still arriving from the instrument, so nothing was imported. "
                         "Import the file again when they have arrived."));
    return true;
}

void ManagePulsesWindow::import_pulses()
{
    if (is_device_load_busy())
        return;
    const QString path = prompts().open_file(this, tr("Import Pulses"), file_folders::start_folder(), tr(kFileFilter));
    if (path.isEmpty())
        return;
    // The chosen file is remembered even if the import is then refused or the file turns out
    // unreadable.
    file_folders::remember(path);
    // A name list may have arrived while the dialog was open and started fetching: a reply
    // would then replace what is imported now.
    if (refuse_while_busy())
        return;
    // read_file sorts the file into one of four cases: not JSON at all, unreadable for another
    // reason, JSON without a pulse list, or usable entries.
    const pulse_files::ParsedFile parsed = pulse_files::read_file(path);
    const QString shown_path = QDir::toNativeSeparators(path);
    if (parsed.status == pulse_files::ParseStatus::Unreadable && parsed.not_json) {
        QString text =
            tr("%1 is not a pulse file: it is not written in the JSON format that pulse files use.").arg(shown_path);
        // A position is added only when the parser gave a positive line.
        if (parsed.error_line > 0)
            text +=
                QLatin1Char(' ') +
                tr("It stops making sense at line %1, character %2.").arg(parsed.error_line).arg(parsed.error_column);
        prompts().warning(this, tr("Invalid"), text);
        return;
    }
    if (parsed.status == pulse_files::ParseStatus::Unreadable) {
        prompts().critical(this, tr("Error"), parsed.error_text);
        return;
    }
    if (parsed.status == pulse_files::ParseStatus::InvalidFormat) {
        prompts().warning(this, tr("Invalid"),
                          tr("%1 is not a pulse file: it holds no list of pulses.").arg(shown_path));
        return;
    }
    // With no clashing names, the strategy has nothing to decide.
    auto strategy = pulse_files::ConflictStrategy::Override;
    const QStringList clashing = library_->conflicting_names(parsed.entries);
    if (!clashing.isEmpty()) {
        // Return keeps what is here: "Skip" changes nothing on the instrument.
        const int choice =
            prompts().choose(this, QMessageBox::Question, tr("Name Conflict"),
                             tr("These pulses already exist:") + bulleted(clashing) + QStringLiteral("\n\n") +
                                 tr("Override replaces them with the pulses of the file; Skip keeps them as they are."),
                             {{tr("Override"), QMessageBox::AcceptRole},
                              {tr("Skip"), QMessageBox::DestructiveRole},
                              {tr("Cancel"), QMessageBox::RejectRole}},
                             1);
        // Indexes follow the buttons: 0 is Override, 1 is Skip, and 2 or a dismissed box cancels
        // the import.
        if (choice == 1)
            strategy = pulse_files::ConflictStrategy::Skip;
        else if (choice != 0)
            return;
        // The question was modal, so fetching may have begun while it was open.
        if (refuse_while_busy())
            return;
    }
    // The editors' state belongs to the record as it was; an override replaces the record whole.
    persist_current_editor_changes(false);
    // import_entries returns the file's entries it did not take in.
    const QList<pulse_files::LeftOut> left_out = library_->import_entries(parsed.entries, strategy);
    // The refresh reselects the current pulse, which reloads its editors with the imported steps.
    refresh_pulse_list();
    // The first pulse is selected only when nothing was selected before, as when importing into an
    // empty library.
    if (!library_->order().isEmpty() && !current_pulse_name_)
        select_pulse_by_name(library_->order().first());
    update_buttons();
    // The import is sent straight to the instrument. When busy or unable to send, save_all does
    // nothing, and the imported pulses wait here until they are saved.
    save_all();
    // The pulses that were left out are reported last, after the save has been sent.
    tell_left_out(left_out);
}

void ManagePulsesWindow::tell_left_out(const QList<pulse_files::LeftOut> &left_out)
{
    if (left_out.isEmpty())
        return;
    QStringList lines;
    for (const pulse_files::LeftOut &l : left_out)
        lines.append(PulseNotices::left_out_line(l));
    prompts().warning(this, tr("Not Imported"), tr("These pulses of the file were not imported:") + bulleted(lines));
}

// ---------------------------------------------------------------- names the instrument holds

void ManagePulsesWindow::show_records_moved_aside(const QList<pulse_sync::MovedAside> &moved)
{
    // One line per record moved aside, showing its old and new name.
    QStringList lines;
    for (const pulse_sync::MovedAside &m : moved)
        lines.append(tr("“%1” is now “%2”").arg(isolated(m.from), isolated(m.to)));
    prompts().information(this, tr("Names Taken"),
                          tr("The instrument holds pulses under the names of pulses made here. Those made here "
                             "keep their steps under new names; nothing on the instrument was changed:") +
                              bulleted(lines));
}

// ---------------------------------------------------------------- renaming

void ManagePulsesWindow::rename_current_pulse()
{
    if (!current_record())
        return;
    // Confirmed while pulses are being fetched (the field locks as that starts): kept, and
    // applied when the fetching is done.
    if (is_device_load_busy()) {
        // Only a name that differs after trimming is kept. The raw text is stored, and
        // apply_deferred_rename compares the field with it again later.
        if (ui_.edit_name->text().trimmed() != *current_pulse_name_)
            deferred_rename_ = std::pair(*current_pulse_name_, ui_.edit_name->text());
        return;
    }
    // A direct confirmation replaces any rename that was waiting.
    deferred_rename_.reset();
    const QString current = *current_pulse_name_;
    // Puts the current name back with the field's signals blocked, so the reset does not reach the
    // field's connected handlers.
    const auto restore = [this, &current] {
        const QSignalBlocker block(ui_.edit_name);
        ui_.edit_name->setText(current);
    };
    // A pulse whose steps never arrived cannot be renamed; PulseButtons also disables the name
    // field in this case.
    if (current_steps_missing()) {
        restore();
        return;
    }
    const QString text = ui_.edit_name->text().trimmed();
    // The library checks the name. Every refusal except Unchanged puts the old name back in the
    // field.
    switch (library_->rename(current, text)) {
    case PulseLibrary::RenameResult::Unchanged:
        return;
    case PulseLibrary::RenameResult::Empty:
        restore();
        return;
    case PulseLibrary::RenameResult::TooLong:
        // Built from pieces so kMaxPulseNameLength is inserted as a number.
        prompts().warning(this, tr("Invalid Name"),
                          tr("Name must be at most") + QLatin1Char(' ') + QString::number(kMaxPulseNameLength) +
                              QLatin1Char(' ') + tr("characters") + QLatin1Char('.'));
        restore();
        return;
    case PulseLibrary::RenameResult::BadCharacters:
        prompts().warning(this, tr("Invalid Name"), tr("Name must contain only ASCII letters, numbers, and spaces."));
        restore();
        return;
    case PulseLibrary::RenameResult::Taken:
        prompts().warning(this, tr("Duplicate"), tr("A pulse with this name already exists."));
        restore();
        return;
    case PulseLibrary::RenameResult::Renamed:
        break;
    }
    // The list is refreshed and the pulse reselected under its new name, so the list item and the
    // editor follow the rename.
    current_pulse_edited_ = true;
    current_pulse_name_ = text;
    refresh_pulse_list();
    select_pulse_by_name(text);
    update_buttons();
}

// Keeps a waiting rename and the selection attached to the record under its new name. For example,
// a waiting ("A", "B") becomes ("A2", "B") when A is renamed to A2.
void ManagePulsesWindow::show_record_renamed(const QString &from, const QString &to)
{
    if (deferred_rename_ && deferred_rename_->first == from)
        deferred_rename_->first = to;
    if (current_pulse_name_ != from)
        return;
    current_pulse_name_ = to;
    // A name being typed stays.
    if (ui_.edit_name->text().trimmed() != from)
        return;
    const QSignalBlocker block(ui_.edit_name);
    ui_.edit_name->setText(to);
}

void ManagePulsesWindow::apply_deferred_rename()
{
    // While fetching continues, the rename stays waiting for a later call.
    if (!deferred_rename_ || is_device_load_busy())
        return;
    const auto [pulse, typed] = *deferred_rename_;
    deferred_rename_.reset();
    // The rename is dropped if the selection or the field changed since it was confirmed.
    // rename_current_pulse then applies the usual checks.
    if (current_pulse_name_ != pulse || ui_.edit_name->text() != typed)
        return;
    rename_current_pulse();
}

// ---------------------------------------------------------------- closing

void ManagePulsesWindow::closeEvent(QCloseEvent *event)
{
    // closing_ is true only while QDialog::closeEvent runs. This lets the reject() it triggers
    // finish the dialog instead of calling close() again.
    if (!closing_) {
        // A name typed but not yet confirmed (the title bar's close takes no focus) is a change too.
        const bool name_typed =
            current_record() && current_pulse_name_ && ui_.edit_name->text().trimmed() != *current_pulse_name_;
        // If the user declines to discard, the event is ignored: the window stays open and the
        // guard timer keeps running.
        if ((library_->any_modified() || name_typed) && !confirm_discard()) {
            event->ignore();
            return;
        }
        // The timer is stopped before usb_exit is sent, so the guard cannot send usb_mode again
        // afterwards.
        screen_guard_timer_->stop();
        // The instrument may leave its USB Mode screen now.
        send(DeviceMessage{{"ui", "usb_exit"}});
        pending_export_path_.reset();
        closing_ = true;
    }
    // Ends in reject() below, which finishes the dialog so the main window forgets it.
    QDialog::closeEvent(event);
    // Reset so that the next close goes through the unsaved-changes check again.
    closing_ = false;
}

// Outside a close, reject() calls close(), so closeEvent's check runs before the dialog finishes.
void ManagePulsesWindow::reject()
{
    // Escape and Qt's own rejects go through the same guard as the close button.
    if (closing_) {
        QDialog::reject();
        return;
    }
    close();
}

bool ManagePulsesWindow::confirm_discard()
{
    const int choice = prompts().choose(
        this, QMessageBox::Question, tr("Unsaved Changes"),
        tr("There are unsaved changes. Do you want to discard them and close?"),
        {{tr("Close Without Saving"), QMessageBox::DestructiveRole}, {tr("Go Back"), QMessageBox::RejectRole}}, 1);
    // Only index 0 discards. The default Go Back and a dismissed box both keep the window open.
    return choice == 0;
}
