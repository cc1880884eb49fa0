#pragma once

#include <QList>
#include <QMap>
#include <QString>

class GraphWidget;
class MeasurementPanel;
class PulseStatusController;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The main window's widgets, as UiBuilder makes them: the graph on the left; on the right the
// mirrored screen with its keypad, the measurement, the column of buttons and the pulse status;
// the menus and the status bar. The window owns them through Qt's parent chain.
struct MainWindowUi
{
    GraphWidget *plot_widget = nullptr;
    QVBoxLayout *screen_layout = nullptr; // the right-hand column

    QMenu *settings_menu = nullptr;
    QMenu *lang_menu = nullptr;
    QMenu *help_menu = nullptr;
    // One per language; each action's data is the language code.
    QList<QAction *> language_actions;
    QAction *action_preferences = nullptr;
    QAction *action_log_window = nullptr;
    QAction *action_about = nullptr;
    QAction *action_fw_update = nullptr;
    QAction *action_check_updates = nullptr;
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

    MeasurementPanel *measurement_panel = nullptr;

    QPushButton *btn_stop_pulse = nullptr;
    QPushButton *btn_save_img = nullptr;
    QPushButton *btn_reset_graph = nullptr;
    QPushButton *btn_ahe = nullptr;
    QPushButton *btn_cycle_test = nullptr;
    QPushButton *btn_manage_pulses = nullptr;
    QPushButton *btn_save_screen = nullptr;
    QPushButton *btn_save_raw = nullptr;
    QPushButton *btn_report = nullptr;
    // Shown only in the expert and the service mode.
    QList<QWidget *> expert_widgets;
    QList<QWidget *> service_widgets;

    QWidget *pulse_status_container = nullptr;
    PulseStatusController *pulse_status = nullptr;
    QLabel *lbl_pulse_status = nullptr;
    QMap<QString, QLabel *> pulse_error_labels;
};
