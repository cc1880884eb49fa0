#include "app/ui_builder.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "app/main_window.h"
#include "core/config_manager.h"
#include "link/device_worker.h"
#include "measurement/graph_widget.h"
#include "measurement/measurement_panel.h"
#include "pulses/manage_pulses_window.h"
#include "pulses/pulse_status_controller.h"
#include "settings/language_dialog.h"
#include "settings/log_window.h"
#include "tools/ahe_window.h"
#include "tools/cycle_test_window.h"

namespace {
constexpr int KEY_SIZE = 40;
constexpr int REPEAT_DELAY_MS = 500;
constexpr int REPEAT_INTERVAL_MS = 150;

// A border of its own makes the style sheet draw the whole button, so the red is the red given
// and not a tint of the platform's bevel.
const char *const STOP_STYLE =
    "QPushButton { background-color: #d32f2f; color: white; border: 1px solid #b71c1c; border-radius: 3px;"
    " padding: 5px; }"
    "QPushButton:hover { background-color: #e53935; }"
    "QPushButton:pressed { background-color: #b71c1c; }";
} // namespace

UiBuilder::UiBuilder(MainWindow *main_window) : QObject(main_window), mw(main_window) {}

void UiBuilder::setup_ui()
{
    _build_menus();
    _build_status_bar();
    _build_screen_area();
    setup_measurement_area(mw);
    _build_controls();
    retranslate_ui();
}

void UiBuilder::_build_menus()
{
    QMenuBar *bar = mw->menuBar();
    mw->settings_menu = bar->addMenu(QString());
    mw->lang_menu = mw->settings_menu->addMenu(QString());
    for (const auto &language : LanguageDialog::get_language_list()) {
        QAction *action = mw->lang_menu->addAction(language.name);
        const QString code = language.code;
        connect(action, &QAction::triggered, mw, [this, code] { mw->change_language(code); });
        mw->language_actions.append(action);
    }
    mw->action_preferences = mw->settings_menu->addAction(QString());
    connect(mw->action_preferences, &QAction::triggered, mw, &MainWindow::show_preferences_dialog);
    mw->action_log_window = mw->settings_menu->addAction(QString());
    connect(mw->action_log_window, &QAction::triggered, mw, &MainWindow::show_log_window);
    mw->action_log_window->setVisible(false);

    mw->help_menu = bar->addMenu(QString());
    mw->action_about = mw->help_menu->addAction(QString());
    connect(mw->action_about, &QAction::triggered, mw, &MainWindow::show_about_dialog);
    mw->action_fw_update = mw->help_menu->addAction(QString());
    connect(mw->action_fw_update, &QAction::triggered, mw, &MainWindow::show_firmware_update_dialog);
    mw->action_diagnostics = mw->help_menu->addAction(QString());
    connect(mw->action_diagnostics, &QAction::triggered, mw, &MainWindow::show_diagnostics_window);
    mw->action_diagnostics->setVisible(false);
}

void UiBuilder::_build_status_bar()
{
    QStatusBar *bar = mw->statusBar();
    bar->setStyleSheet(QStringLiteral("QStatusBar::item {border: none;}"));
    mw->lbl_fw = new QLabel(bar);
    mw->lbl_hw = new QLabel(bar);
    mw->lbl_serial = new QLabel(bar);
    mw->lbl_com = new QLabel(bar);
    for (QLabel *label : {mw->lbl_fw, mw->lbl_hw, mw->lbl_serial, mw->lbl_com}) {
        label->setTextFormat(Qt::PlainText); // the instrument's own texts, never markup
        bar->addPermanentWidget(label);
    }
    // A press on the serial number copies it.
    mw->lbl_serial->installEventFilter(mw);
}

QPushButton *UiBuilder::_keypad_button(const QString &text, const QString &command, QSize size)
{
    auto *button = new QPushButton(text);
    button->setFixedSize(size);
    // The keypad must not take the keyboard focus: the arrow keys belong to the instrument.
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QPushButton::clicked, mw, [this, command] { mw->send_ui_command(command); });
    return button;
}

void UiBuilder::_build_screen_area()
{
    mw->screen_label = new QLabel;
    mw->screen_label->setObjectName(QStringLiteral("screen_label"));
    mw->screen_label->setFixedSize(266, 138);
    mw->screen_label->setStyleSheet(QStringLiteral("background-color: black; border: 5px solid black;"));
    mw->screen_label->setAlignment(Qt::AlignCenter);
    mw->screen_label->setFocusPolicy(Qt::ClickFocus);
    mw->screen_layout->addWidget(mw->screen_label, 0, Qt::AlignHCenter);

    mw->btn_container = new QWidget;
    auto *row = new QHBoxLayout(mw->btn_container);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    mw->dpad_widget = new QWidget;
    auto *grid = new QGridLayout(mw->dpad_widget);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    const QSize key(KEY_SIZE, KEY_SIZE);
    mw->btn_up = _keypad_button(QString::fromUtf8("↑"), QStringLiteral("up"), key);
    mw->btn_left = _keypad_button(QString::fromUtf8("←"), QStringLiteral("back"), key);
    mw->btn_right = _keypad_button(QString::fromUtf8("→"), QStringLiteral("enter"), key);
    mw->btn_down = _keypad_button(QString::fromUtf8("↓"), QStringLiteral("down"), key);
    for (QPushButton *repeating : {mw->btn_up, mw->btn_down}) {
        repeating->setAutoRepeat(true);
        repeating->setAutoRepeatDelay(REPEAT_DELAY_MS);
        repeating->setAutoRepeatInterval(REPEAT_INTERVAL_MS);
    }
    grid->addWidget(mw->btn_up, 0, 1);
    grid->addWidget(mw->btn_left, 1, 0);
    grid->addWidget(mw->btn_right, 1, 2);
    grid->addWidget(mw->btn_down, 2, 1);
    mw->btn_start = _keypad_button(QStringLiteral("START"), QStringLiteral("start"), QSize(80, KEY_SIZE));

    row->addWidget(mw->dpad_widget);
    row->addWidget(mw->btn_start, 0, Qt::AlignBottom);
    mw->screen_layout->addWidget(mw->btn_container, 0, Qt::AlignHCenter);
}

void UiBuilder::_build_controls()
{
    QVBoxLayout *column = mw->screen_layout;
    column->addSpacing(20);

    auto add_button = [column](void (MainWindow::*slot)(), MainWindow *mw) {
        auto *button = new QPushButton;
        connect(button, &QPushButton::clicked, mw, slot);
        column->addWidget(button);
        return button;
    };
    mw->btn_stop_pulse = add_button(&MainWindow::stop_pulse, mw);
    mw->btn_stop_pulse->setStyleSheet(QString::fromLatin1(STOP_STYLE));
    mw->btn_save_img = add_button(&MainWindow::save_graph_image, mw);
    mw->btn_reset_graph = add_button(&MainWindow::reset_graph, mw);
    mw->btn_ahe = add_button(&MainWindow::request_ahe_window, mw);
    mw->btn_cycle_test = add_button(&MainWindow::request_cycle_test_window, mw);
    mw->btn_manage_pulses = add_button(&MainWindow::request_manage_pulses_window, mw);
    mw->btn_manage_pulses->setVisible(false);
    mw->btn_save_screen = add_button(&MainWindow::save_screen_image, mw);
    mw->btn_save_screen->setVisible(false);
    mw->service_widgets = {mw->btn_manage_pulses, mw->btn_save_screen};

    mw->btn_save_raw = add_button(&MainWindow::save_raw_data, mw);
    mw->btn_save_raw->setVisible(false);
    mw->expert_widgets = {mw->btn_save_raw};

    mw->pulse_status_controller = new PulseStatusController(mw);
    mw->pulse_status_container = new QWidget;
    auto *status_layout = new QVBoxLayout(mw->pulse_status_container);
    status_layout->setContentsMargins(0, 0, 0, 0);
    status_layout->setSpacing(4);
    const auto [status_label, error_labels] = mw->pulse_status_controller->create_widgets(status_layout);
    mw->lbl_pulse_status = status_label;
    mw->pulse_error_labels = error_labels;
    for (int i = 0; i < status_layout->count(); ++i)
        status_layout->itemAt(i)->setAlignment(Qt::AlignLeft);

    column->addStretch(1);
    column->addWidget(mw->pulse_status_container, 0, Qt::AlignLeft);
    mw->refresh_pulse_status_ui();
}

void UiBuilder::retranslate_ui()
{
    mw->setWindowTitle(tr("Velora II"));

    mw->settings_menu->setTitle(tr("Settings"));
    mw->lang_menu->setTitle(tr("Language"));
    mw->action_preferences->setText(tr("Preferences"));
    mw->action_log_window->setText(tr("Log Window"));
    mw->help_menu->setTitle(tr("Help"));
    mw->action_about->setText(tr("About"));
    mw->action_fw_update->setText(tr("Firmware Update"));
    mw->action_diagnostics->setText(tr("Diagnostics"));

    const QString graph_language =
        mw->config_manager ? mw->config_manager->get_language().value_or(QStringLiteral("en")) : QStringLiteral("en");
    mw->plot_widget->set_language(graph_language);
    mw->plot_widget->setLabel(QStringLiteral("left"), tr("Current"), QStringLiteral("A"));
    mw->plot_widget->setLabel(QStringLiteral("bottom"), tr("Time"), QStringLiteral("s"));

    mw->btn_start->setText(QStringLiteral("START"));
    mw->btn_stop_pulse->setText(tr("STOP"));
    mw->btn_save_img->setText(tr("Save Graph"));
    mw->btn_reset_graph->setText(tr("Reset Graph"));
    mw->btn_ahe->setText(tr("AHE"));
    mw->btn_cycle_test->setText(tr("Cycle Test"));
    mw->btn_manage_pulses->setText(tr("Manage Pulses"));
    mw->btn_save_screen->setText(tr("Save Screen Image"));
    mw->btn_save_raw->setText(tr("Save Raw Data"));

    translate_measurement_ui(mw);
    mw->update_status_bar();
    mw->refresh_pulse_status_ui();
    mw->update_measurement_ui();

    // The log window renews its own title, level label and buttons (including the paused state).
    if (mw->log_window)
        mw->log_window->retranslate_ui();
    if (mw->manage_pulses_window)
        mw->manage_pulses_window->retranslate_ui();
    if (mw->cycle_test_window)
        mw->cycle_test_window->retranslate_ui();
    if (mw->ahe_window)
        mw->ahe_window->retranslate_ui();
}

void UiBuilder::update_mode_ui()
{
    for (QWidget *widget : mw->expert_widgets)
        widget->setVisible(mw->expert_mode);
    for (QWidget *widget : mw->service_widgets)
        widget->setVisible(mw->service_mode);
    mw->action_log_window->setVisible(mw->service_mode);
    mw->action_diagnostics->setVisible(mw->service_mode);
    if (mw->service_mode)
        mw->_send({{"log", "status"}});
}
