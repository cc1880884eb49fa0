/*
 * Builds the main window's widgets into a MainWindowUi and later sets their texts and their
 * visibility for each mode. build runs the helpers in a fixed order: the skeleton comes first
 * because it creates screen_layout, which the screen area, the measurement panel and the controls
 * then fill from top to bottom. Widgets are created without texts; retranslate sets every text and
 * checks the current language's action, so it has to run after build. show_modes shows or hides
 * the widgets in the expert and service lists, plus two menu actions.
 */
#include "app/ui_builder.h"

#include <QAction>
#include <QActionGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

#include "measurement/graph_widget.h"
#include "measurement/measurement_panel.h"
#include "mirror/keypad.h"
#include "pulses/pulse_status_controller.h"
#include "settings/language_dialog.h"
#include "widgets/menu_mnemonics.h"

namespace {
// Keys are 40 px squares; START is 80 px wide at the same height.
constexpr int kKeySize = 40;
constexpr int kRepeatDelayMs = 500;
// Only up and down repeat while held: the first repeat comes after 500 ms, then one every 150 ms.
constexpr int kRepeatIntervalMs = 150;
constexpr int kColumnWidth = 320;

// A border of its own makes the style sheet draw the whole button, so the red is the red given
// and not a tint of the platform's bevel.
const char *const kStopStyle =
    "QPushButton { background-color: #d32f2f; color: white; border: 1px solid #b71c1c; border-radius: 3px;"
    " padding: 5px; }"
    "QPushButton:hover { background-color: #e53935; }"
    "QPushButton:pressed { background-color: #b71c1c; }";

// The graph on the left, the fixed-width column on the right, in a splitter.
void build_skeleton(QMainWindow *window, MainWindowUi &ui)
{
    auto *central = new QWidget(window);
    auto *layout = new QHBoxLayout(central);
    auto *splitter = new QSplitter(Qt::Horizontal, central);
    auto *left = new QWidget(splitter);
    auto *left_layout = new QVBoxLayout(left);
    ui.plot_widget = new GraphWidget(left);
    left_layout->addWidget(ui.plot_widget);
    auto *right = new QWidget(splitter);
    // With a fixed width the splitter cannot widen the column, so any change in window width goes
    // to the graph.
    right->setFixedWidth(kColumnWidth);
    ui.screen_layout = new QVBoxLayout(right);
    splitter->addWidget(left);
    splitter->addWidget(right);
    layout->addWidget(splitter);
    window->setCentralWidget(central);
}

void build_menus(QMainWindow *window, MainWindowUi &ui)
{
    QMenuBar *bar = window->menuBar();
    ui.settings_menu = bar->addMenu(QString());
    ui.lang_menu = ui.settings_menu->addMenu(QString());
    // The current language carries a mark (set with the texts, in retranslate).
    auto *languages = new QActionGroup(ui.lang_menu);
    // In an exclusive group, checking one language unchecks the others.
    languages->setExclusive(true);
    for (const auto &language : LanguageDialog::get_language_list()) {
        QAction *action = ui.lang_menu->addAction(language.name);
        // retranslate compares this code with the current language to decide which action is
        // checked.
        action->setData(language.code);
        action->setCheckable(true);
        languages->addAction(action);
        ui.language_actions.append(action);
    }
    ui.action_preferences = ui.settings_menu->addAction(QString());
    ui.action_log_window = ui.settings_menu->addAction(QString());
    // Hidden until show_modes turns service mode on, as is Diagnostics below.
    ui.action_log_window->setVisible(false);

    ui.help_menu = bar->addMenu(QString());
    ui.action_about = ui.help_menu->addAction(QString());
    ui.action_fw_update = ui.help_menu->addAction(QString());
    ui.action_check_updates = ui.help_menu->addAction(QString());
    ui.action_diagnostics = ui.help_menu->addAction(QString());
    ui.action_diagnostics->setVisible(false);
}

void build_status_bar(QMainWindow *window, MainWindowUi &ui)
{
    QStatusBar *bar = window->statusBar();
    // Removes the frame Qt draws around each status bar item.
    bar->setStyleSheet(QStringLiteral("QStatusBar::item {border: none;}"));
    ui.lbl_fw = new QLabel(bar);
    ui.lbl_hw = new QLabel(bar);
    ui.lbl_serial = new QLabel(bar);
    ui.lbl_com = new QLabel(bar);
    for (QLabel *label : {ui.lbl_fw, ui.lbl_hw, ui.lbl_serial, ui.lbl_com}) {
        label->setTextFormat(Qt::PlainText); // the instrument's own texts, never markup
        bar->addPermanentWidget(label);
    }
}

QPushButton *keypad_button(const QString &text, QSize size)
{
    auto *button = new QPushButton(text);
    button->setFixedSize(size);
    // The keypad must not take the keyboard focus: the arrow keys belong to the instrument.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void build_screen_area(MainWindowUi &ui)
{
    ui.screen_label = new QLabel;
    ui.screen_label->setObjectName(QStringLiteral("screen_label"));
    ui.screen_label->setFixedSize(266, 138);
    ui.screen_label->setStyleSheet(QStringLiteral("background-color: black; border: 5px solid black;"));
    ui.screen_label->setAlignment(Qt::AlignCenter);
    ui.screen_label->setFocusPolicy(Qt::ClickFocus);
    ui.screen_layout->addWidget(ui.screen_label, 0, Qt::AlignHCenter);

    ui.btn_container = new QWidget;
    auto *row = new QHBoxLayout(ui.btn_container);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    ui.dpad_widget = new QWidget;
    auto *grid = new QGridLayout(ui.dpad_widget);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    const QSize key(kKeySize, kKeySize);
    ui.btn_up = keypad_button(QString::fromUtf8("↑"), key);
    ui.btn_left = keypad_button(QString::fromUtf8("←"), key);
    ui.btn_right = keypad_button(QString::fromUtf8("→"), key);
    ui.btn_down = keypad_button(QString::fromUtf8("↓"), key);
    for (QPushButton *repeating : {ui.btn_up, ui.btn_down}) {
        repeating->setAutoRepeat(true);
        repeating->setAutoRepeatDelay(kRepeatDelayMs);
        repeating->setAutoRepeatInterval(kRepeatIntervalMs);
    }
    // The arrows sit on a 3×3 grid around an empty centre cell.
    grid->addWidget(ui.btn_up, 0, 1);
    grid->addWidget(ui.btn_left, 1, 0);
    grid->addWidget(ui.btn_right, 1, 2);
    grid->addWidget(ui.btn_down, 2, 1);
    ui.btn_start = keypad_button(QStringLiteral("START"), QSize(80, kKeySize));

    row->addWidget(ui.dpad_widget);
    // START is aligned to the bottom of the row, level with the down arrow.
    row->addWidget(ui.btn_start, 0, Qt::AlignBottom);
    ui.screen_layout->addWidget(ui.btn_container, 0, Qt::AlignHCenter);
}

void build_controls(QMainWindow *window, MainWindowUi &ui)
{
    QVBoxLayout *column = ui.screen_layout;
    // The gap above the buttons gives way first when the window is low (a laptop screen).
    column->addItem(new QSpacerItem(0, 20, QSizePolicy::Minimum, QSizePolicy::Preferred));

    // Each call appends a button to the column, so the call order below is the top-to-bottom
    // order.
    auto add_button = [column] {
        auto *button = new QPushButton;
        column->addWidget(button);
        return button;
    };
    ui.btn_stop_pulse = add_button();
    ui.btn_stop_pulse->setStyleSheet(QString::fromLatin1(kStopStyle));
    ui.btn_save_img = add_button();
    ui.btn_reset_graph = add_button();
    // The two test windows share a row, so the column stays low enough for a laptop screen.
    auto *test_windows_row = new QHBoxLayout;
    ui.btn_ahe = new QPushButton;
    ui.btn_cycle_test = new QPushButton;
    test_windows_row->addWidget(ui.btn_ahe);
    test_windows_row->addWidget(ui.btn_cycle_test);
    column->addLayout(test_windows_row);
    ui.btn_report = add_button();
    ui.btn_manage_pulses = add_button();
    // Created hidden; show_modes makes it visible in service mode, and the same holds for the
    // screen-image button.
    ui.btn_manage_pulses->setVisible(false);
    ui.btn_save_screen = add_button();
    ui.btn_save_screen->setVisible(false);
    // show_modes toggles only the widgets in these lists; any other control in the column stays
    // visible.
    ui.service_widgets = {ui.btn_manage_pulses, ui.btn_save_screen};

    ui.btn_save_raw = add_button();
    ui.btn_save_raw->setVisible(false);
    ui.expert_widgets = {ui.btn_save_raw};

    // The controller is parented to the window, while create_widgets puts its labels into
    // status_layout.
    ui.pulse_status = new PulseStatusController(window);
    ui.pulse_status_container = new QWidget;
    auto *status_layout = new QVBoxLayout(ui.pulse_status_container);
    status_layout->setContentsMargins(0, 0, 0, 0);
    status_layout->setSpacing(4);
    // create_widgets returns the main status label and the error labels keyed by name.
    std::tie(ui.lbl_pulse_status, ui.pulse_error_labels) = ui.pulse_status->create_widgets(status_layout);
    for (int i = 0; i < status_layout->count(); ++i)
        status_layout->itemAt(i)->setAlignment(Qt::AlignLeft);

    // The stretch takes the spare height, so the pulse status sits at the bottom of the column.
    column->addStretch(1);
    column->addWidget(ui.pulse_status_container, 0, Qt::AlignLeft);
}
} // namespace

MainWindowUi UiBuilder::build(QMainWindow *window, const std::function<QString()> &language)
{
    MainWindowUi ui;
    build_skeleton(window, ui);
    build_menus(window, ui);
    build_status_bar(window, ui);
    build_screen_area(ui);
    // The panel takes the language function and sits between the keypad and the buttons.
    ui.measurement_panel = new MeasurementPanel(language);
    ui.screen_layout->addWidget(ui.measurement_panel);
    build_controls(window, ui);
    return ui;
}

void UiBuilder::retranslate(QMainWindow *window, const MainWindowUi &ui, const QString &language)
{
    window->setWindowTitle(tr("Velora II"));

    ui.settings_menu->setTitle(tr("Settings"));
    ui.lang_menu->setTitle(tr("Language"));
    // Only the action whose code equals language is checked; if none matches, none is.
    for (QAction *action : ui.language_actions)
        action->setChecked(action->data().toString() == language);
    ui.action_preferences->setText(tr("Preferences"));
    ui.action_log_window->setText(tr("Log Window"));
    ui.help_menu->setTitle(tr("Help"));
    ui.action_about->setText(tr("About"));
    ui.action_fw_update->setText(tr("Firmware Update"));
    ui.action_check_updates->setText(tr("Check for Updates"));
    ui.action_diagnostics->setText(tr("Diagnostics"));
    // Runs after every menu title and action text above has been set.
    menu_mnemonics::assign(window->menuBar(), Keypad::alt_letters());

    ui.plot_widget->set_language(language);
    // Axis units are A and s; plot_widget receives the language first.
    ui.plot_widget->setLabel(QStringLiteral("left"), tr("Current"), QStringLiteral("A"));
    ui.plot_widget->setLabel(QStringLiteral("bottom"), tr("Time"), QStringLiteral("s"));

    // START stays untranslated in every language.
    ui.btn_start->setText(QStringLiteral("START"));
    ui.btn_stop_pulse->setText(tr("STOP"));
    ui.btn_save_img->setText(tr("Save Graph"));
    ui.btn_reset_graph->setText(tr("Reset Graph"));
    ui.btn_ahe->setText(tr("AHE"));
    ui.btn_cycle_test->setText(tr("Cycle Test"));
    ui.btn_report->setText(tr("Test Report"));
    ui.btn_manage_pulses->setText(tr("Manage Pulses"));
    ui.btn_save_screen->setText(tr("Save Screen Image"));
    ui.btn_save_raw->setText(tr("Save Raw Data"));

    ui.measurement_panel->retranslate();
}

void UiBuilder::show_modes(const MainWindowUi &ui, bool expert_mode, bool service_mode)
{
    for (QWidget *widget : ui.expert_widgets)
        widget->setVisible(expert_mode);
    for (QWidget *widget : ui.service_widgets)
        widget->setVisible(service_mode);
    // The log window and diagnostics actions follow the service mode alone, whatever the expert
    // mode is.
    ui.action_log_window->setVisible(service_mode);
    ui.action_diagnostics->setVisible(service_mode);
}
