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

#include "core/pulse_files.h"
#include "core/pulse_library.h"
#include "core/pulse_sync.h"
#include "link/instrument_session.h"
#include "pulses/step_editor.h"
#include "widgets/user_prompts.h"

namespace {
const QString USB_MODE_SCREEN = QStringLiteral("USB Mode");
const char *FILE_FILTER = QT_TRANSLATE_NOOP("ManagePulsesWindow", "JSON Files (*.json)");

DeviceMessage ui_command(const char *value)
{
    DeviceMessage m = DeviceMessage::object();
    m["ui"] = value;
    return m;
}
} // namespace

ManagePulsesWindow::ManagePulsesWindow(InstrumentSession *session, PulseWindowHost host, const QStringList &names,
                                       QWidget *parent)
    : QDialog(parent), session_(session), host_(std::move(host))
{
    setMinimumSize(1100, 700);
    setModal(false);

    screen_guard_timer = new QTimer(this);
    screen_guard_timer->setInterval(GUARD_INTERVAL_MS);
    connect(screen_guard_timer, &QTimer::timeout, this, &ManagePulsesWindow::_guard_usb_mode);
    library_ = new PulseLibrary([this](const DeviceMessage &m) { _send(m); },
                                [this] { return _can_send_pulse_commands(); }, this);

    _build_layout();
    retranslate_ui();
    connect_library();

    library_->add_device_names(names);
    _refresh_pulse_list();
    if (!library_->order().isEmpty())
        _select_pulse_by_name(library_->order().first());
    library_->request_missing();
    _update_buttons();
}

void ManagePulsesWindow::connect_library()
{
    connect(library_, &PulseLibrary::list_changed, this, &ManagePulsesWindow::_refresh_pulse_list);
    connect(library_, &PulseLibrary::names_replaced, this, &ManagePulsesWindow::show_names_replaced);
    connect(library_, &PulseLibrary::record_marked, this, &ManagePulsesWindow::_update_list_item_text);
    connect(library_, &PulseLibrary::record_loaded, this, [this](const QString &name) {
        if (current_pulse_name == name)
            _load_record_into_editor(*library_->record(name));
    });
    connect(library_, &PulseLibrary::record_settled, this, [this](const QString &name) {
        if (current_pulse_name == name)
            _current_pulse_edited = false;
    });
    connect(library_, &PulseLibrary::record_renamed, this, &ManagePulsesWindow::show_record_renamed);
    connect(library_, &PulseLibrary::record_removed, this, &ManagePulsesWindow::show_record_removed);
    connect(library_, &PulseLibrary::error_received, this, [this](const std::optional<QString> &text) {
        prompts().critical(this, tr("Pulse Error"), text.value_or(tr("Unknown pulse error")));
    });
    connect(library_, &PulseLibrary::fetches_done, this, &ManagePulsesWindow::_finish_export_if_ready);
    connect(library_, &PulseLibrary::state_changed, this, &ManagePulsesWindow::_update_buttons);
}

void ManagePulsesWindow::_build_layout()
{
    auto *root = new QHBoxLayout(this);

    auto *left = new QWidget(this);
    left->setMaximumWidth(300);
    auto *left_layout = new QVBoxLayout(left);
    left_layout->setContentsMargins(0, 0, 0, 0);
    auto *top_row = new QHBoxLayout();
    btn_add = new QPushButton(left);
    btn_delete = new QPushButton(left);
    top_row->addWidget(btn_add);
    top_row->addWidget(btn_delete);
    left_layout->addLayout(top_row);
    list_pulses = new QListWidget(left);
    list_pulses->setSelectionMode(QAbstractItemView::SingleSelection);
    left_layout->addWidget(list_pulses);
    auto *file_row = new QHBoxLayout();
    btn_import = new QPushButton(left);
    btn_export = new QPushButton(left);
    file_row->addWidget(btn_import);
    file_row->addWidget(btn_export);
    left_layout->addLayout(file_row);
    root->addWidget(left);

    auto *right = new QWidget(this);
    auto *right_layout = new QVBoxLayout(right);
    right_layout->setContentsMargins(0, 0, 0, 0);
    auto *name_row = new QHBoxLayout();
    lbl_name = new QLabel(right);
    edit_name = new QLineEdit(right);
    edit_name->setMaxLength(MAX_PULSE_NAME_LENGTH);
    edit_name->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^[A-Za-z0-9 ]{0,%1}$").arg(MAX_PULSE_NAME_LENGTH)), edit_name));
    name_row->addWidget(lbl_name);
    name_row->addWidget(edit_name);
    right_layout->addLayout(name_row);

    auto *step_button_row = new QHBoxLayout();
    btn_add_step = new QPushButton(QStringLiteral("+"), right);
    btn_add_step->setStyleSheet(
        QStringLiteral("QPushButton { color: rgb(0, 150, 0); font-weight: bold; font-size: 16px; }"));
    btn_add_step->setMaximumWidth(40);
    step_button_row->addWidget(btn_add_step);
    step_button_row->addStretch();
    right_layout->addLayout(step_button_row);

    // Shown instead of steps while the current pulse's steps have not arrived from the instrument.
    missing_steps_row = new QWidget(right);
    auto *missing_layout = new QHBoxLayout(missing_steps_row);
    missing_layout->setContentsMargins(0, 0, 0, 0);
    lbl_missing_steps = new QLabel(missing_steps_row);
    lbl_missing_steps->setWordWrap(true);
    lbl_missing_steps->setStyleSheet(QStringLiteral("QLabel { color: rgb(200, 0, 0); }"));
    btn_fetch_again = new QPushButton(missing_steps_row);
    missing_layout->addWidget(lbl_missing_steps, 1);
    missing_layout->addWidget(btn_fetch_again);
    missing_steps_row->setVisible(false);
    right_layout->addWidget(missing_steps_row);

    scroll_steps = new QScrollArea(right);
    scroll_steps->setWidgetResizable(true);
    steps_container = new QWidget(scroll_steps);
    steps_layout = new QHBoxLayout(steps_container);
    steps_layout->setContentsMargins(0, 0, 0, 0);
    steps_layout->setSpacing(6);
    steps_layout->setAlignment(Qt::AlignLeft);
    steps_layout->addStretch();
    scroll_steps->setWidget(steps_container);
    right_layout->addWidget(scroll_steps, 1);

    auto *grid = new QGridLayout();
    lbl_count = new QLabel(right);
    spin_count = new QSpinBox(right);
    spin_count->setRange(1, 50000);
    spin_count->setValue(100);
    lbl_ppm = new QLabel(right);
    spin_ppm = new QSpinBox(right);
    spin_ppm->setRange(MIN_PPM, MAX_PPM);
    spin_ppm->setValue(300);
    btn_single = new QPushButton(right);
    btn_save = new QPushButton(right);
    btn_save_all = new QPushButton(right);
    btn_run = new QPushButton(right);
    btn_reset = new QPushButton(right);
    btn_cancel = new QPushButton(right);
    chk_voltage_graph = new QCheckBox(right);
    grid->addWidget(lbl_count, 0, 0);
    grid->addWidget(spin_count, 0, 1);
    grid->addWidget(btn_single, 0, 2);
    grid->addWidget(btn_save, 0, 3);
    grid->addWidget(btn_save_all, 0, 4);
    grid->addWidget(lbl_ppm, 1, 0);
    grid->addWidget(spin_ppm, 1, 1);
    grid->addWidget(btn_run, 1, 2);
    grid->addWidget(btn_reset, 1, 3);
    grid->addWidget(btn_cancel, 1, 4);
    grid->addWidget(chk_voltage_graph, 2, 2, 1, 2);
    right_layout->addLayout(grid);
    chk_voltage_graph->setVisible(host_.service_mode && host_.service_mode());
    root->addWidget(right, 1);

    // Enter confirms a new name; it must not also press whichever button Qt picks as default.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);

    connect(btn_add, &QPushButton::clicked, this, &ManagePulsesWindow::_add_pulse);
    connect(btn_delete, &QPushButton::clicked, this, &ManagePulsesWindow::_delete_pulse);
    connect(list_pulses, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *current, QListWidgetItem *) { _on_pulse_selected(current); });
    connect(btn_import, &QPushButton::clicked, this, &ManagePulsesWindow::_import_pulses);
    connect(btn_export, &QPushButton::clicked, this, &ManagePulsesWindow::_export_pulses);
    connect(edit_name, &QLineEdit::editingFinished, this, &ManagePulsesWindow::_rename_current_pulse);
    connect(btn_add_step, &QPushButton::clicked, this, &ManagePulsesWindow::_add_step);
    connect(btn_fetch_again, &QPushButton::clicked, this, &ManagePulsesWindow::_fetch_current_again);
    connect(btn_single, &QPushButton::clicked, this, &ManagePulsesWindow::_run_single);
    connect(btn_run, &QPushButton::clicked, this, &ManagePulsesWindow::_run_pulse);
    connect(btn_save, &QPushButton::clicked, this, &ManagePulsesWindow::_save_current);
    connect(btn_save_all, &QPushButton::clicked, this, &ManagePulsesWindow::_save_all);
    connect(btn_reset, &QPushButton::clicked, this, &ManagePulsesWindow::_reload_current);
    connect(btn_cancel, &QPushButton::clicked, this, &ManagePulsesWindow::close);
}

void ManagePulsesWindow::retranslate_ui()
{
    setWindowTitle(tr("Manage Pulses"));
    btn_add->setText(tr("Add"));
    btn_delete->setText(tr("Delete"));
    btn_import->setText(tr("Import"));
    btn_export->setText(tr("Export"));
    lbl_name->setText(tr("Name"));
    lbl_count->setText(tr("Pulse Count"));
    lbl_ppm->setText(tr("Pulses Per Minute"));
    btn_single->setText(tr("Single"));
    btn_run->setText(tr("Run"));
    btn_save->setText(tr("Save"));
    btn_save_all->setText(tr("Save All"));
    btn_reset->setText(tr("Reset"));
    btn_cancel->setText(tr("Cancel"));
    chk_voltage_graph->setText(tr("Voltage Graph"));
    lbl_missing_steps->setText(tr("The steps of this pulse have not arrived from the instrument."));
    btn_fetch_again->setText(tr("Fetch Again"));
    for (const auto &editor : std::as_const(step_editors))
        if (editor)
            editor->retranslate_ui();
}

void ManagePulsesWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate_ui();
    QDialog::changeEvent(event);
}

void ManagePulsesWindow::_send(const DeviceMessage &message)
{
    try {
        session_->send(message);
    } catch (...) {
        // The link recovers by itself; a command it could not take is simply not sent.
    }
}

// ---------------------------------------------------------------- readiness

bool ManagePulsesWindow::_is_device_connected() const
{
    return session_->is_connected();
}

bool ManagePulsesWindow::_is_usb_mode_active() const
{
    return session_->screen().active_screen == USB_MODE_SCREEN;
}

bool ManagePulsesWindow::_is_safe_to_switch_screen() const
{
    return session_->screen().safe_to_switch;
}

bool ManagePulsesWindow::_can_send_pulse_commands() const
{
    return _is_device_connected() && _is_usb_mode_active();
}

bool ManagePulsesWindow::_is_device_load_busy() const
{
    return library_->busy();
}

const PulseRecord *ManagePulsesWindow::current_record() const
{
    return current_pulse_name ? library_->record(*current_pulse_name) : nullptr;
}

// ---------------------------------------------------------------- list and selection

void ManagePulsesWindow::_refresh_pulse_list()
{
    const std::optional<QString> remembered = current_pulse_name;
    {
        const QSignalBlocker block(list_pulses);
        list_pulses->clear();
        for (const QString &n : library_->order()) {
            const PulseRecord rec = library_->pulses().value(n);
            auto *item = new QListWidgetItem(rec.is_modified ? QStringLiteral("* ") + n : n);
            item->setData(Qt::UserRole, n);
            list_pulses->addItem(item);
        }
    }
    if (remembered) {
        // Reselecting the same pulse is no new selection: fetching is left to the missing-pulse
        // queue, or every reply would ask again for a current pulse that did not answer.
        _reselecting = true;
        _select_pulse_by_name(*remembered);
        _reselecting = false;
    }
}

void ManagePulsesWindow::_select_pulse_by_name(const QString &name)
{
    for (int row = 0; row < list_pulses->count(); ++row) {
        if (list_pulses->item(row)->data(Qt::UserRole).toString() == name) {
            list_pulses->setCurrentRow(row);
            return;
        }
    }
}

void ManagePulsesWindow::_update_list_item_text(const QString &name)
{
    const PulseRecord *rec = library_->record(name);
    if (!rec)
        return;
    for (int row = 0; row < list_pulses->count(); ++row) {
        QListWidgetItem *item = list_pulses->item(row);
        if (item->data(Qt::UserRole).toString() == name) {
            item->setText(rec->is_modified ? QStringLiteral("* ") + name : name);
            return;
        }
    }
}

void ManagePulsesWindow::_on_pulse_selected(QListWidgetItem *current)
{
    const std::optional<QString> selected =
        current ? std::optional<QString>(current->data(Qt::UserRole).toString()) : std::nullopt;
    if (current_pulse_name && selected != current_pulse_name && _current_pulse_edited && !_loading_editor)
        _persist_current_editor_changes(false);

    if (!selected) {
        current_pulse_name.reset();
        _clear_editor();
        _update_buttons();
        return;
    }
    current_pulse_name = *selected;
    _current_pulse_edited = false;
    const PulseRecord *rec = current_record();
    if (!rec) {
        _update_buttons();
        return;
    }
    {
        const QSignalBlocker block(edit_name);
        edit_name->setText(rec->name);
    }
    if (pulse_sync::needs_fetch(*rec) && !_reselecting)
        library_->request_pulse(rec->name);
    _load_record_into_editor(*rec);
    _update_buttons();
}

void ManagePulsesWindow::_load_record_into_editor(const PulseRecord &record)
{
    _loading_editor = true;
    while (QLayoutItem *item = steps_layout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    step_editors.clear();
    const bool allow_debug = host_.service_mode && host_.service_mode();
    for (int i = 0; i < record.steps.size(); ++i) {
        auto *editor = new StepEditor(i, allow_debug, steps_container);
        editor->from_ui_dict(record.steps.at(i));
        connect(editor, &StepEditor::changed, this, &ManagePulsesWindow::_on_editor_changed);
        connect(editor, &StepEditor::delete_requested, this, &ManagePulsesWindow::_delete_step);
        connect(editor, &StepEditor::move_requested, this, &ManagePulsesWindow::_move_step);
        steps_layout->addWidget(editor);
        step_editors.append(editor);
    }
    steps_layout->addStretch();
    _loading_editor = false;
}

void ManagePulsesWindow::_clear_editor()
{
    {
        const QSignalBlocker block(edit_name);
        edit_name->clear();
    }
    PulseRecord empty;
    _load_record_into_editor(empty);
}

// ---------------------------------------------------------------- editing

void ManagePulsesWindow::_on_editor_changed()
{
    if (_loading_editor)
        return;
    _current_pulse_edited = true;
    _persist_current_editor_changes(false);
    _update_buttons();
}

void ManagePulsesWindow::_persist_current_editor_changes(bool refresh_list)
{
    if (_loading_editor)
        return;
    const PulseRecord *rec = current_record();
    if (!rec)
        return;
    QList<EditorStep> shown;
    for (const auto &editor : std::as_const(step_editors)) {
        if (!editor)
            continue;
        editor->commit_pending_edits();
        shown.append(editor->to_ui_dict());
    }
    const QString name = rec->name;
    if (!library_->take_shown_steps(name, shown))
        return;
    if (refresh_list)
        _refresh_pulse_list();
    else
        _update_list_item_text(name);
}

void ManagePulsesWindow::_add_pulse()
{
    if (_is_device_load_busy())
        return;
    if (library_->full()) {
        prompts().warning(this, tr("Limit"), tr("Maximum pulse count reached."));
        return;
    }
    const std::optional<QString> name = library_->add_pulse();
    if (!name) {
        prompts().warning(this, tr("Limit"), tr("No available default pulse names."));
        return;
    }
    _refresh_pulse_list();
    _select_pulse_by_name(*name);
}

void ManagePulsesWindow::_delete_pulse()
{
    if (_is_device_load_busy() || !current_record())
        return;
    library_->delete_pulse(*current_pulse_name);
}

void ManagePulsesWindow::show_record_removed(const QString &name, qsizetype position)
{
    if (current_pulse_name == name)
        current_pulse_name.reset();
    _refresh_pulse_list();
    const QStringList &order = library_->order();
    if (!order.isEmpty()) {
        const qsizetype at = std::clamp<qsizetype>(position, 0, order.size() - 1);
        _select_pulse_by_name(order.at(at));
    } else {
        current_pulse_name.reset();
        _clear_editor();
    }
    _update_buttons();
}

void ManagePulsesWindow::_add_step()
{
    if (_is_device_load_busy())
        return;
    const PulseRecord *rec = current_record();
    if (!rec || _current_steps_missing())
        return;
    if (!library_->add_step(rec->name)) {
        prompts().warning(this, tr("Limit"), tr("A pulse can contain up to 6 steps."));
        return;
    }
    _current_pulse_edited = true;
    _load_record_into_editor(*current_record());
    _refresh_pulse_list();
    _update_buttons();
}

void ManagePulsesWindow::_delete_step(int index)
{
    if (!current_pulse_name || !library_->delete_step(*current_pulse_name, index))
        return;
    _current_pulse_edited = true;
    _load_record_into_editor(*current_record());
    _refresh_pulse_list();
    _update_buttons();
}

void ManagePulsesWindow::_move_step(int from, int to)
{
    if (!current_pulse_name || !library_->move_step(*current_pulse_name, from, to))
        return;
    _current_pulse_edited = true;
    _load_record_into_editor(*current_record());
    _refresh_pulse_list();
    _update_buttons();
}

void ManagePulsesWindow::_rename_current_pulse()
{
    if (_is_device_load_busy() || !current_record())
        return;
    const QString current = *current_pulse_name;
    const auto restore = [this, &current] {
        const QSignalBlocker block(edit_name);
        edit_name->setText(current);
    };
    if (_current_steps_missing()) {
        restore();
        return;
    }
    const QString text = edit_name->text().trimmed();
    switch (library_->rename(current, text)) {
    case PulseLibrary::RenameResult::Unchanged:
        return;
    case PulseLibrary::RenameResult::Empty:
        restore();
        return;
    case PulseLibrary::RenameResult::TooLong:
        prompts().warning(this, tr("Invalid Name"),
                          tr("Name must be at most") + QLatin1Char(' ') + QString::number(MAX_PULSE_NAME_LENGTH) +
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
    _current_pulse_edited = true;
    current_pulse_name = text;
    _refresh_pulse_list();
    _select_pulse_by_name(text);
    _update_buttons();
}

void ManagePulsesWindow::show_record_renamed(const QString &from, const QString &to)
{
    if (current_pulse_name != from)
        return;
    current_pulse_name = to;
    const QSignalBlocker block(edit_name);
    edit_name->setText(to);
}

// ---------------------------------------------------------------- controls

void ManagePulsesWindow::_update_buttons()
{
    const QList<QWidget *> lockable = {
        list_pulses,  edit_name,  spin_count, spin_ppm,     btn_add, btn_delete, btn_import,        btn_export,
        btn_add_step, btn_single, btn_save,   btn_save_all, btn_run, btn_reset,  chk_voltage_graph, btn_fetch_again};
    btn_cancel->setEnabled(true);
    missing_steps_row->setVisible(_current_steps_missing());
    if (_is_device_load_busy()) {
        for (QWidget *w : lockable)
            w->setEnabled(false);
        for (const auto &editor : std::as_const(step_editors))
            if (editor)
                editor->set_interactive_enabled(false);
        return;
    }
    for (QWidget *w : lockable)
        w->setEnabled(true);
    for (const auto &editor : std::as_const(step_editors))
        if (editor)
            editor->set_interactive_enabled(true);

    const bool ready = _can_send_pulse_commands();
    const bool steps_missing = _current_steps_missing();
    const PulseRecord *rec = current_record();
    btn_delete->setEnabled(rec != nullptr);
    btn_add->setEnabled(!library_->full());
    // Nothing is built on steps that never arrived: a step added to them, or a new name, would
    // have the next save overwrite the instrument's pulse with what this window made up.
    btn_add_step->setEnabled(rec && !steps_missing && rec->steps.size() < MAX_STEPS);
    edit_name->setEnabled(!steps_missing);
    btn_fetch_again->setEnabled(ready);
    btn_single->setEnabled(ready && rec && _pulse_is_valid(*rec));
    btn_run->setEnabled(ready && rec && _pulse_is_valid(*rec, spin_ppm->value()));
    btn_save->setEnabled(ready && rec && rec->is_modified && _pulse_is_valid(*rec));
    btn_save_all->setEnabled(ready && library_->any_modified());
    btn_reset->setEnabled(ready && rec && rec->is_modified && rec->ever_saved_to_device);
}

// ---------------------------------------------------------------- USB-mode guard

void ManagePulsesWindow::_guard_usb_mode()
{
    const bool ready = _can_send_pulse_commands();
    if (_is_device_connected() && _is_safe_to_switch_screen() && !_is_usb_mode_active()) {
        _send(ui_command("usb_mode"));
        screen_guard_timer->start();
    }
    if (ready && !_last_device_ready)
        library_->request_list();
    _last_device_ready = ready;
    if (!_is_device_connected())
        library_->forget_saves();
    _update_buttons();
}

void ManagePulsesWindow::on_parent_screen_changed(const QString &)
{
    _guard_usb_mode();
    if (pending_export_path && _can_send_pulse_commands())
        library_->request_missing();
}

void ManagePulsesWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    screen_guard_timer->start();
    _guard_usb_mode();
}

// ---------------------------------------------------------------- closing

bool ManagePulsesWindow::_confirm_discard()
{
    const int choice =
        prompts().choose(this, QMessageBox::Question, tr("Unsaved Changes"),
                         tr("There are unsaved changes. Do you want to discard them and close?"),
                         {{tr("Discard"), QMessageBox::DestructiveRole}, {tr("Cancel"), QMessageBox::RejectRole}}, 1);
    return choice == 0;
}

void ManagePulsesWindow::closeEvent(QCloseEvent *event)
{
    if (!_closing) {
        if (library_->any_modified() && !_confirm_discard()) {
            event->ignore();
            return;
        }
        screen_guard_timer->stop();
        _send(ui_command("usb_exit"));
        pending_export_path.reset();
        _closing = true;
    }
    // Ends in reject() below, which finishes the dialog so the main window forgets it.
    QDialog::closeEvent(event);
    _closing = false;
}

void ManagePulsesWindow::reject()
{
    // Escape and Qt's own rejects go through the same guard as the close button.
    if (_closing) {
        QDialog::reject();
        return;
    }
    close();
}

// ---------------------------------------------------------------- synchronisation

std::optional<QStringList> ManagePulsesWindow::_extract_list_names(const DeviceMessage &payload)
{
    return pulse_sync::extract_list_names(payload);
}

void ManagePulsesWindow::handle_pulse_response(const DeviceMessage &payload)
{
    library_->handle_reply(payload);
}

void ManagePulsesWindow::show_names_replaced()
{
    if (current_pulse_name && !library_->record(*current_pulse_name))
        current_pulse_name.reset();
    _refresh_pulse_list();
    const QStringList &order = library_->order();
    if (!order.isEmpty()) {
        if (!current_pulse_name)
            _select_pulse_by_name(order.first());
    } else {
        current_pulse_name.reset();
        _clear_editor();
    }
}

void ManagePulsesWindow::_save_current()
{
    if (_is_device_load_busy() || !_can_send_pulse_commands())
        return;
    _persist_current_editor_changes(true);
    if (current_record())
        library_->save(*current_pulse_name);
}

void ManagePulsesWindow::_save_all()
{
    if (_is_device_load_busy() || !_can_send_pulse_commands())
        return;
    _persist_current_editor_changes(true);
    library_->save_all();
}

bool ManagePulsesWindow::_current_steps_missing() const
{
    return current_pulse_name && library_->steps_missing(*current_pulse_name);
}

void ManagePulsesWindow::_fetch_current_again()
{
    if (_is_device_load_busy() || !_can_send_pulse_commands() || !_current_steps_missing())
        return;
    library_->request_pulse(current_record()->instrument_name());
}

void ManagePulsesWindow::_reload_current()
{
    if (current_pulse_name)
        library_->reload(*current_pulse_name);
}

// ---------------------------------------------------------------- running

std::optional<DeviceMessage> ManagePulsesWindow::_build_run_payload(int repetition, int ppm)
{
    if (_is_device_load_busy() || !_can_send_pulse_commands())
        return std::nullopt;
    _persist_current_editor_changes(true);
    const PulseRecord *rec = current_record();
    if (!rec || !_pulse_is_valid(*rec, ppm))
        return std::nullopt;
    const bool voltage_graph = chk_voltage_graph->isChecked();
    return pulse_sync::cycle_command(repetition, ppm, rec->steps, voltage_graph);
}

void ManagePulsesWindow::_run_single()
{
    const auto payload = _build_run_payload(1, 60);
    if (!payload)
        return;
    if (host_.clear_capture_graph)
        host_.clear_capture_graph();
    _send(*payload);
}

void ManagePulsesWindow::_run_pulse()
{
    const auto payload = _build_run_payload(spin_count->value(), spin_ppm->value());
    if (!payload)
        return;
    if (host_.clear_capture_graph)
        host_.clear_capture_graph();
    _send(*payload);
}

// ---------------------------------------------------------------- files

void ManagePulsesWindow::_export_pulses()
{
    if (_is_device_load_busy())
        return;
    _persist_current_editor_changes(true);
    const bool connected = _is_device_connected();
    if (connected && library_->any_modified()) {
        prompts().warning(this, tr("Unsaved"), tr("Please save all pulse signals before export."));
        return;
    }
    const QString path = prompts().save_file(this, tr("Export Pulses"), QString(), tr(FILE_FILTER), nullptr);
    if (path.isEmpty())
        return;
    if (connected && library_->has_missing_steps()) {
        pending_export_path = path;
        library_->request_missing();
        return;
    }
    _write_export_file(path);
}

void ManagePulsesWindow::_finish_export_if_ready()
{
    if (!pending_export_path)
        return;
    if (library_->has_missing_steps())
        return;
    const QString path = *pending_export_path;
    pending_export_path.reset();
    _write_export_file(path);
}

void ManagePulsesWindow::_write_export_file(const QString &path)
{
    if (const auto error =
            pulse_files::write_file(path, pulse_files::export_bytes(library_->pulses(), library_->order())))
        prompts().critical(this, tr("Error"), *error);
}

void ManagePulsesWindow::_import_pulses()
{
    if (_is_device_load_busy())
        return;
    const QString path = prompts().open_file(this, tr("Import Pulses"), QString(), tr(FILE_FILTER));
    if (path.isEmpty())
        return;
    const pulse_files::ParsedFile parsed = pulse_files::read_file(path);
    if (parsed.status == pulse_files::ParseStatus::Unreadable) {
        prompts().critical(this, tr("Error"), parsed.error_text);
        return;
    }
    if (parsed.status == pulse_files::ParseStatus::InvalidFormat) {
        prompts().warning(this, tr("Invalid"), tr("Invalid pulse file format."));
        return;
    }
    auto strategy = pulse_files::ConflictStrategy::Override;
    if (library_->has_name_conflict(parsed.entries)) {
        const int choice = prompts().choose(this, QMessageBox::Question, tr("Name Conflict"),
                                            tr("Pulse names already exist. Choose how to continue."),
                                            {{tr("Override"), QMessageBox::AcceptRole},
                                             {tr("Skip"), QMessageBox::DestructiveRole},
                                             {tr("Cancel"), QMessageBox::RejectRole}},
                                            0);
        if (choice == 1)
            strategy = pulse_files::ConflictStrategy::Skip;
        else if (choice != 0)
            return;
    }
    // The editors' state belongs to the record as it was; an override replaces the record whole.
    _persist_current_editor_changes(false);
    library_->import_entries(parsed.entries, strategy);
    // The refresh reselects the current pulse, which reloads its editors with the imported steps.
    _refresh_pulse_list();
    if (!library_->order().isEmpty() && !current_pulse_name)
        _select_pulse_by_name(library_->order().first());
    _update_buttons();
    _save_all();
}
