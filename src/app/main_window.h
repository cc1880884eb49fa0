#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "app/main_window_ui.h"
#include "core/csv_table.h"
#include "core/device_message.h"
#include "core/protocol.h"
#include "core/pulse_status_record.h"
#include "core/test_set.h"
#include "history/job_server.h"

class QDialog;
class QMouseEvent;
class QTimer;
class QTranslator;

class AheWindow;
class ConfigManager;
class CycleTestWindow;
class ToolWindows;
class DeviceWorker;
class DiagnosticWindow;
class InstrumentSession;
class JobSender;
class PasswordStore;
class Keypad;
class LogWindow;
class ManagePulsesWindow;
class PreferencesDialog;
class ReportWindow;
class UpdateChecks;
class WindowKeyFilter;

// The program's one top-level window. It builds the layout (UiBuilder) and the menus, makes the
// instrument session over the worker that start-up chose, subscribes its own areas to the
// session's signals, and opens the tool windows, which subscribe themselves. The areas are
// defined in their own files (main_window_*.cpp); what the instrument reported lives in the
// session, and every window sees the instrument only through it.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // `worker` is the link start-up chose (tests pass a fake); the session takes it. Null: no link.
    MainWindow(QTranslator *translator, ConfigManager *config_manager, DeviceWorker *worker);
    ~MainWindow() override;

    // ---- what tests and the start-up reach ----
    InstrumentSession *session() const { return session_; }
    const MainWindowUi &ui() const { return ui_; }
    Keypad *keypad() const { return keypad_; }
    // Runs a modal dialog and returns its result; tests replace it so that nothing blocks.
    void set_dialog_runner(std::function<int(QDialog *)> runner) { run_modal_dialog_ = std::move(runner); }

    // ---- connection, status bar, menus (main_window.cpp) ----
    void update_status_bar();
    bool is_connected() const;
    void show_about_dialog();
    void show_firmware_update_dialog();
    void show_diagnostics_window();
    void show_preferences_dialog();
    void show_log_window();
    void change_language(const QString &lang);
    void stop_pulse();
    void close_usb_tool_windows();
    LogWindow *log_window() const;
    PreferencesDialog *preferences_dialog() const;
    DiagnosticWindow *diagnostics_window() const;

    // ---- screen mirror, keypad, hidden modes (main_window_screen.cpp) ----
    void send_ui_command(const QString &command);
    bool expert_mode() const { return expert_mode_; }
    bool service_mode() const { return service_mode_; }
    void toggle_expert_mode();
    void toggle_service_mode();
    // Sets both modes at once, as the chords would leave them (service implies expert).
    void set_modes(bool expert, bool service);

    // ---- graph and saving (main_window_measurement.cpp) ----
    void reset_graph();
    void save_graph_image();
    void save_screen_image();
    void save_raw_data();
    // The graph's series as CSV: time and each series with its unit.
    QByteArray graph_csv(const CsvStyle &style = {}) const;
    // Where the save dialogs start.
    QString default_image_output_dir() const;
    QString default_img_image_path() const;
    QString default_screen_image_path() const;

    // ---- pulse status (main_window_pulse_status.cpp) ----
    void refresh_pulse_status_ui();
    void reset_pulse_status_ui();

    // ---- pulse library window (main_window_pulses.cpp) ----
    void request_manage_pulses_window();
    void open_manage_pulses_window(const QStringList &names);
    ManagePulsesWindow *manage_pulses_window() const;

    // ---- cycle test and AHE windows (main_window_tools.cpp) ----
    void request_cycle_test_window();
    void request_ahe_window();
    // Enables the two buttons when their screen may be asked for now.
    void update_tool_button_states();
    CycleTestWindow *cycle_test_window() const;
    AheWindow *ahe_window() const;

    // ---- test set and report (main_window_report.cpp) ----
    void show_report_window();
    // Places a new report window beside the screen and keypad column, sized to the room there.
    void place_report_window(QWidget *window) const;
    ReportWindow *report_window() const;
    // What the instrument shows now, as one injector of a test set.
    InjectorEntry current_result() const;
    // Where the report window keeps its set; tests point it at a temporary folder.
    void set_test_set_path(const QString &path) { test_set_path_ = path; }

    // The daily firmware and software update checks.
    UpdateChecks *updates() const { return updates_; }

    // ---- the job server the benches share (main_window_job_server.cpp) ----
    // Sends finished jobs while a server is configured; none otherwise.
    const JobSender *job_sender() const { return job_sender_.get(); }
    // Replaces the keyring (tests pass a store of their own); before the first use.
    void set_password_store(std::unique_ptr<PasswordStore> store);

protected:
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    // Shrinks the window to the screen's free area (its frame counted) and centres it there.
    void fit_to_screen();
    // The window manager's frame around the window, or the last one seen while it is unknown.
    QSize frame_size() const;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connect_ui();
    // Each area of this window subscribes to the session's signal for what it shows.
    void subscribe_areas();
    void show_system_status(const protocol::SystemStatus &status);
    void show_screen_frame(const protocol::ScreenUpdate &update);
    void on_connection_changed(bool connected);
    void retranslate_ui();
    void update_mode_ui();
    void grow_within_screen();
    QString configured_language() const;
    void send(const DeviceMessage &message);
    void on_serial_clicked(QMouseEvent *event);
    void on_preferences_closed();
    // Tells the user that config.json was damaged and set aside at start-up.
    void tell_damaged_config();

    void show_pulse_status(bool running);
    void on_manage_pulses_closed(int result);

    void persist_last_image_save_folder(const QString &file_name);

    // Reads the configured server's password from the keyring, then starts sending.
    void start_job_server();
    // Sends to `server` from now on (stops sending when it has no host).
    void use_job_server(const JobServerSettings &server);
    PasswordStore *password_store();
    QString job_database_path() const;

    QTranslator *translator_ = nullptr;
    ConfigManager *config_manager_ = nullptr;
    InstrumentSession *session_ = nullptr;
    MainWindowUi ui_;
    std::function<int(QDialog *)> run_modal_dialog_;

    Keypad *keypad_ = nullptr;
    std::unique_ptr<WindowKeyFilter> key_filter_;
    bool expert_mode_ = false;
    bool service_mode_ = false;


    QPointer<PreferencesDialog> preferences_dialog_;
    QPointer<LogWindow> log_window_;
    ToolWindows *tool_windows_ = nullptr;
    QPointer<ManagePulsesWindow> manage_pulses_window_;
    QPointer<DiagnosticWindow> diagnostics_window_; // while open
    QPointer<DiagnosticWindow> kept_diagnostics_window_;
    QPointer<ReportWindow> report_window_;
    QString test_set_path_;
    // The pulse program the library window last ran, for the test set.
    std::optional<PulseProgram> last_pulse_program_;
    UpdateChecks *updates_ = nullptr;
    std::unique_ptr<PasswordStore> password_store_;
    JobServerSettings job_server_;
    std::unique_ptr<JobSender> job_sender_;
    bool grow_pending_ = false;
    bool initial_window_positioned_ = false;
    bool fitted_with_frame_ = false;
    mutable QSize frame_seen_;
};
