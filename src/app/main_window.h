#pragma once

#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "core/device_message.h"
#include "core/measurement_state.h"
#include "core/pulse_status_record.h"
#include "core/runtime_settings.h"

class QAction;
class QApplication;
class QDialog;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QMenu;
class QMouseEvent;
class QPushButton;
class QTimer;
class QTranslator;
class QVBoxLayout;
class QWidget;

class AheWindow;
class ConfigManager;
class CycleTestWindow;
class DeviceWorker;
class DiagnosticWindow;
class GraphWidget;
class InstrumentSession;
class LogWindow;
class MainWindowKeyFilter;
class ManagePulsesWindow;
class PreferencesDialog;
class PulseStatusController;
class UiBuilder;
class UpdateCheckThread;

// The single top-level window and controller: owns the link, routes every device message, keeps
// the connection state and opens the tool windows. The member functions are defined in several
// files, one per area (main_window*.cpp); fields other areas read are public, as they are shared
// state of the whole program.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    static inline const QString SOFTWARE_VERSION = QStringLiteral("1.0.34");

    // `worker` replaces the worker choice (tests pass a fake); the window takes ownership.
    MainWindow(QApplication *app, QTranslator *translator, ConfigManager *config_manager,
               DeviceWorker *worker = nullptr);
    ~MainWindow() override;

    // ---- core: connection, routing, status bar, window openers (main_window.cpp) ----
    void update_connection_status(bool connected, const QString &port, const QString &serial_number);
    void handle_data(const DeviceMessage &data);
    void update_system_status(const DeviceMessage &system_data);
    void update_status_bar();
    void show_about_dialog();
    void show_firmware_update_dialog();
    void show_diagnostics_window();
    void show_preferences_dialog();
    void on_preferences_closed();
    void show_log_window();
    void stop_pulse();
    void on_serial_clicked(QMouseEvent *event);
    void _close_usb_tool_windows();
    static int _coerce_int(const DeviceMessage &value, int default_value = 0);
    void change_language(const QString &lang);
    bool is_connected() const { return port_name.has_value() && !port_name->isEmpty(); }
    // Hands a message to the worker (there is none only in a build without a link).
    void _send(const DeviceMessage &message);
    // The instrument as the tool windows see it; kept in step with the fields below.
    InstrumentSession *session() const { return session_; }
    // Runs a modal dialog and returns its result; tests replace it so that nothing blocks.
    std::function<int(QDialog *)> run_modal_dialog;

    // ---- screen mirror, keypad, hidden modes (main_window_screen.cpp) ----
    void update_screen_frame(const DeviceMessage &ui_data);
    void periodic_frame_update();
    void send_ui_command(const QString &command);
    // The keyboard: MainWindowKeyFilter hands over the key events of every widget of this window
    // (and every release in the program). Both return true when the key belongs to the keypad
    // handling (is_keypad_key), which keeps it from the focused widget.
    bool handle_key_press(QKeyEvent *event);
    bool handle_key_release(QKeyEvent *event);
    static bool is_keypad_key(const QKeyEvent *event);
    void handle_key_repeat();
    // Ends a held arrow's repeat at once; nothing more is sent for it.
    void stop_key_repeat();
    void toggle_expert_mode();
    void toggle_service_mode();

    // ---- measurement area and saving (main_window_measurement.cpp) ----
    void update_measurement_ui();
    void reset_graph();
    void clear_capture_graph();
    void save_graph_image();
    void save_screen_image();
    void save_raw_data();
    static QString _sanitize_file_stem(const QString &text);
    QString _default_image_output_dir() const;
    static QString _next_available_image_path(const QString &output_dir, const QString &base_name, int start_index = 1);
    QString _default_img_image_path() const;
    QString _default_screen_image_path() const;
    void _persist_last_image_save_folder(const QString &file_name);

    // ---- pulse status (main_window_pulse_status.cpp) ----
    void handle_pulse_data(const DeviceMessage &payload);
    void _update_pulse_status(const DeviceMessage &payload);
    void refresh_pulse_status_ui();
    void reset_pulse_status_ui();

    // ---- pulse library window (main_window_pulses.cpp) ----
    void request_manage_pulses_window();
    void _open_manage_pulses_window(const QStringList &names);
    void _on_manage_pulses_closed(int result);
    void update_manage_pulses_button_state();

    // ---- cycle test and AHE windows (main_window_tools.cpp) ----
    void request_cycle_test_window();
    void request_ahe_window();
    void _open_cycle_test_window();
    void _open_ahe_window();
    void _on_cycle_test_closed(int result);
    void _on_ahe_closed(int result);
    bool _can_request_cycle_test_screen() const;
    bool _can_request_ahe_screen() const;
    void update_cycle_test_button_state();
    void update_ahe_button_state();
    // The process-wide holder of the test parameters, obtained on construction.
    RuntimeSettings *runtime_settings = &RuntimeSettings::instance();

    // ---- firmware and software updates (main_window_updates.cpp) ----
    static bool _is_version_newer(const QString &candidate, const QString &current);
    void check_firmware_update();
    void check_software_update();
    void run_software_update_check();
    void on_update_available(const DeviceMessage &version_info, const QString &channel_url);

    // ---- shared state (read by every area at the moment of use) ----
    std::optional<QString> port_name;
    QApplication *app = nullptr;
    QTranslator *translator = nullptr;
    ConfigManager *config_manager = nullptr;
    QPointer<UpdateCheckThread> update_thread;
    std::optional<QString> FirmwareVersion;
    std::optional<QString> HardwareRevision;
    QString AutomaticUiModeActive = QStringLiteral("manual");
    QString ActiveScreen;
    bool SafeToSwitchScreen = false;
    bool expert_mode = false;
    bool service_mode = false;
    QList<int> expert_sequence;
    QList<int> service_sequence;
    double last_key_time = 0.0;
    QTimer *key_repeat_timer = nullptr;
    std::optional<QString> current_repeat_cmd;
    std::optional<int> current_repeat_key;
    std::optional<DeviceMessage> current_capture_data;
    std::optional<QString> serial_number;
    PulseStatusRecord last_pulse_status;
    MeasurementState last_coil_data;
    QStringList _pulse_error_keys;
    QPointer<PreferencesDialog> preferences_dialog;
    QPointer<LogWindow> log_window;
    QPointer<CycleTestWindow> cycle_test_window;
    QPointer<AheWindow> ahe_window;
    QPointer<ManagePulsesWindow> manage_pulses_window;
    QPointer<DiagnosticWindow> diagnostics_window;
    bool _initial_window_positioned = false;
    GraphWidget *plot_widget = nullptr;
    QVBoxLayout *screen_layout = nullptr;
    UiBuilder *ui_builder = nullptr;
    DeviceWorker *usb_worker = nullptr;
    int FRAME_UPDATE_TIME_MS = 250;
    QTimer *frame_update_timer = nullptr;
    double last_frame_time = 0.0;
    double last_auto_ui_request_time = 0.0;

    // ---- widgets made by UiBuilder ----
    QMenu *settings_menu = nullptr;
    QMenu *lang_menu = nullptr;
    QMenu *help_menu = nullptr;
    QList<QAction *> language_actions;
    QAction *action_preferences = nullptr;
    QAction *action_log_window = nullptr;
    QAction *action_about = nullptr;
    QAction *action_fw_update = nullptr;
    QAction *action_diagnostics = nullptr;
    QLabel *lbl_fw = nullptr;
    QLabel *lbl_hw = nullptr;
    QLabel *lbl_serial = nullptr;
    QLabel *lbl_com = nullptr;
    QLabel *screen_label = nullptr;
    QWidget *btn_container = nullptr;
    QWidget *dpad_widget = nullptr;
    QPushButton *btn_up = nullptr;
    QPushButton *btn_down = nullptr;
    QPushButton *btn_left = nullptr;
    QPushButton *btn_right = nullptr;
    QPushButton *btn_start = nullptr;
    QWidget *measurement_container = nullptr;
    QPushButton *btn_stop_pulse = nullptr;
    QPushButton *btn_save_img = nullptr;
    QPushButton *btn_reset_graph = nullptr;
    QPushButton *btn_ahe = nullptr;
    QPushButton *btn_cycle_test = nullptr;
    QPushButton *btn_manage_pulses = nullptr;
    QPushButton *btn_save_screen = nullptr;
    QPushButton *btn_save_raw = nullptr;
    QWidget *pulse_status_container = nullptr;
    PulseStatusController *pulse_status_controller = nullptr;
    QLabel *lbl_pulse_status = nullptr;
    QMap<QString, QLabel *> pulse_error_labels;
    QList<QWidget *> expert_widgets;
    QList<QWidget *> service_widgets;
    // Measurement panel labels (built by setup_measurement_area).
    QMap<QString, QLabel *> measurement_name_labels;
    QMap<QString, QLabel *> measurement_value_labels;
    QMap<QString, QLabel *> measurement_unit_labels;
    // The same labels under their row names; the inductance row is built but kept hidden.
    QLabel *lbl_type_name = nullptr;
    QLabel *lbl_type_value = nullptr;
    QLabel *lbl_type_unit = nullptr;
    QLabel *lbl_resistance_name = nullptr;
    QLabel *lbl_resistance_value = nullptr;
    QLabel *lbl_resistance_unit = nullptr;
    QLabel *lbl_actuator_current_name = nullptr;
    QLabel *lbl_actuator_current_value = nullptr;
    QLabel *lbl_actuator_current_unit = nullptr;
    QLabel *lbl_opening_time_name = nullptr;
    QLabel *lbl_opening_time_value = nullptr;
    QLabel *lbl_opening_time_unit = nullptr;
    QLabel *lbl_inductance_name = nullptr;
    QLabel *lbl_inductance_value = nullptr;
    QLabel *lbl_inductance_unit = nullptr;
    // Set by initialize_measurement_state; until then the panel functions do nothing.
    bool measurement_state_ready = false;

protected:
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The last release that ended a held arrow's repeat. An X server repeats a held key as a
    // release and a press that carry one timestamp; Qt does not always recognise the pair as the
    // system's repeat, and the press would then count as a new one.
    struct ReleasedArrow
    {
        int key = 0;
        QString command;
        quint64 timestamp = 0;
        int remaining_ms = 0; // until the next repeat, when it was released
    };
    std::optional<ReleasedArrow> released_arrow_;

    bool _worker_stopped = false;
    InstrumentSession *session_ = nullptr;
    std::unique_ptr<MainWindowKeyFilter> key_filter_;
};
