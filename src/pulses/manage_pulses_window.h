#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/device_message.h"
#include "core/pulse_files.h"
#include "core/pulse_library.h"
#include "core/pulse_model.h"
#include "core/pulse_status_record.h"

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
class PulsePreview;
class PulseResultLine;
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
// pulse_model, pulse_sync and pulse_files); this class asks the user and shows the library. The
// import, export and closing questions are in manage_pulses_window_files.cpp.
class ManagePulsesWindow : public QDialog
{
    Q_OBJECT
public:
    struct Widgets
    {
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
        QLabel *lbl_kept_whole = nullptr;
        QPushButton *btn_fetch_again = nullptr;
        QScrollArea *scroll_steps = nullptr;
        QWidget *steps_container = nullptr;
        QHBoxLayout *steps_layout = nullptr;
        // One per step of the pulse being edited, in order.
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
        PulsePreview *pulse_preview = nullptr;
        // Under the list: the name list did not come and is being asked for again.
        QLabel *lbl_list_missing = nullptr;
        // The last pulse test's state, counters and faults, as the main window's badges show them:
        // this window covers those badges on a laptop screen.
        PulseResultLine *lbl_test_result = nullptr;
    };

    // The instrument is reached through `session`, which must outlive the window.
    ManagePulsesWindow(InstrumentSession *session, PulseWindowHost host, const QStringList &names,
                       QWidget *parent = nullptr);

    const Widgets &ui() const { return ui_; }
    PulseLibrary *library() const { return library_; }
    const PulseRecord *current_record() const;
    const std::optional<QString> &current_pulse_name() const { return current_pulse_name_; }
    // An export waiting for the steps of every pulse to arrive.
    const std::optional<QString> &pending_export_path() const { return pending_export_path_; }
    // Keeps the instrument on its USB Mode screen while the window is shown.
    const QTimer *screen_guard_timer() const { return screen_guard_timer_; }

    // A pulse message from the instrument (its "pulse" member), passed through the session as the
    // link would; the window takes the instrument's answers from the session's signals.
    void handle_pulse_response(const DeviceMessage &payload);
    // Called by the main window.
    void on_parent_screen_changed(const QString &screen);
    void show_pulse_status(const PulseStatusRecord &status, bool running = false);
    void retranslate_ui();

    // What the buttons do.
    void select_pulse_by_name(const QString &name);
    void add_pulse();
    void delete_pulse();
    void add_step();
    void delete_step(int index);
    void move_step(int from, int to);
    void rename_current_pulse();
    void save_current();
    void save_all();
    void reload_current();
    // Asks again for the steps of the current pulse after they failed to arrive.
    void fetch_current_again();
    void run_single();
    void run_pulse();
    void export_pulses();
    void import_pulses();

    // Renews which controls are offered for the current state.
    void update_buttons();
    // Brings the instrument back to its USB Mode screen when it left it.
    void guard_usb_mode();
    // True while the steps of listed pulses are still being fetched.
    bool is_device_load_busy() const;

Q_SIGNALS:
    // A pulse program was sent to run (the report notes it with the result).
    void pulse_program_ran(const QString &name, const QList<EditorStep> &steps);

public Q_SLOTS:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    static constexpr int kGuardIntervalMs = 1000;

    void build_layout();
    void connect_library();
    // False when the link would not take the command (the user is told).
    bool send(const DeviceMessage &message);
    // Sends a pulse command as a request of its kind; 0 when the link would not take it.
    PulseLibrary::RequestId request(RequestKind kind, const DeviceMessage &command);
    // Logs a command the link would not take and, unless the window is closing, tells the user.
    void report_unsent(const DeviceMessage &command, const QString &why);
    void connect_session();
    // A name list that does not come is noticed, said and asked for again.
    void watch_list_request();

    // List, selection and editing.
    void refresh_pulse_list();
    void update_list_item_text(const QString &name);
    void on_pulse_selected(QListWidgetItem *current);
    void load_record_into_editor(const PulseRecord &record);
    void clear_editor();
    void on_editor_changed();
    void persist_current_editor_changes(bool refresh_list = true);

    // Readiness.
    bool is_device_connected() const;
    bool is_usb_mode_active() const;
    bool is_safe_to_switch_screen() const;
    bool can_send_pulse_commands() const;

    // True when the current record's steps never arrived (nothing may be built on it yet).
    bool current_steps_missing() const;
    std::optional<DeviceMessage> build_run_payload(int repetition, int ppm);
    // Sends the selected pulse as a run and tells the main window what ran.
    void run_program(int repetition, int ppm);
    void finish_export_if_ready();
    void write_export_file(const QString &path);
    // The import once the file is chosen and read; false when the library turned busy meanwhile.
    bool refuse_while_busy();
    void tell_left_out(const QList<pulse_files::LeftOut> &left_out);
    void show_records_moved_aside(const QList<pulse_sync::MovedAside> &moved);
    // A rename confirmed while pulses were being fetched, applied when that is done.
    void apply_deferred_rename();

    // What the library tells: a name list replaced it, a record was renamed back or removed.
    void show_names_replaced();
    void show_record_renamed(const QString &from, const QString &to);
    void show_record_removed(const QString &name, qsizetype position);
    bool confirm_discard();

    static constexpr int kListTimeoutMs = 2000;
    static constexpr int kListKeepMs = 2000;

    InstrumentSession *session_ = nullptr;
    quint64 list_request_ = 0; // the last name list request (an InstrumentSession::RequestId)
    PulseWindowHost host_;
    PulseLibrary *library_ = nullptr;
    Widgets ui_;
    QTimer *screen_guard_timer_ = nullptr;
    std::optional<QString> current_pulse_name_;
    std::optional<QString> pending_export_path_;
    // The pulse and the name typed for it while the library was busy.
    std::optional<std::pair<QString, QString>> deferred_rename_;
    // Once the user has set the "Voltage Graph" box, it chooses the channels of every run.
    bool voltage_graph_chosen_ = false;
    bool loading_editor_ = false;
    bool current_pulse_edited_ = false;
    bool last_device_ready_ = false;
    bool closing_ = false;
    bool reselecting_ = false;
    bool unsent_warning_pending_ = false;
};
