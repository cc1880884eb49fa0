#include "app/main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <algorithm>
#include <exception>

#include "app/app_log.h"
#include "app/ui_builder.h"
#include "core/app_paths.h"
#include "core/clock.h"
#include "core/config_manager.h"
#include "core/fault_tooltips.h"
#include "core/language.h"
#include "core/program_version.h"
#include "core/pulse_status_model.h"
#include "diagnostics/diagnostic_window.h"
#include "history/job_sender.h"
#include "link/device_worker.h"
#include "link/instrument_session.h"
#include "measurement/graph_widget.h"
#include "measurement/measurement_panel.h"
#include "mirror/keypad.h"
#include "mirror/window_key_filter.h"
#include "pulses/manage_pulses_window.h"
#include "pulses/pulse_status_controller.h"
#include "settings/about_dialog.h"
#include "settings/log_window.h"
#include "settings/password_store.h"
#include "settings/preferences_dialog.h"
#include "tools/ahe_window.h"
#include "tools/cycle_test_window.h"
#include "tools/tool_windows.h"
#include "updates/firmware_update_dialog.h"
#include "updates/update_checks.h"
#include "widgets/file_folders.h"
#include "widgets/user_prompts.h"
#include "widgets/window_placement.h"

namespace {

// One area must not keep the others from a message: what an area cannot take is dropped by it
// alone, and the log says which area and why.
template <typename Step> void run_step(const char *area, Step &&step)
{
    try {
        step();
    } catch (const std::exception &error) {
        qCWarning(lcApp, "A message from the instrument was not taken by %s: %s", area, error.what());
    }
}
} // namespace

MainWindow::MainWindow(QTranslator *translator, ConfigManager *config_manager, DeviceWorker *worker)
    : translator_(translator), config_manager_(config_manager)
{
    run_modal_dialog_ = [](QDialog *dialog) { return dialog->exec(); };
    // Every window's file dialogs share the folder this configuration remembers.
    if (config_manager_)
        file_folders::set_store(
            {[config_manager] { return config_manager->get_last_image_save_folder(); },
             [config_manager](const QString &folder) { config_manager->set_last_image_save_folder(folder); }});

    setWindowTitle(tr("Velora II"));
    resize(1200, 800);
    setWindowIcon(QIcon(QDir(app_base_dir()).filePath(QStringLiteral("image/mf_logo.ico"))));

    session_ = new InstrumentSession(worker, this);
    keypad_ = new Keypad(this);
    tool_windows_ = new ToolWindows(session_, this);
    updates_ = new UpdateChecks(
        config_manager_, session_, program_version(), [this] { show_firmware_update_dialog(); }, this);

    ui_ = UiBuilder::build(this, [this] { return configured_language(); });
    tool_windows_->keep_clear({ui_.screen_layout->parentWidget(), menuBar()});
    connect_ui();
    subscribe_areas();
    refresh_pulse_status_ui();
    retranslate_ui();

    update_tool_button_states();
    session_->start();
    // After the caller has had its say on where the job database is (tests point it elsewhere).
    QTimer::singleShot(0, this, &MainWindow::start_job_server);

    updates_->check_software();

    key_filter_ = std::make_unique<WindowKeyFilter>(this, keypad_);

    // A damaged configuration was set aside while the program started; the window shows first,
    // then says so, once.
    if (config_manager_ && config_manager_->damaged())
        QTimer::singleShot(0, this, [this] { tell_damaged_config(); });
}

void MainWindow::tell_damaged_config()
{
    const ConfigManager::DamagedConfig &damaged = *config_manager_->damaged();
    const QString text =
        damaged.set_aside_path.isEmpty()
            ? tr("The settings file could not be read (%1), so the default settings are used. It could not be moved "
                 "aside and is replaced when a setting changes: %2")
                  .arg(damaged.problem(), QDir::toNativeSeparators(config_manager_->path()))
            : tr("The settings file could not be read (%1), so the default settings are used. The old file was kept "
                 "as %2.")
                  .arg(damaged.problem(), QDir::toNativeSeparators(damaged.set_aside_path));
    prompts().warning(this, tr("Settings Damaged"), text);
}

MainWindow::~MainWindow()
{
    key_filter_.reset(); // no more events for a window being torn down
    if (config_manager_)
        file_folders::set_store({});
    // A window torn down without being closed still must not leave the link's thread running.
    session_->stop();
}

void MainWindow::connect_ui()
{
    for (QAction *action : ui_.language_actions) {
        const QString code = action->data().toString();
        connect(action, &QAction::triggered, this, [this, code] { change_language(code); });
    }
    connect(ui_.action_preferences, &QAction::triggered, this, &MainWindow::show_preferences_dialog);
    connect(ui_.action_log_window, &QAction::triggered, this, &MainWindow::show_log_window);
    connect(ui_.action_about, &QAction::triggered, this, &MainWindow::show_about_dialog);
    connect(ui_.action_fw_update, &QAction::triggered, this, &MainWindow::show_firmware_update_dialog);
    connect(ui_.action_check_updates, &QAction::triggered, updates_, &UpdateChecks::check_now);
    connect(ui_.action_diagnostics, &QAction::triggered, this, &MainWindow::show_diagnostics_window);

    // A press on the serial number copies it.
    ui_.lbl_serial->installEventFilter(this);

    const std::pair<QPushButton *, const char *> keypad_buttons[] = {{ui_.btn_up, "up"},
                                                                     {ui_.btn_left, "back"},
                                                                     {ui_.btn_right, "enter"},
                                                                     {ui_.btn_down, "down"},
                                                                     {ui_.btn_start, "start"}};
    for (const auto &[button, command] : keypad_buttons) {
        const QString ui_command = QString::fromLatin1(command);
        connect(button, &QPushButton::clicked, this, [this, ui_command] { send_ui_command(ui_command); });
    }
    connect(keypad_, &Keypad::command, this, &MainWindow::send_ui_command);
    connect(keypad_, &Keypad::stop_pulse_requested, this, &MainWindow::stop_pulse);
    connect(keypad_, &Keypad::expert_chord_completed, this, &MainWindow::toggle_expert_mode);
    connect(keypad_, &Keypad::service_chord_completed, this, &MainWindow::toggle_service_mode);

    connect(ui_.btn_stop_pulse, &QPushButton::clicked, this, &MainWindow::stop_pulse);
    connect(ui_.btn_save_img, &QPushButton::clicked, this, &MainWindow::save_graph_image);
    connect(ui_.btn_reset_graph, &QPushButton::clicked, this, &MainWindow::reset_graph);
    connect(ui_.btn_ahe, &QPushButton::clicked, this, &MainWindow::request_ahe_window);
    connect(ui_.btn_cycle_test, &QPushButton::clicked, this, &MainWindow::request_cycle_test_window);
    connect(ui_.btn_manage_pulses, &QPushButton::clicked, this, &MainWindow::request_manage_pulses_window);
    connect(ui_.btn_save_screen, &QPushButton::clicked, this, &MainWindow::save_screen_image);
    connect(ui_.btn_save_raw, &QPushButton::clicked, this, &MainWindow::save_raw_data);
    connect(ui_.btn_report, &QPushButton::clicked, this, &MainWindow::show_report_window);
}

void MainWindow::retranslate_ui()
{
    UiBuilder::retranslate(this, ui_, configured_language());
    update_status_bar();
    refresh_pulse_status_ui();
    ui_.measurement_panel->refresh();

    // The log window renews its own title, level label and buttons (including the paused state).
    if (log_window_)
        log_window_->retranslate_ui();
    if (manage_pulses_window_)
        manage_pulses_window_->retranslate_ui();
    tool_windows_->retranslate();
}

void MainWindow::update_mode_ui()
{
    UiBuilder::show_modes(ui_, expert_mode_, service_mode_);
    ui_.pulse_status->set_tooltip_mode(service_mode_  ? kTooltipModeService
                                       : expert_mode_ ? kTooltipModeExpert
                                                      : kTooltipModeNormal);
    if (service_mode_)
        send({{"log", "status"}});
    grow_within_screen();
}

// The window grows to show what its layout would like to show (every fault badge unscrolled,
// the service buttons) as far as its screen lets it, as a tall screen always showed them; on a
// low screen the badges scroll instead. It never shrinks by itself.
void MainWindow::grow_within_screen()
{
    if (grow_pending_)
        return;
    grow_pending_ = true;
    // Once the layouts have taken in what was just shown or hidden.
    QTimer::singleShot(0, this, [this] {
        grow_pending_ = false;
        if (!isVisible() || isMaximized() || isFullScreen())
            return;
        // A shown or hidden widget reaches the window's own layout one level per pass of layout
        // requests; the size hint below must see all of them.
        for (int level = 0; level < 16; ++level)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QScreen *screen = screen_for_widget(this);
        if (!screen)
            return;
        const QSize frame = frame_size();
        const QRect area = screen->availableGeometry();
        const int wanted = std::min(sizeHint().height(), area.height() - frame.height());
        if (wanted <= height())
            return;
        const QPoint top_left = frameGeometry().topLeft();
        resize(width(), wanted);
        move(clamp_top_left(top_left, QSize(width(), wanted) + frame, area));
    });
}

QString MainWindow::configured_language() const
{
    return config_manager_ ? config_manager_->get_language().value_or(QStringLiteral("en")) : QStringLiteral("en");
}

void MainWindow::send(const DeviceMessage &message)
{
    session_->send(message);
}

LogWindow *MainWindow::log_window() const
{
    return log_window_;
}

PreferencesDialog *MainWindow::preferences_dialog() const
{
    return preferences_dialog_;
}

DiagnosticWindow *MainWindow::diagnostics_window() const
{
    return diagnostics_window_;
}

ManagePulsesWindow *MainWindow::manage_pulses_window() const
{
    return manage_pulses_window_;
}

CycleTestWindow *MainWindow::cycle_test_window() const
{
    return tool_windows_->cycle_test_window();
}

AheWindow *MainWindow::ahe_window() const
{
    return tool_windows_->ahe_window();
}

bool MainWindow::is_connected() const
{
    return session_->is_connected();
}

void MainWindow::subscribe_areas()
{
    connect(session_, &InstrumentSession::screen_frame, this, [this](const protocol::ScreenUpdate &update) {
        run_step("the screen mirror", [&] { show_screen_frame(update); });
    });
    connect(session_, &InstrumentSession::connection_changed, this, &MainWindow::on_connection_changed);
    ui_.plot_widget->set_store(session_->captures());
    connect(session_, &InstrumentSession::system_status, this, [this](const protocol::SystemStatus &status) {
        run_step("the system status", [&] { show_system_status(status); });
    });
    connect(session_, &InstrumentSession::pulse_status_changed, this, [this](const PulseStatusRecord &, bool running) {
        run_step("the pulse status", [&] { show_pulse_status(running); });
    });
    connect(session_, &InstrumentSession::measurement_changed, ui_.measurement_panel, &MeasurementPanel::show_measurement);
}

void MainWindow::show_system_status(const protocol::SystemStatus &status)
{
    // The session already keeps the versions; the status bar shows them and a new firmware
    // version is checked against the shipped one.
    if (status.firmware) {
        update_status_bar();
        updates_->check_firmware();
    }
    if (status.hardware)
        update_status_bar();
}

void MainWindow::update_status_bar()
{
    const QString separator = QStringLiteral(": ");
    const auto &firmware = session_->firmware_version();
    const auto &hardware = session_->hardware_revision();
    ui_.lbl_fw->setText(firmware ? tr("Firmware") + separator + *firmware : QString());
    ui_.lbl_hw->setText(hardware ? tr("Hardware") + separator + *hardware : QString());
    if (is_connected()) {
        ui_.lbl_com->setText(tr("USB") + separator + *session_->port_name());
        ui_.lbl_serial->setText(tr("Serial") + separator + session_->serial_number().value_or(QString()));
    } else {
        ui_.lbl_com->setText(tr("USB") + separator + tr("Disconnected"));
        ui_.lbl_serial->clear();
    }
}

void MainWindow::on_connection_changed(bool connected)
{
    // The session has forgotten the screen, the versions, the measurement and a test cut short.
    if (connected) {
        update_status_bar();
        update_tool_button_states();
        if (log_window_)
            log_window_->get_log_level();
        return;
    }
    // The session went first, so that the tool windows already see the link gone when they close.
    close_usb_tool_windows();
    update_status_bar();
    ui_.screen_label->clear();
    update_tool_button_states();
    for (QPushButton *button : {ui_.btn_up, ui_.btn_down, ui_.btn_left, ui_.btn_right, ui_.btn_start})
        button->setStyleSheet(QString());
}

void MainWindow::close_usb_tool_windows()
{
    tool_windows_->close_all();
}

void MainWindow::show_about_dialog()
{
    AboutDialog dialog(this, program_version());
    run_modal_dialog_(&dialog);
}

void MainWindow::show_firmware_update_dialog()
{
    FirmwareUpdateDialog dialog(session_, this);
    run_modal_dialog_(&dialog);
}

void MainWindow::show_diagnostics_window()
{
    // The window is kept when closed, so that opening it again shows the last run's outcomes.
    if (!kept_diagnostics_window_) {
        kept_diagnostics_window_ = new DiagnosticWindow(session_, this);
        connect(kept_diagnostics_window_, &QDialog::finished, this, [this] { diagnostics_window_ = nullptr; });
    }
    QPointer<DiagnosticWindow> dialog = kept_diagnostics_window_;
    diagnostics_window_ = dialog;
    run_modal_dialog_(dialog.data());
    diagnostics_window_ = nullptr;
}

void MainWindow::show_preferences_dialog()
{
    if (!preferences_dialog_) {
        const SettingsAccess access = service_mode_  ? SettingsAccess::Service
                                      : expert_mode_ ? SettingsAccess::Expert
                                                     : SettingsAccess::Normal;
        preferences_dialog_ = new PreferencesDialog(session_, config_manager_, access, this);
        preferences_dialog_->use_password_store(password_store());
        connect(preferences_dialog_, &PreferencesDialog::job_server_saved, this, &MainWindow::use_job_server);
        connect(preferences_dialog_, &QDialog::finished, this, &MainWindow::on_preferences_closed);
    }
    preferences_dialog_->show();
    preferences_dialog_->raise();
    preferences_dialog_->activateWindow();
}

void MainWindow::on_preferences_closed()
{
    if (preferences_dialog_)
        preferences_dialog_->deleteLater();
    preferences_dialog_ = nullptr;
}

void MainWindow::show_log_window()
{
    const bool first = !log_window_;
    if (first)
        log_window_ = new LogWindow(session_, this);
    log_window_->show();
    if (first)
        tool_windows_->place_clear_of_controls(log_window_);
    log_window_->raise();
    log_window_->activateWindow();
}

void MainWindow::stop_pulse()
{
    send({{"pulse", {{"action", "stop"}}}});
}

void MainWindow::on_serial_clicked(QMouseEvent *)
{
    const auto &serial = session_->serial_number();
    if (serial && !serial->isEmpty())
        QGuiApplication::clipboard()->setText(*serial);
}

void MainWindow::change_language(const QString &lang)
{
    QCoreApplication::removeTranslator(translator_);
    if (lang == QStringLiteral("en")) {
        config_manager_->set_language(lang);
    } else {
        if (load_translation(translator_, lang, true))
            QCoreApplication::installTranslator(translator_);
        config_manager_->set_language(lang);
    }
    use_qt_translation(lang);
    if (is_connected())
        send({{"settings", {{"language", lang.toStdString()}}}});
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (initial_window_positioned_)
        return;
    initial_window_positioned_ = true;
    // Deferred until the event loop is idle, when the window has its final frame size. A laptop
    // screen is lower than the usual first size: the window then opens as large as the screen
    // lets it be, so that nothing (status bar, result badge) lies below the screen's edge.
    QTimer::singleShot(0, this, [this] { fit_to_screen(); });
}

QSize MainWindow::frame_size() const
{
    // Under X11 the window's frame is not always known when asked (it read as none while the
    // window grew for the service buttons, and the title bar went above the screen); the last
    // frame seen stands in then.
    const QSize now = frameGeometry().size() - size();
    if (!now.isNull())
        frame_seen_ = now;
    return now.isNull() ? frame_seen_ : now;
}

void MainWindow::fit_to_screen()
{
    if (QScreen *screen = screen_for_widget(this)) {
        const QSize room = screen->availableGeometry().size() - frame_size();
        if (width() > room.width() || height() > room.height())
            resize(size().boundedTo(room).expandedTo(minimumSizeHint()));
    }
    move_widget_within_screen(this, std::nullopt, nullptr, true);
}

void MainWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    // A window manager adds its frame only after the window was first fitted, which pushed the
    // title bar and its close button above the screen: fitted again once the frame is known.
    if (initial_window_positioned_ && !fitted_with_frame_ && !frame_size().isNull() && !isMaximized() &&
        !isFullScreen()) {
        fitted_with_frame_ = true;
        QTimer::singleShot(0, this, [this] { fit_to_screen(); });
    }
    if (tool_windows_)
        tool_windows_->follow_host();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The pulse library may hold unsaved pulses: its question comes before anything is stopped,
    // and when the user keeps the window, everything stays as it was. Closed before the link
    // stops, so that its last word to the instrument (leaving the USB screen) is still written.
    if (manage_pulses_window_ && !manage_pulses_window_->close()) {
        event->ignore();
        return;
    }
    keypad_->stop_key_repeat();
    session_->stop();
    if (log_window_)
        log_window_->close();
    tool_windows_->close_all();
    event->accept();
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange && ui_.plot_widget)
        retranslate_ui();
    QMainWindow::changeEvent(event);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui_.lbl_serial && event->type() == QEvent::MouseButtonPress)
        on_serial_clicked(static_cast<QMouseEvent *>(event));
    return QMainWindow::eventFilter(watched, event);
}
