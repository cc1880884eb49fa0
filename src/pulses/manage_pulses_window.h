#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/device_message.h"
#include "core/pulse_library.h"
#include "core/pulse_model.h"

class InstrumentSession;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTimer;
class StepEditor;

// What the pulse library window asks of the window that opened it, at the moment of use.
struct PulseWindowHost
{
    // Steps in Debug mode and the voltage graph are offered in service mode only.
    std::function<bool()> service_mode;
    // A run starts on an empty graph.
    std::function<void()> clear_capture_graph;
};

// The pulse library: lists the instrument's pulses, edits a working copy, saves, deletes, runs,
// imports and exports them. While open it keeps the instrument on its "USB Mode" screen, because
// pulse commands are only accepted there, and it locks its controls while fetching pulses.
// The records and their synchronisation with the instrument live in PulseLibrary (the rules in
// pulse_model, pulse_sync and pulse_files); this class asks the user and shows the library.
class ManagePulsesWindow : public QDialog
{
    Q_OBJECT
public:
    // The instrument is reached through `session`, which must outlive the window.
    ManagePulsesWindow(InstrumentSession *session, PulseWindowHost host, const QStringList &names,
                       QWidget *parent = nullptr);

    // Called by the main window.
    void handle_pulse_response(const DeviceMessage &payload);
    void on_parent_screen_changed(const QString &screen);
    void retranslate_ui();

    // List, selection and editing.
    void _refresh_pulse_list();
    void _select_pulse_by_name(const QString &name);
    void _update_list_item_text(const QString &name);
    void _on_pulse_selected(QListWidgetItem *current);
    void _load_record_into_editor(const PulseRecord &record);
    void _clear_editor();
    void _on_editor_changed();
    void _persist_current_editor_changes(bool refresh_list = true);
    void _add_pulse();
    void _delete_pulse();
    void _add_step();
    void _delete_step(int index);
    void _move_step(int from, int to);
    void _rename_current_pulse();
    void _update_buttons();
    void _guard_usb_mode();

    // Readiness.
    bool _is_device_connected() const;
    bool _is_usb_mode_active() const;
    bool _is_safe_to_switch_screen() const;
    bool _can_send_pulse_commands() const;
    bool _is_device_load_busy() const;

    // Synchronisation with the instrument: the library holds the rules; these apply the user's
    // requests to it and show what it did.
    static std::optional<QStringList> _extract_list_names(const DeviceMessage &payload);
    void _save_current();
    void _save_all();
    void _reload_current();
    // Asks again for the steps of the current pulse after they failed to arrive.
    void _fetch_current_again();
    // True when the current record's steps never arrived (nothing may be built on it yet).
    bool _current_steps_missing() const;

    // Running.
    std::optional<DeviceMessage> _build_run_payload(int repetition, int ppm);
    void _run_single();
    void _run_pulse();

    // Files.
    void _export_pulses();
    void _finish_export_if_ready();
    void _write_export_file(const QString &path);
    void _import_pulses();

    const PulseRecord *current_record() const;
    PulseLibrary *library() const { return library_; }

    // State.
    InstrumentSession *session_ = nullptr;
    PulseWindowHost host_;
    std::optional<QString> current_pulse_name;
    bool _loading_editor = false;
    bool _current_pulse_edited = false;
    bool _last_device_ready = false;
    std::optional<QString> pending_export_path;
    QTimer *screen_guard_timer = nullptr;

    static constexpr int GUARD_INTERVAL_MS = 1000;

    // Widgets.
    QPushButton *btn_add = nullptr;
    QPushButton *btn_delete = nullptr;
    QListWidget *list_pulses = nullptr;
    QPushButton *btn_import = nullptr;
    QPushButton *btn_export = nullptr;
    QLabel *lbl_name = nullptr;
    QLineEdit *edit_name = nullptr;
    QPushButton *btn_add_step = nullptr;
    QWidget *missing_steps_row = nullptr;
    QLabel *lbl_missing_steps = nullptr;
    QPushButton *btn_fetch_again = nullptr;
    QScrollArea *scroll_steps = nullptr;
    QWidget *steps_container = nullptr;
    QHBoxLayout *steps_layout = nullptr;
    QList<QPointer<StepEditor>> step_editors;
    QLabel *lbl_count = nullptr;
    QSpinBox *spin_count = nullptr;
    QLabel *lbl_ppm = nullptr;
    QSpinBox *spin_ppm = nullptr;
    QPushButton *btn_single = nullptr;
    QPushButton *btn_save = nullptr;
    QPushButton *btn_save_all = nullptr;
    QPushButton *btn_run = nullptr;
    QPushButton *btn_reset = nullptr;
    QPushButton *btn_cancel = nullptr;
    QCheckBox *chk_voltage_graph = nullptr;

public Q_SLOTS:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void _build_layout();
    void connect_library();
    void _send(const DeviceMessage &message);
    // What the library tells: a name list replaced it, a record was renamed back or removed.
    void show_names_replaced();
    void show_record_renamed(const QString &from, const QString &to);
    void show_record_removed(const QString &name, qsizetype position);
    bool _confirm_discard();

    PulseLibrary *library_ = nullptr;
    bool _closing = false;
    bool _reselecting = false;
};
