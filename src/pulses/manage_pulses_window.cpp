/*
 * Runs the non-modal Manage Pulses dialog: a list of pulse names on the left and, on the right,
 * step editor widgets, a preview and run and save controls for the selected pulse. The
 * PulseLibrary holds the records and reaches the instrument through request() and send(), which go
 * to the InstrumentSession; the library's signals then rebuild the list, reload the editor and
 * recompute the controls. Each editor change is handed to the library at once, keyed by
 * current_pulse_name_. The flags loading_editor_ and reselecting_ tell rebuilds made by code from
 * choices made by the user, so neither stores nor fetches twice.
 */
#include "pulses/manage_pulses_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "core/exception_text.h"
#include "core/pulse_files.h"
#include "core/pulse_library.h"
#include "core/pulse_sync.h"
#include "link/instrument_session.h"
#include "link/pulse_library_link.h"
#include "pulses/pulse_buttons.h"
#include "pulses/pulse_notices.h"
#include "pulses/pulse_preview.h"
#include "pulses/pulse_result_line.h"
#include "pulses/pulses_log.h"
#include "pulses/step_editor.h"
#include "widgets/user_prompts.h"

namespace {
const QString kUsbModeScreen = QStringLiteral("USB Mode");
} // namespace

// The library is built before the layout, and its signals and the session's are connected before
// it gets the names, so whatever add_device_names emits already reaches refresh_pulse_list.
// Selecting the first pulse then goes through currentItemChanged to on_pulse_selected, which loads
// the editor, before request_missing is called.
ManagePulsesWindow::ManagePulsesWindow(InstrumentSession *session, PulseWindowHost host, const QStringList &names,
                                       QWidget *parent)
    : QDialog(parent), session_(session), host_(std::move(host))
{
    setMinimumSize(1100, 700);
    setModal(false);

    // Created stopped; once started, guard_usb_mode runs every kGuardIntervalMs.
    screen_guard_timer_ = new QTimer(this);
    screen_guard_timer_->setInterval(kGuardIntervalMs);
    connect(screen_guard_timer_, &QTimer::timeout, this, &ManagePulsesWindow::guard_usb_mode);
    // Every request the library makes passes through this window's request(), so it gets this
    // window's timeouts and a refused command is reported; can_send_pulse_commands is handed over
    // as the library's readiness test.
    library_ = new PulseLibrary([this](RequestKind kind, const DeviceMessage &m) { return request(kind, m); },
                                [this] { return can_send_pulse_commands(); }, this);

    build_layout();
    retranslate_ui();
    connect_library();
    connect_session();
    watch_list_request();

    library_->add_device_names(names);
    refresh_pulse_list();
    if (!library_->order().isEmpty())
        select_pulse_by_name(library_->order().first());
    library_->request_missing();
    update_buttons();
}

void ManagePulsesWindow::connect_library()
{
    connect(library_, &PulseLibrary::list_changed, this, &ManagePulsesWindow::refresh_pulse_list);
    connect(library_, &PulseLibrary::names_replaced, this, &ManagePulsesWindow::show_names_replaced);
    connect(library_, &PulseLibrary::records_moved_aside, this, &ManagePulsesWindow::show_records_moved_aside);
    connect(library_, &PulseLibrary::record_marked, this, &ManagePulsesWindow::update_list_item_text);
    // Steps that arrive for a pulse other than the shown one stay in the library; only the shown
    // pulse's editor is rebuilt.
    connect(library_, &PulseLibrary::record_loaded, this, [this](const QString &name) {
        if (current_pulse_name_ == name)
            load_record_into_editor(*library_->record(name));
    });
    // Once the library has settled the shown pulse, switching away from it no longer stores the
    // editor again.
    connect(library_, &PulseLibrary::record_settled, this, [this](const QString &name) {
        if (current_pulse_name_ == name)
            current_pulse_edited_ = false;
    });
    connect(library_, &PulseLibrary::record_renamed, this, &ManagePulsesWindow::show_record_renamed);
    connect(library_, &PulseLibrary::record_removed, this, &ManagePulsesWindow::show_record_removed);
    connect(library_, &PulseLibrary::error_received, this, [this](const std::optional<QString> &text) {
        // The library may report an error without text; a generic line is shown then.
        prompts().critical(this, tr("Pulse Error"), text.value_or(tr("Unknown pulse error")));
    });
    connect(library_, &PulseLibrary::fetches_done, this, &ManagePulsesWindow::finish_export_if_ready);
    connect(library_, &PulseLibrary::state_changed, this, &ManagePulsesWindow::update_buttons);
    // Connected after update_buttons, so on each state change Qt calls it second, with the
    // controls already recomputed.
    connect(library_, &PulseLibrary::state_changed, this, &ManagePulsesWindow::apply_deferred_rename);
}

// The session ties every answer to its request; the library is told by request, never by name.
void ManagePulsesWindow::connect_session()
{
    connect_pulse_library(session_, library_, this);
    // Frames that carry no screen are ignored; only a screen change is passed on.
    connect(session_, &InstrumentSession::screen_frame, this, [this](const protocol::ScreenUpdate &update) {
        if (update.screen)
            on_parent_screen_changed(*update.screen);
    });
    connect(session_, &InstrumentSession::pulse_status_changed, this, &ManagePulsesWindow::show_pulse_status);
    // The current status is shown at once rather than after its first change.
    show_pulse_status(session_->pulse_status());
}

void ManagePulsesWindow::build_layout()
{
    auto *root = new QHBoxLayout(this);

    auto *left = new QWidget(this);
    // Left column: list and its buttons, capped at 300 pixels; the right column takes the rest
    // through its stretch factor of 1.
    left->setMaximumWidth(300);
    auto *left_layout = new QVBoxLayout(left);
    left_layout->setContentsMargins(0, 0, 0, 0);
    auto *top_row = new QHBoxLayout();
    ui_.btn_add = new QPushButton(left);
    ui_.btn_delete = new QPushButton(left);
    top_row->addWidget(ui_.btn_add);
    top_row->addWidget(ui_.btn_delete);
    left_layout->addLayout(top_row);
    ui_.list_pulses = new QListWidget(left);
    ui_.list_pulses->setSelectionMode(QAbstractItemView::SingleSelection);
    left_layout->addWidget(ui_.list_pulses);
    ui_.lbl_list_missing = new QLabel(left);
    ui_.lbl_list_missing->setWordWrap(true);
    // Shown by watch_list_request when the name list is late or lost, and hidden by any list
    // answer.
    ui_.lbl_list_missing->setStyleSheet(QStringLiteral("QLabel { color: rgb(200, 0, 0); }"));
    ui_.lbl_list_missing->hide();
    left_layout->addWidget(ui_.lbl_list_missing);
    auto *file_row = new QHBoxLayout();
    ui_.btn_import = new QPushButton(left);
    ui_.btn_export = new QPushButton(left);
    file_row->addWidget(ui_.btn_import);
    file_row->addWidget(ui_.btn_export);
    left_layout->addLayout(file_row);
    root->addWidget(left);

    auto *right = new QWidget(this);
    auto *right_layout = new QVBoxLayout(right);
    right_layout->setContentsMargins(0, 0, 0, 0);
    auto *name_row = new QHBoxLayout();
    ui_.lbl_name = new QLabel(right);
    ui_.edit_name = new QLineEdit(right);
    ui_.lbl_name->setBuddy(ui_.edit_name); // names the fields for screen readers
    // Only ASCII letters, digits and spaces pass, up to kMaxPulseNameLength; an empty field passes
    // too, so a name can be cleared and retyped.
    ui_.edit_name->setMaxLength(kMaxPulseNameLength);
    ui_.edit_name->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^[A-Za-z0-9 ]{0,%1}$").arg(kMaxPulseNameLength)), ui_.edit_name));
    name_row->addWidget(ui_.lbl_name);
    name_row->addWidget(ui_.edit_name);
    right_layout->addLayout(name_row);

    auto *step_button_row = new QHBoxLayout();
    ui_.btn_add_step = new QPushButton(QStringLiteral("+"), right);
    ui_.btn_add_step->setStyleSheet(
        QStringLiteral("QPushButton { color: rgb(0, 150, 0); font-weight: bold; font-size: 16px; }"
                       "QPushButton:disabled { color: palette(mid); }"));
    ui_.btn_add_step->setMaximumWidth(40);
    step_button_row->addWidget(ui_.btn_add_step);
    step_button_row->addStretch();
    right_layout->addLayout(step_button_row);

    // Shown instead of steps while the current pulse's steps have not arrived from the instrument.
    ui_.missing_steps_row = new QWidget(right);
    auto *missing_layout = new QHBoxLayout(ui_.missing_steps_row);
    missing_layout->setContentsMargins(0, 0, 0, 0);
    ui_.lbl_missing_steps = new QLabel(ui_.missing_steps_row);
    ui_.lbl_missing_steps->setWordWrap(true);
    ui_.lbl_missing_steps->setStyleSheet(QStringLiteral("QLabel { color: rgb(200, 0, 0); }"));
    ui_.btn_fetch_again = new QPushButton(ui_.missing_steps_row);
    missing_layout->addWidget(ui_.lbl_missing_steps, 1);
    missing_layout->addWidget(ui_.btn_fetch_again);
    ui_.missing_steps_row->setVisible(false);
    right_layout->addWidget(ui_.missing_steps_row);
    // Filled and shown by update_buttons when the current record is kept whole.
    ui_.lbl_kept_whole = new QLabel(right);
    ui_.lbl_kept_whole->setWordWrap(true);
    ui_.lbl_kept_whole->setVisible(false);
    right_layout->addWidget(ui_.lbl_kept_whole);

    ui_.scroll_steps = new QScrollArea(right);
    // Steps sit left to right in one row inside the scroll area; the trailing stretch keeps them
    // packed to the left and is removed and added again by each load_record_into_editor.
    ui_.scroll_steps->setWidgetResizable(true);
    ui_.steps_container = new QWidget(ui_.scroll_steps);
    ui_.steps_layout = new QHBoxLayout(ui_.steps_container);
    ui_.steps_layout->setContentsMargins(0, 0, 0, 0);
    ui_.steps_layout->setSpacing(6);
    ui_.steps_layout->setAlignment(Qt::AlignLeft);
    ui_.steps_layout->addStretch();
    ui_.scroll_steps->setWidget(ui_.steps_container);
    right_layout->addWidget(ui_.scroll_steps, 1);
    ui_.pulse_preview = new PulsePreview(right);
    right_layout->addWidget(ui_.pulse_preview);

    auto *grid = new QGridLayout();
    ui_.lbl_count = new QLabel(right);
    ui_.spin_count = new QSpinBox(right);
    // Count runs from 1 to 50000 and starts at 100; the rate starts at 300 within kMinPpm to
    // kMaxPpm.
    ui_.spin_count->setRange(1, 50000);
    ui_.spin_count->setValue(100);
    ui_.lbl_ppm = new QLabel(right);
    ui_.spin_ppm = new QSpinBox(right);
    ui_.spin_ppm->setRange(kMinPpm, kMaxPpm);
    ui_.spin_ppm->setValue(300);
    ui_.lbl_count->setBuddy(ui_.spin_count);
    ui_.lbl_ppm->setBuddy(ui_.spin_ppm);
    ui_.btn_single = new QPushButton(right);
    ui_.btn_save = new QPushButton(right);
    ui_.btn_save_all = new QPushButton(right);
    ui_.btn_run = new QPushButton(right);
    ui_.btn_reset = new QPushButton(right);
    ui_.btn_cancel = new QPushButton(right);
    ui_.chk_voltage_graph = new QCheckBox(right);
    grid->addWidget(ui_.lbl_count, 0, 0);
    grid->addWidget(ui_.spin_count, 0, 1);
    grid->addWidget(ui_.btn_single, 0, 2);
    grid->addWidget(ui_.btn_save, 0, 3);
    grid->addWidget(ui_.btn_save_all, 0, 4);
    grid->addWidget(ui_.lbl_ppm, 1, 0);
    grid->addWidget(ui_.spin_ppm, 1, 1);
    grid->addWidget(ui_.btn_run, 1, 2);
    grid->addWidget(ui_.btn_reset, 1, 3);
    grid->addWidget(ui_.btn_cancel, 1, 4);
    // The voltage graph box spans columns 2 and 3 of row 2; the result line spans all five columns
    // of row 3.
    grid->addWidget(ui_.chk_voltage_graph, 2, 2, 1, 2);
    ui_.lbl_test_result = new PulseResultLine(right);
    grid->addWidget(ui_.lbl_test_result, 3, 0, 1, 5);
    right_layout->addLayout(grid);
    // Decided once, here: shown only when the host supplies service_mode and it returns true.
    ui_.chk_voltage_graph->setVisible(host_.service_mode && host_.service_mode());
    root->addWidget(right, 1);

    // Enter confirms a new name; it must not also press whichever button Qt picks as default.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);

    connect(ui_.btn_add, &QPushButton::clicked, this, &ManagePulsesWindow::add_pulse);
    connect(ui_.btn_delete, &QPushButton::clicked, this, &ManagePulsesWindow::delete_pulse);
    // The previous item is ignored: on_pulse_selected works from current_pulse_name_ instead.
    connect(ui_.list_pulses, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *current, QListWidgetItem *) { on_pulse_selected(current); });
    connect(ui_.btn_import, &QPushButton::clicked, this, &ManagePulsesWindow::import_pulses);
    connect(ui_.btn_export, &QPushButton::clicked, this, &ManagePulsesWindow::export_pulses);
    // editingFinished comes on Enter and on loss of focus, so leaving the field also renames.
    connect(ui_.edit_name, &QLineEdit::editingFinished, this, &ManagePulsesWindow::rename_current_pulse);
    connect(ui_.btn_add_step, &QPushButton::clicked, this, &ManagePulsesWindow::add_step);
    connect(ui_.btn_fetch_again, &QPushButton::clicked, this, &ManagePulsesWindow::fetch_current_again);
    connect(ui_.btn_single, &QPushButton::clicked, this, &ManagePulsesWindow::run_single);
    connect(ui_.btn_run, &QPushButton::clicked, this, &ManagePulsesWindow::run_pulse);
    connect(ui_.btn_save, &QPushButton::clicked, this, &ManagePulsesWindow::save_current);
    connect(ui_.btn_save_all, &QPushButton::clicked, this, &ManagePulsesWindow::save_all);
    connect(ui_.btn_reset, &QPushButton::clicked, this, &ManagePulsesWindow::reload_current);
    connect(ui_.btn_cancel, &QPushButton::clicked, this, &ManagePulsesWindow::close);
    // Any toggle, one made by code included, marks the choice as made; unticking does not clear
    // the flag.
    connect(ui_.chk_voltage_graph, &QCheckBox::toggled, this, [this] { voltage_graph_chosen_ = true; });
}

// The second argument is ignored; the result line shows every status it is given.
void ManagePulsesWindow::show_pulse_status(const PulseStatusRecord &status, bool)
{
    ui_.lbl_test_result->show_status(status);
}

// Runs once from the constructor and again on every LanguageChange; step editors retranslate their
// own texts, and null entries are skipped.
void ManagePulsesWindow::retranslate_ui()
{
    setWindowTitle(tr("Manage Pulses"));
    ui_.btn_add->setText(tr("Add"));
    ui_.btn_delete->setText(tr("Delete"));
    ui_.btn_import->setText(tr("Import"));
    ui_.btn_export->setText(tr("Export"));
    ui_.lbl_name->setText(tr("Name"));
    ui_.lbl_count->setText(tr("Pulse Count"));
    ui_.lbl_ppm->setText(tr("Pulses Per Minute"));
    ui_.btn_single->setText(tr("Single"));
    ui_.btn_run->setText(tr("Run"));
    ui_.btn_save->setText(tr("Save"));
    ui_.btn_save_all->setText(tr("Save All"));
    ui_.btn_reset->setText(tr("Reset"));
    ui_.btn_cancel->setText(tr("Close"));
    ui_.chk_voltage_graph->setText(tr("Voltage Graph"));
    ui_.lbl_test_result->setAccessibleName(tr("Last pulse test"));
    ui_.lbl_missing_steps->setText(tr("The steps of this pulse have not arrived from the instrument."));
    ui_.btn_fetch_again->setText(tr("Fetch Again"));
    for (const auto &editor : std::as_const(ui_.step_editors))
        if (editor)
            editor->retranslate_ui();
}

void ManagePulsesWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate_ui();
    QDialog::changeEvent(event);
}

void ManagePulsesWindow::watch_list_request()
{
    if (!session_)
        return;
    // Any PulseList answer hides the notice, not only the one whose id is in list_request_.
    connect(session_, &InstrumentSession::answered, this,
            [this](InstrumentSession::RequestId, RequestKind kind, const DeviceMessage &, bool) {
                if (kind == RequestKind::PulseList)
                    ui_.lbl_list_missing->hide();
            });
    // Only the newest list request counts: an older one timing out after a retry leaves the notice
    // alone. A timeout only tells the user; it does not ask again.
    connect(session_, &InstrumentSession::timed_out, this, [this](InstrumentSession::RequestId id, RequestKind) {
        if (id != list_request_)
            return;
        ui_.lbl_list_missing->setText(tr("The pulse list has not come from the instrument yet."));
        ui_.lbl_list_missing->show();
    });
    connect(session_, &InstrumentSession::request_ended, this,
            [this](InstrumentSession::RequestId id, RequestKind, RequestEndReason reason) {
                // Requests that end any way other than Lost leave the notice as it is.
                if (id != list_request_ || reason != RequestEndReason::Lost)
                    return;
                ui_.lbl_list_missing->setText(tr("The pulse list did not come from the instrument. Asking again…"));
                ui_.lbl_list_missing->show();
                // A retry needs a connected instrument on the USB Mode screen; otherwise the
                // notice stays until some list answer hides it.
                if (can_send_pulse_commands())
                    library_->request_list();
            });
}

PulseLibrary::RequestId ManagePulsesWindow::request(RequestKind kind, const DeviceMessage &command)
{
    // A name list that does not come is said and asked for again (watch_list_request); a copy is
    // asked for again soon by the user; a change waits longer before it is given up.
    int timeout_ms = InstrumentSession::kDefaultTimeoutMs;
    int keep_ms = InstrumentSession::kDefaultKeepMs;
    // The name list gets its own timeout and keep times, a copy only its own timeout, and every
    // other kind the session's defaults.
    if (kind == RequestKind::PulseList) {
        timeout_ms = kListTimeoutMs;
        keep_ms = kListKeepMs;
    } else if (kind == RequestKind::PulseGet) {
        timeout_ms = PulseLibrary::kGetTimeoutMs;
    }
    try {
        const PulseLibrary::RequestId id = session_->request(kind, command, timeout_ms, keep_ms);
        // Kept so the handlers in watch_list_request can tell the newest list request from older
        // ones.
        if (kind == RequestKind::PulseList)
            list_request_ = id;
        return id;
    } catch (...) {
        // The link recovers by itself; a command it could not take is not sent, and the library
        // treats the request as one that got no answer.
        report_unsent(command, current_exception_text());
        // list_request_ keeps the id of the last list request that was sent, so a timeout of that
        // one is still matched.
        return 0;
    }
}

// True when the session took the message; false once it has been reported.
bool ManagePulsesWindow::send(const DeviceMessage &message)
{
    try {
        session_->send(message);
        return true;
    } catch (...) {
        // The link recovers by itself; a command it could not take is not sent.
        report_unsent(message, current_exception_text());
        return false;
    }
}

void ManagePulsesWindow::report_unsent(const DeviceMessage &command, const QString &why)
{
    // Compact JSON with non-ASCII escaped and invalid UTF-8 replaced, so the log line stays plain;
    // only its first 200 characters are logged.
    const QString text = QString::fromStdString(command.dump(-1, ' ', true, DeviceMessage::error_handler_t::replace));
    qCWarning(lcPulses).noquote()
        << QStringLiteral("A command was not sent to the instrument (%1): %2").arg(text.left(200), why);
    // Every failure is logged, but no warning opens while the window is closing or while one is
    // already queued.
    if (closing_ || unsent_warning_pending_)
        return;
    // Said after the step that sent it (the library may be in the middle of its queue), and once
    // for commands that failed together.
    unsent_warning_pending_ = true;
    // The zero-delay timer runs after the current call returns. Three commands refused in one step
    // of the library's queue give three log lines and one warning. The flag is cleared before the
    // warning opens, so a later failure gets its own.
    QTimer::singleShot(0, this, [this] {
        unsent_warning_pending_ = false;
        prompts().warning(this, tr("Pulse Error"),
                          tr("A command could not be sent to the instrument. Please try again."));
    });
}

// ---------------------------------------------------------------- readiness

bool ManagePulsesWindow::is_device_connected() const
{
    return session_->is_connected();
}

bool ManagePulsesWindow::is_usb_mode_active() const
{
    // USB mode means the instrument's active screen is named exactly "USB Mode".
    return session_->screen().active_screen == kUsbModeScreen;
}

bool ManagePulsesWindow::is_safe_to_switch_screen() const
{
    return session_->screen().safe_to_switch;
}

bool ManagePulsesWindow::can_send_pulse_commands() const
{
    // Pulse commands need both a connection and the USB Mode screen.
    return is_device_connected() && is_usb_mode_active();
}

bool ManagePulsesWindow::is_device_load_busy() const
{
    // The library's busy flag blocks adding, deleting and step changes here and feeds the button
    // rules.
    return library_->busy();
}

const PulseRecord *ManagePulsesWindow::current_record() const
{
    // Null when nothing is selected or when the library no longer has the selected name.
    return current_pulse_name_ ? library_->record(*current_pulse_name_) : nullptr;
}

// ---------------------------------------------------------------- list and selection

void ManagePulsesWindow::refresh_pulse_list()
{
    const std::optional<QString> remembered = current_pulse_name_;
    {
        // Blocked so that clear() does not reach on_pulse_selected with a null item, which would
        // store and clear the editor. The real name goes in UserRole, so lookups ignore the "* "
        // mark that modified records get in the shown text.
        const QSignalBlocker block(ui_.list_pulses);
        ui_.list_pulses->clear();
        for (const QString &n : library_->order()) {
            const PulseRecord rec = library_->pulses().value(n);
            auto *item = new QListWidgetItem(rec.is_modified ? QStringLiteral("* ") + n : n);
            item->setData(Qt::UserRole, n);
            ui_.list_pulses->addItem(item);
        }
    }
    // After clear() no row is current, so setCurrentRow emits currentItemChanged and
    // on_pulse_selected runs with reselecting_ set.
    if (remembered) {
        // Reselecting the same pulse is no new selection: fetching is left to the missing-pulse
        // queue, or every reply would ask again for a current pulse that did not answer.
        reselecting_ = true;
        select_pulse_by_name(*remembered);
        reselecting_ = false;
    }
}

void ManagePulsesWindow::select_pulse_by_name(const QString &name)
{
    // Matches the name kept in UserRole, not the shown text; a name that is not in the list
    // selects nothing.
    for (int row = 0; row < ui_.list_pulses->count(); ++row) {
        if (ui_.list_pulses->item(row)->data(Qt::UserRole).toString() == name) {
            ui_.list_pulses->setCurrentRow(row);
            return;
        }
    }
}

// Updates one row's mark and tooltip without rebuilding the list; does nothing when the library
// has no record by that name or the row is not there.
void ManagePulsesWindow::update_list_item_text(const QString &name)
{
    const PulseRecord *rec = library_->record(name);
    if (!rec)
        return;
    for (int row = 0; row < ui_.list_pulses->count(); ++row) {
        QListWidgetItem *item = ui_.list_pulses->item(row);
        if (item->data(Qt::UserRole).toString() == name) {
            item->setText(rec->is_modified ? QStringLiteral("* ") + name : name);
            item->setToolTip(library_->state_unknown(name) ? PulseButtons::state_unknown_text() : QString());
            return;
        }
    }
}

void ManagePulsesWindow::on_pulse_selected(QListWidgetItem *current)
{
    const std::optional<QString> selected =
        current ? std::optional<QString>(current->data(Qt::UserRole).toString()) : std::nullopt;
    // The edits of the pulse being left are stored first, while current_pulse_name_ still names
    // it, since persisting finds its record through current_record(). Rebuilds during an editor
    // load are not taken as edits.
    if (current_pulse_name_ && selected != current_pulse_name_ && current_pulse_edited_ && !loading_editor_)
        persist_current_editor_changes(false);

    // A null item (the list emptied) clears the editor and the selection.
    if (!selected) {
        current_pulse_name_.reset();
        clear_editor();
        update_buttons();
        return;
    }
    const std::optional<QString> previous = current_pulse_name_;
    current_pulse_name_ = *selected;
    // Reset on every selection, reselection included.
    current_pulse_edited_ = false;
    const PulseRecord *rec = current_record();
    if (!rec) {
        update_buttons();
        return;
    }
    // A name typed and not yet confirmed stays while the list is rebuilt around the same pulse.
    if (!(reselecting_ && selected == previous && ui_.edit_name->text().trimmed() != rec->name)) {
        const QSignalBlocker block(ui_.edit_name);
        ui_.edit_name->setText(rec->name);
    }
    // Only a real selection asks for a pulse whose steps are needed; reselection leaves it to the
    // library.
    if (pulse_sync::needs_fetch(*rec) && !reselecting_)
        library_->request_pulse(rec->name);
    load_record_into_editor(*rec);
    update_buttons();
}

void ManagePulsesWindow::load_record_into_editor(const PulseRecord &record)
{
    // Set for the whole rebuild, so the changed signals that from_ui_dict may emit are not taken
    // as user edits.
    loading_editor_ = true;
    // Every layout item goes, the trailing stretch included. Widgets are hidden at once and
    // deleted later, because a step editor's own delete or move signal leads here through
    // delete_step and move_step, and it must outlive that call.
    while (QLayoutItem *item = ui_.steps_layout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    ui_.step_editors.clear();
    const bool allow_debug = host_.service_mode && host_.service_mode();
    for (int i = 0; i < record.steps.size(); ++i) {
        // Each editor is given its position, which its delete and move signals carry back.
        auto *editor = new StepEditor(i, allow_debug, ui_.steps_container);
        editor->from_ui_dict(record.steps.at(i));
        connect(editor, &StepEditor::changed, this, &ManagePulsesWindow::on_editor_changed);
        connect(editor, &StepEditor::delete_requested, this, &ManagePulsesWindow::delete_step);
        connect(editor, &StepEditor::move_requested, this, &ManagePulsesWindow::move_step);
        ui_.steps_layout->addWidget(editor);
        ui_.step_editors.append(editor);
    }
    ui_.steps_layout->addStretch();
    loading_editor_ = false;
}

void ManagePulsesWindow::clear_editor()
{
    {
        // Blocked so that nothing connected to the field reacts to the clearing.
        const QSignalBlocker block(ui_.edit_name);
        ui_.edit_name->clear();
    }
    // An empty record leaves no step editors, only the stretch.
    PulseRecord empty;
    load_record_into_editor(empty);
}

// ---------------------------------------------------------------- editing

void ManagePulsesWindow::on_editor_changed()
{
    // Changes made while the editor is being filled are not edits.
    if (loading_editor_)
        return;
    current_pulse_edited_ = true;
    // Each change reaches the library at once; only the row's mark is updated, not the whole list.
    persist_current_editor_changes(false);
    update_buttons();
}

void ManagePulsesWindow::persist_current_editor_changes(bool refresh_list)
{
    if (loading_editor_)
        return;
    const PulseRecord *rec = current_record();
    if (!rec)
        return;
    // Steps are read in editor order; each editor first commits what it still holds pending, so
    // text typed into a field counts.
    QList<EditorStep> shown;
    for (const auto &editor : std::as_const(ui_.step_editors)) {
        if (!editor)
            continue;
        editor->commit_pending_edits();
        shown.append(editor->to_ui_dict());
    }
    const QString name = rec->name;
    // When the library does not take the shown steps, the list is left as it is.
    if (!library_->take_shown_steps(name, shown))
        return;
    // With refresh_list the whole list is rebuilt; otherwise only this pulse's row is updated.
    if (refresh_list)
        refresh_pulse_list();
    else
        update_list_item_text(name);
}

void ManagePulsesWindow::add_pulse()
{
    // While the library is busy the click is ignored without a message.
    if (is_device_load_busy())
        return;
    if (library_->full()) {
        prompts().warning(this, tr("Limit"), tr("Maximum pulse count reached."));
        return;
    }
    // No name comes back when every default name is taken.
    const std::optional<QString> name = library_->add_pulse();
    if (!name) {
        prompts().warning(this, tr("Limit"), tr("No available default pulse names."));
        return;
    }
    // Selecting the new pulse goes through on_pulse_selected, which first stores any edits of the
    // pulse being left.
    refresh_pulse_list();
    select_pulse_by_name(*name);
}

void ManagePulsesWindow::delete_pulse()
{
    if (is_device_load_busy() || !current_record())
        return;
    // The list changes only in show_record_removed, when the library reports the removal.
    library_->delete_pulse(*current_pulse_name_);
}

void ManagePulsesWindow::show_record_removed(const QString &name, qsizetype position)
{
    // Cleared before the rebuild, so refresh_pulse_list does not reselect the removed name and
    // on_pulse_selected has no previous pulse to store into.
    if (current_pulse_name_ == name)
        current_pulse_name_.reset();
    refresh_pulse_list();
    const QStringList &order = library_->order();
    if (!order.isEmpty()) {
        // The pulse now at the removed one's place is selected, clamped to the end. Removing index
        // 2 of 5 selects the one that moved up into 2; removing index 4 of 5 clamps to 3, the new
        // last.
        const qsizetype at = std::clamp<qsizetype>(position, 0, order.size() - 1);
        select_pulse_by_name(order.at(at));
    } else {
        current_pulse_name_.reset();
        clear_editor();
    }
    update_buttons();
}

void ManagePulsesWindow::add_step()
{
    if (is_device_load_busy())
        return;
    const PulseRecord *rec = current_record();
    // No step is added while the pulse's steps have not arrived.
    if (!rec || current_steps_missing())
        return;
    // Any refusal by the library is reported as the step limit.
    if (!library_->add_step(rec->name)) {
        prompts().warning(this, tr("Limit"), tr("A pulse can contain up to 6 steps."));
        return;
    }
    current_pulse_edited_ = true;
    // The editor is rebuilt from the library's record, so the new step gets its editor and every
    // index stays in order.
    load_record_into_editor(*current_record());
    refresh_pulse_list();
    update_buttons();
}

void ManagePulsesWindow::delete_step(int index)
{
    // The library checks the index and refuses what it cannot do; then nothing changes here.
    if (!current_pulse_name_ || !library_->delete_step(*current_pulse_name_, index))
        return;
    current_pulse_edited_ = true;
    // A full rebuild renumbers the remaining editors so their indexes match the record again.
    load_record_into_editor(*current_record());
    refresh_pulse_list();
    update_buttons();
}

void ManagePulsesWindow::move_step(int from, int to)
{
    // from and to come from the editor's move signal; the library refuses a move it cannot make.
    if (!current_pulse_name_ || !library_->move_step(*current_pulse_name_, from, to))
        return;
    current_pulse_edited_ = true;
    load_record_into_editor(*current_record());
    refresh_pulse_list();
    update_buttons();
}

// ---------------------------------------------------------------- controls

void ManagePulsesWindow::update_buttons()
{
    // Redrawn on every call, with or without a selected record.
    ui_.pulse_preview->show_record(current_record(), host_.service_mode && host_.service_mode());
    // Close stays enabled whatever the state, so the window can always be left.
    ui_.btn_cancel->setEnabled(true);
    ui_.missing_steps_row->setVisible(current_steps_missing());
    const PulseRecord *rec = current_record();
    const bool kept_whole = rec && rec->kept_whole();
    ui_.lbl_kept_whole->setText(rec ? PulseNotices::kept_whole(*rec) : QString());
    ui_.lbl_kept_whole->setVisible(kept_whole);

    // The rules for every control live in PulseButtons::state; this function only gathers the
    // facts they read.
    PulseButtons::Facts facts;
    facts.busy = is_device_load_busy();
    facts.connected = is_device_connected();
    facts.usb_mode = is_usb_mode_active();
    facts.record = rec;
    facts.steps_missing = current_steps_missing();
    facts.state_unknown = rec && library_->state_unknown(rec->name);
    facts.deleting = rec && library_->being_deleted(rec->name);
    facts.save_waits = rec && library_->save_waits(rec->name);
    facts.library_full = library_->full();
    facts.any_modified = library_->any_modified();
    facts.ppm = ui_.spin_ppm->value();
    using C = PulseButtons::Control;
    const std::pair<QWidget *, C> controls[] = {{ui_.list_pulses, C::List},
                                                {ui_.edit_name, C::Name},
                                                {ui_.spin_count, C::Count},
                                                {ui_.spin_ppm, C::Rate},
                                                {ui_.btn_add, C::Add},
                                                {ui_.btn_delete, C::Delete},
                                                {ui_.btn_import, C::Import},
                                                {ui_.btn_export, C::Export},
                                                {ui_.btn_add_step, C::AddStep},
                                                {ui_.btn_single, C::Single},
                                                {ui_.btn_save, C::Save},
                                                {ui_.btn_save_all, C::SaveAll},
                                                {ui_.btn_run, C::Run},
                                                {ui_.btn_reset, C::Reset},
                                                {ui_.chk_voltage_graph, C::VoltageGraph},
                                                {ui_.btn_fetch_again, C::FetchAgain}};
    // Each control gets its enabled state together with the reason, shown as its tooltip.
    for (const auto &[widget, control] : controls) {
        const PulseButtons::State state = PulseButtons::state(control, facts);
        widget->setEnabled(state.enabled);
        widget->setToolTip(state.why);
    }
    // Nothing is built on steps that never arrived: a step changed there would have the next save
    // overwrite the instrument's pulse with what this window made up.
    for (const auto &editor : std::as_const(ui_.step_editors))
        if (editor)
            editor->set_interactive_enabled(!facts.busy && !kept_whole);
}
