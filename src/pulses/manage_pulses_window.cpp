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

#include "app/main_window.h"
#include "core/pulse_files.h"
#include "core/pulse_sync.h"
#include "link/device_worker.h"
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

ManagePulsesWindow::ManagePulsesWindow(MainWindow *parent, DeviceWorker *worker, const QStringList &names)
    : QDialog(parent), usb_worker(worker), main_window(parent)
{
    setMinimumSize(1100, 700);
    setModal(false);

    screen_guard_timer = new QTimer(this);
    screen_guard_timer->setInterval(GUARD_INTERVAL_MS);
    connect(screen_guard_timer, &QTimer::timeout, this, &ManagePulsesWindow::_guard_usb_mode);
    pending_get_timer = new QTimer(this);
    pending_get_timer->setSingleShot(true);
    pending_get_timer->setInterval(GET_TIMEOUT_MS);
    connect(pending_get_timer, &QTimer::timeout, this, &ManagePulsesWindow::_on_get_timeout);

    _build_layout();
    retranslate_ui();

    for (const QString &raw : names) {
        const QString name = raw.trimmed();
        if (name.isEmpty() || pulses.contains(name))
            continue;
        pulses.insert(name, PulseRecord::from_device_name(name));
        pulse_order.append(name);
    }
    _refresh_pulse_list();
    if (!pulse_order.isEmpty())
        _select_pulse_by_name(pulse_order.first());
    _request_missing_pulses();
    _update_buttons();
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
    chk_voltage_graph->setVisible(main_window && main_window->service_mode);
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
    if (!usb_worker)
        return;
    try {
        usb_worker->send_command(message);
    } catch (...) {
        // The link recovers by itself; a command it could not take is simply not sent.
    }
}

// ---------------------------------------------------------------- readiness

bool ManagePulsesWindow::_is_device_connected() const
{
    return main_window && main_window->port_name.has_value() && !main_window->port_name->isEmpty();
}

bool ManagePulsesWindow::_is_usb_mode_active() const
{
    return main_window && main_window->ActiveScreen == USB_MODE_SCREEN;
}

bool ManagePulsesWindow::_is_safe_to_switch_screen() const
{
    return main_window && main_window->SafeToSwitchScreen;
}

bool ManagePulsesWindow::_can_send_pulse_commands() const
{
    return _is_device_connected() && _is_usb_mode_active();
}

bool ManagePulsesWindow::_is_device_load_busy() const
{
    return pending_get_name.has_value() || !pending_get_queue.isEmpty();
}

PulseRecord *ManagePulsesWindow::current_record()
{
    if (!current_pulse_name)
        return nullptr;
    const auto it = pulses.find(*current_pulse_name);
    return it == pulses.end() ? nullptr : &*it;
}

bool ManagePulsesWindow::_any_modified() const
{
    for (const QString &n : pulse_order) {
        const auto it = pulses.constFind(n);
        if (it != pulses.constEnd() && it->is_modified)
            return true;
    }
    return false;
}

QSet<QString> ManagePulsesWindow::_names_on_the_way(const QString &record) const
{
    QSet<QString> out;
    const QHash<QString, QString> sent = pulse_sync::names_in_flight(saves_in_flight);
    for (auto it = sent.cbegin(); it != sent.cend(); ++it)
        if (record.isEmpty() || it.value() != record)
            out.insert(it.key());
    return out;
}

// ---------------------------------------------------------------- list and selection

void ManagePulsesWindow::_refresh_pulse_list()
{
    const std::optional<QString> remembered = current_pulse_name;
    {
        const QSignalBlocker block(list_pulses);
        list_pulses->clear();
        for (const QString &n : std::as_const(pulse_order)) {
            const PulseRecord rec = pulses.value(n);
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
    const auto it = pulses.constFind(name);
    if (it == pulses.constEnd())
        return;
    for (int row = 0; row < list_pulses->count(); ++row) {
        QListWidgetItem *item = list_pulses->item(row);
        if (item->data(Qt::UserRole).toString() == name) {
            item->setText(it->is_modified ? QStringLiteral("* ") + name : name);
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
    PulseRecord *rec = current_record();
    if (!rec) {
        _update_buttons();
        return;
    }
    {
        const QSignalBlocker block(edit_name);
        edit_name->setText(rec->name);
    }
    if (pulse_sync::needs_fetch(*rec) && !_reselecting)
        _request_single_pulse(rec->name);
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
    const bool allow_debug = main_window && main_window->service_mode;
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
    PulseRecord *rec = current_record();
    if (!rec)
        return;
    QList<EditorStep> shown;
    for (const auto &editor : std::as_const(step_editors)) {
        if (!editor)
            continue;
        editor->commit_pending_edits();
        shown.append(editor->to_ui_dict());
    }
    // Steps shown unchanged keep the record's own (possibly finer) values.
    if (!merge_shown_steps(rec->steps, shown))
        return;
    rec->mark_edited();
    if (refresh_list)
        _refresh_pulse_list();
    else
        _update_list_item_text(rec->name);
}

void ManagePulsesWindow::_add_pulse()
{
    if (_is_device_load_busy())
        return;
    if (pulse_order.size() >= MAX_PULSES) {
        prompts().warning(this, tr("Limit"), tr("Maximum pulse count reached."));
        return;
    }
    const std::optional<QString> name = _next_available_pulse_name(pulses, _names_on_the_way());
    if (!name) {
        prompts().warning(this, tr("Limit"), tr("No available default pulse names."));
        return;
    }
    pulses.insert(*name, PulseRecord::added_in_window(*name));
    pulse_order.append(*name);
    _refresh_pulse_list();
    _select_pulse_by_name(*name);
}

void ManagePulsesWindow::_delete_pulse()
{
    if (_is_device_load_busy())
        return;
    PulseRecord *rec = current_record();
    if (!rec)
        return;
    if (rec->is_new && !rec->ever_saved_to_device) {
        // Removing the record frees its name; the removal works on a copy.
        const QString name = rec->name;
        _remove_pulse_local(name);
        return;
    }
    // The instrument knows a locally renamed pulse only under its previous name.
    const QString device_name = rec->old_name.isEmpty() ? rec->name : rec->old_name;
    pending_delete_name = device_name;
    pending_delete_record_ = rec->name;
    _send(pulse_sync::delete_command(device_name));
    _update_buttons();
}

void ManagePulsesWindow::_remove_pulse_local(QString name)
{
    if (!pulses.contains(name))
        return;
    const qsizetype pos = pulse_order.indexOf(name);
    pulses.remove(name);
    pulse_order.removeAll(name);
    pending_save_queue.removeAll(name);
    // Saves of it still on their way settle nothing when answered: the name may come back as
    // another record (the instrument's, in a later name list).
    pulse_sync::rename_in_saves(pending_save_queue, saves_in_flight, name, QString());
    if (current_pulse_name == name)
        current_pulse_name.reset();
    _refresh_pulse_list();
    if (!pulse_order.isEmpty()) {
        const qsizetype at = std::clamp<qsizetype>(pos, 0, pulse_order.size() - 1);
        _select_pulse_by_name(pulse_order.at(at));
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
    PulseRecord *rec = current_record();
    if (!rec || _current_steps_missing())
        return;
    if (rec->steps.size() >= MAX_STEPS) {
        prompts().warning(this, tr("Limit"), tr("A pulse can contain up to 6 steps."));
        return;
    }
    rec->steps.append(_default_step(static_cast<int>(rec->steps.size())));
    rec->mark_edited();
    _current_pulse_edited = true;
    _load_record_into_editor(*rec);
    _refresh_pulse_list();
    _update_buttons();
}

void ManagePulsesWindow::_delete_step(int index)
{
    PulseRecord *rec = current_record();
    if (!rec || index < 0 || index >= rec->steps.size())
        return;
    rec->steps.removeAt(index);
    rec->mark_edited();
    _current_pulse_edited = true;
    _load_record_into_editor(*rec);
    _refresh_pulse_list();
    _update_buttons();
}

void ManagePulsesWindow::_move_step(int from, int to)
{
    PulseRecord *rec = current_record();
    if (!rec || !swap_steps(rec->steps, from, to))
        return;
    rec->mark_edited();
    _current_pulse_edited = true;
    _load_record_into_editor(*rec);
    _refresh_pulse_list();
    _update_buttons();
}

void ManagePulsesWindow::_rename_current_pulse()
{
    if (_is_device_load_busy() || !current_pulse_name || !pulses.contains(*current_pulse_name))
        return;
    const QString current = *current_pulse_name;
    if (_current_steps_missing()) {
        const QSignalBlocker block(edit_name);
        edit_name->setText(current);
        return;
    }
    const auto restore = [this, &current] {
        const QSignalBlocker block(edit_name);
        edit_name->setText(current);
    };
    const QString text = edit_name->text().trimmed();
    if (text.isEmpty()) {
        restore();
        return;
    }
    if (text.size() > MAX_PULSE_NAME_LENGTH) {
        prompts().warning(this, tr("Invalid Name"),
                          tr("Name must be at most") + QLatin1Char(' ') + QString::number(MAX_PULSE_NAME_LENGTH) +
                              QLatin1Char(' ') + tr("characters") + QLatin1Char('.'));
        restore();
        return;
    }
    if (!has_only_name_characters(text)) {
        prompts().warning(this, tr("Invalid Name"), tr("Name must contain only ASCII letters, numbers, and spaces."));
        restore();
        return;
    }
    if (text == current)
        return;
    // Its own name on the instrument is free for it; another pulse's is not.
    if (pulse_name_taken(pulses, text, _names_on_the_way(current)) && text != pulses.value(current).old_name) {
        prompts().warning(this, tr("Duplicate"), tr("A pulse with this name already exists."));
        restore();
        return;
    }
    PulseRecord rec = pulses.take(current);
    rec.rename(text);
    _current_pulse_edited = true;
    pulses.insert(text, rec);
    pulse_sync::rename_in_saves(pending_save_queue, saves_in_flight, current, text);
    if (pending_delete_record_ == current)
        pending_delete_record_ = text;
    const qsizetype pos = pulse_order.indexOf(current);
    if (pos >= 0)
        pulse_order[pos] = text;
    current_pulse_name = text;
    _refresh_pulse_list();
    _select_pulse_by_name(text);
    _update_buttons();
}

void ManagePulsesWindow::_mark_record_clean(PulseRecord &record)
{
    record.mark_clean();
    if (current_pulse_name == record.name)
        _current_pulse_edited = false;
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
    btn_add->setEnabled(pulse_order.size() < MAX_PULSES);
    // Nothing is built on steps that never arrived: a step added to them, or a new name, would
    // have the next save overwrite the instrument's pulse with what this window made up.
    btn_add_step->setEnabled(rec && !steps_missing && rec->steps.size() < MAX_STEPS);
    edit_name->setEnabled(!steps_missing);
    btn_fetch_again->setEnabled(ready);
    btn_single->setEnabled(ready && rec && _pulse_is_valid(*rec));
    btn_run->setEnabled(ready && rec && _pulse_is_valid(*rec, spin_ppm->value()));
    btn_save->setEnabled(ready && rec && rec->is_modified && _pulse_is_valid(*rec));
    btn_save_all->setEnabled(ready && _any_modified());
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
        _send(pulse_sync::list_command());
    _last_device_ready = ready;
    // A closed link answers nothing more: saves still on their way will never be acknowledged
    // (their records stay marked until saved again) and the rest of a "Save All" is not sent.
    if (!_is_device_connected()) {
        saves_in_flight.clear();
        pending_save_queue.clear();
    }
    _update_buttons();
}

void ManagePulsesWindow::on_parent_screen_changed(const QString &)
{
    _guard_usb_mode();
    if (pending_export_path && _can_send_pulse_commands())
        _request_missing_pulses();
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
        if (_any_modified() && !_confirm_discard()) {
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
    const pulse_sync::Reply reply = pulse_sync::classify_reply(payload);
    switch (reply.kind) {
    case pulse_sync::ReplyKind::Ignored:
        return;
    case pulse_sync::ReplyKind::NameList: {
        pulse_sync::apply_name_list(pulses, pulse_order, reply.names, pulse_sync::names_in_flight(saves_in_flight));
        if (current_pulse_name && !pulses.contains(*current_pulse_name))
            current_pulse_name.reset();
        _refresh_pulse_list();
        if (!pulse_order.isEmpty()) {
            if (!current_pulse_name)
                _select_pulse_by_name(pulse_order.first());
        } else {
            current_pulse_name.reset();
            _clear_editor();
        }
        _request_missing_pulses();
        _update_buttons();
        return;
    }
    case pulse_sync::ReplyKind::Deleted:
        if (reply.name) {
            // A pulse renamed here and not yet saved was deleted under the name the instrument
            // knows. The record the delete was sent for goes, even if a save acknowledged since
            // has changed the name the instrument knows it by.
            QString local = *reply.name;
            if (pending_delete_name == local && pulses.contains(pending_delete_record_))
                local = pending_delete_record_;
            else if (!pulses.contains(local))
                local = pulse_sync::find_by_old_name(pulses, pulse_order, local);
            _remove_pulse_local(local);
        }
        pending_delete_name.reset();
        pending_delete_record_.clear();
        _update_buttons();
        return;
    case pulse_sync::ReplyKind::Error:
        prompts().critical(this, tr("Pulse Error"), reply.error.value_or(tr("Unknown pulse error")));
        if (pending_delete_name) {
            pending_delete_name.reset();
            pending_delete_record_.clear();
            _send(pulse_sync::list_command());
        }
        _update_buttons();
        return;
    case pulse_sync::ReplyKind::Saved: {
        const qsizetype at = pulse_sync::match_saved_reply(saves_in_flight, *reply.name);
        if (at < 0) {
            _update_buttons();
            return;
        }
        const pulse_sync::SaveInFlight acknowledged = saves_in_flight.takeAt(at);
        const QString name = acknowledged.record_name;
        if (pulses.contains(name)) {
            PulseRecord &rec = pulses[name];
            // An edit or rename made while the save was on its way stays to be saved.
            if (pulse_sync::settle_saved(rec, acknowledged.sent, saves_in_flight.mid(at)))
                _mark_record_clean(rec);
            _update_list_item_text(name);
        }
        // The queue moves on once the head's latest save is acknowledged.
        const bool head_done = !pending_save_queue.isEmpty() && pending_save_queue.first() == name &&
                               std::none_of(saves_in_flight.cbegin(), saves_in_flight.cend(),
                                            [&](const pulse_sync::SaveInFlight &s) { return s.record_name == name; });
        if (head_done) {
            pending_save_queue.removeFirst();
            _save_next_in_queue();
        }
        _update_buttons();
        return;
    }
    case pulse_sync::ReplyKind::Pulse: {
        const QString n = *reply.name;
        const bool asked_for = pending_get_name == n;
        if (asked_for) {
            pending_get_timer->stop();
            pending_get_name.reset();
        }
        QString key = pulses.contains(n) ? n : pulse_sync::find_by_old_name(pulses, pulse_order, n);
        // A late answer to an earlier fetch must not replace what the user has done since: it is
        // taken only for a pulse still waiting for its steps or one without unsaved changes.
        if (!key.isEmpty() && !asked_for && pulses.value(key).loaded_from_device && pulses.value(key).is_modified)
            key.clear();
        if (!key.isEmpty() && key != n) {
            const QString renamed = key;
            pulse_sync::undo_local_rename(pulses, pulse_order, renamed, n);
            pulse_sync::rename_in_saves(pending_save_queue, saves_in_flight, renamed, n);
            if (pending_delete_record_ == renamed)
                pending_delete_record_ = n;
            if (current_pulse_name == renamed) {
                current_pulse_name = n;
                const QSignalBlocker block(edit_name);
                edit_name->setText(n);
            }
            key = n;
        }
        if (!key.isEmpty()) {
            PulseRecord &rec = pulses[key];
            rec.steps = steps_from_device_or_default(reply.steps);
            const bool save_on_its_way =
                std::any_of(saves_in_flight.cbegin(), saves_in_flight.cend(),
                            [&](const pulse_sync::SaveInFlight &s) { return s.record_name == key; });
            _mark_record_clean(rec);
            // Answers carry no more than a name: with a save of this pulse still on its way the
            // copy may be older than that save, so it is not shown as what the instrument holds.
            if (save_on_its_way)
                rec.is_modified = true;
            _update_list_item_text(key);
            if (current_pulse_name == key)
                _load_record_into_editor(rec);
            _refresh_pulse_list();
        }
        _load_next_missing_pulse();
        _update_buttons();
        return;
    }
    }
}

void ManagePulsesWindow::_request_single_pulse(const QString &name)
{
    if (!_can_send_pulse_commands())
        return;
    pending_get_name = name;
    _update_buttons();
    _send(pulse_sync::get_command(name));
    pending_get_timer->start(GET_TIMEOUT_MS);
}

void ManagePulsesWindow::_request_missing_pulses()
{
    if (!_can_send_pulse_commands())
        return;
    pending_get_queue = pulse_sync::missing_pulse_names(pulses, pulse_order);
    // The pulse being fetched already has its request out; it is not asked for twice.
    if (pending_get_name)
        pending_get_queue.removeAll(*pending_get_name);
    _update_buttons();
    _load_next_missing_pulse();
}

void ManagePulsesWindow::_load_next_missing_pulse()
{
    if (pending_get_name)
        return;
    // A queued pulse may have arrived meanwhile (it was also fetched on selection); asking for it
    // again would only hold the window busy longer.
    while (!pending_get_queue.isEmpty()) {
        const auto it = pulses.constFind(pending_get_queue.first());
        if (it != pulses.constEnd() && pulse_sync::needs_fetch(*it))
            break;
        pending_get_queue.removeFirst();
    }
    if (pending_get_queue.isEmpty()) {
        _finish_export_if_ready();
        _update_buttons();
        return;
    }
    _request_single_pulse(pending_get_queue.takeFirst());
    // Not ready any more: the queue cannot be worked off now; it is rebuilt when ready again.
    if (!pending_get_name)
        pending_get_queue.clear();
    _update_buttons();
}

void ManagePulsesWindow::_on_get_timeout()
{
    pending_get_name.reset();
    _load_next_missing_pulse();
    _update_buttons();
}

void ManagePulsesWindow::_save_current()
{
    if (_is_device_load_busy() || !_can_send_pulse_commands())
        return;
    _persist_current_editor_changes(true);
    const PulseRecord *rec = current_record();
    if (!rec || !_pulse_is_valid(*rec))
        return;
    pending_save_queue = {rec->name};
    _save_next_in_queue();
}

void ManagePulsesWindow::_save_all()
{
    if (_is_device_load_busy() || !_can_send_pulse_commands())
        return;
    _persist_current_editor_changes(true);
    pending_save_queue.clear();
    for (const QString &n : std::as_const(pulse_order)) {
        const auto it = pulses.constFind(n);
        if (it != pulses.constEnd() && it->is_modified && _pulse_is_valid(*it))
            pending_save_queue.append(n);
    }
    _save_next_in_queue();
}

void ManagePulsesWindow::_save_next_in_queue()
{
    // The queue holds names. By the time a name comes up its record may be gone, or the name may
    // belong to another record (a name list brings the instrument's pulse of a name deleted here,
    // its steps not fetched yet): only a record with steps to save is sent.
    const auto worth_saving = [this](const QString &name) {
        const auto it = pulses.constFind(name);
        return it != pulses.constEnd() && !pulse_sync::needs_fetch(*it) && _pulse_is_valid(*it);
    };
    while (!pending_save_queue.isEmpty() && !worth_saving(pending_save_queue.first()))
        pending_save_queue.removeFirst();
    if (pending_save_queue.isEmpty()) {
        _update_buttons();
        return;
    }
    const QString head = pending_save_queue.first();
    const DeviceMessage command = pulse_sync::save_command(pulses.value(head));
    saves_in_flight.append({head, command["pulse"]});
    _send(command);
}

bool ManagePulsesWindow::_current_steps_missing()
{
    const PulseRecord *rec = current_record();
    return rec && pulse_sync::needs_fetch(*rec);
}

void ManagePulsesWindow::_fetch_current_again()
{
    if (_is_device_load_busy() || !_can_send_pulse_commands() || !_current_steps_missing())
        return;
    _request_single_pulse(current_record()->instrument_name());
}

void ManagePulsesWindow::_reload_current()
{
    if (_is_device_load_busy() || !_can_send_pulse_commands())
        return;
    const PulseRecord *rec = current_record();
    if (!rec)
        return;
    if (rec->loaded_from_device || rec->ever_saved_to_device)
        _request_single_pulse(rec->old_name.isEmpty() ? rec->name : rec->old_name);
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
    if (main_window)
        main_window->clear_capture_graph();
    _send(*payload);
}

void ManagePulsesWindow::_run_pulse()
{
    const auto payload = _build_run_payload(spin_count->value(), spin_ppm->value());
    if (!payload)
        return;
    if (main_window)
        main_window->clear_capture_graph();
    _send(*payload);
}

// ---------------------------------------------------------------- files

void ManagePulsesWindow::_export_pulses()
{
    if (_is_device_load_busy())
        return;
    _persist_current_editor_changes(true);
    const bool connected = _is_device_connected();
    if (connected && _any_modified()) {
        prompts().warning(this, tr("Unsaved"), tr("Please save all pulse signals before export."));
        return;
    }
    const QString path = prompts().save_file(this, tr("Export Pulses"), QString(), tr(FILE_FILTER), nullptr);
    if (path.isEmpty())
        return;
    if (connected && !pulse_sync::missing_pulse_names(pulses, pulse_order).isEmpty()) {
        pending_export_path = path;
        _request_missing_pulses();
        return;
    }
    _write_export_file(path);
}

void ManagePulsesWindow::_finish_export_if_ready()
{
    if (!pending_export_path)
        return;
    if (!pulse_sync::missing_pulse_names(pulses, pulse_order).isEmpty())
        return;
    const QString path = *pending_export_path;
    pending_export_path.reset();
    _write_export_file(path);
}

void ManagePulsesWindow::_write_export_file(const QString &path)
{
    if (const auto error = pulse_files::write_file(path, pulse_files::export_bytes(pulses, pulse_order)))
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
    if (pulse_files::has_name_conflict(pulses, parsed.entries)) {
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
    pulse_files::merge_into(pulses, pulse_order, parsed.entries, strategy, _names_on_the_way());
    // The refresh reselects the current pulse, which reloads its editors with the imported steps.
    _refresh_pulse_list();
    if (!pulse_order.isEmpty() && !current_pulse_name)
        _select_pulse_by_name(pulse_order.first());
    _update_buttons();
    _save_all();
}
