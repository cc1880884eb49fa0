#include "app/main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>
#include <exception>

#include "app/ui_builder.h"
#include "core/app_paths.h"
#include "core/clock.h"
#include "core/config_manager.h"
#include "core/language.h"
#include "diagnostics/diagnostic_window.h"
#include "link/device_worker.h"
#include "link/device_worker_factory.h"
#include "link/instrument_session.h"
#include "measurement/graph_widget.h"
#include "measurement/measurement_panel.h"
#include "mirror/main_window_key_filter.h"
#include "pulses/manage_pulses_window.h"
#include "pulses/pulse_status_controller.h"
#include "settings/about_dialog.h"
#include "settings/log_window.h"
#include "settings/preferences_dialog.h"
#include "tools/ahe_window.h"
#include "tools/cycle_test_window.h"
#include "updates/firmware_update_dialog.h"
#include "widgets/window_placement.h"

namespace {
// The instrument's values are shown as it sent them: texts as they are, anything else in its
// JSON form.
QString json_text(const DeviceMessage &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get_ref<const std::string &>());
    return QString::fromStdString(value.dump(-1, ' ', true));
}

// One routing step must not keep the others from seeing the message: a payload a handler cannot
// use is dropped by that handler alone.
template <typename Step> void run_step(Step &&step)
{
    try {
        step();
    } catch (const std::exception &) {
    }
}
} // namespace

MainWindow::MainWindow(QApplication *app, QTranslator *translator, ConfigManager *config_manager, DeviceWorker *worker)
    : app(app), translator(translator), config_manager(config_manager)
{
    run_modal_dialog = [](QDialog *dialog) { return dialog->exec(); };

    setWindowTitle(tr("Velora II"));
    resize(1200, 800);
    setWindowIcon(QIcon(QDir(app_base_dir()).filePath(QStringLiteral("image/mf_logo.ico"))));

    key_repeat_timer = new QTimer(this);
    connect(key_repeat_timer, &QTimer::timeout, this, &MainWindow::handle_key_repeat);
    _pulse_error_keys = PulseStatusController::ERROR_KEYS();
    initialize_measurement_state(this);

    // Skeleton: the graph on the left, the fixed-width column on the right, in a splitter.
    auto *central = new QWidget(this);
    auto *layout = new QHBoxLayout(central);
    auto *splitter = new QSplitter(Qt::Horizontal, central);
    auto *left = new QWidget(splitter);
    auto *left_layout = new QVBoxLayout(left);
    plot_widget = new GraphWidget(left);
    left_layout->addWidget(plot_widget);
    auto *right = new QWidget(splitter);
    right->setFixedWidth(320);
    screen_layout = new QVBoxLayout(right);
    splitter->addWidget(left);
    splitter->addWidget(right);
    layout->addWidget(splitter);
    setCentralWidget(central);

    ui_builder = new UiBuilder(this);
    ui_builder->setup_ui();

    update_manage_pulses_button_state();
    update_cycle_test_button_state();
    update_ahe_button_state();

    usb_worker = worker ? worker : create_device_worker(this);
    session_ = new InstrumentSession(usb_worker, this);
    if (usb_worker) {
        usb_worker->setParent(this);
        connect(usb_worker, &DeviceWorker::connection_status_changed, this, &MainWindow::update_connection_status);
        connect(usb_worker, &DeviceWorker::data_received, this, &MainWindow::handle_data);
        usb_worker->start();
    }

    FRAME_UPDATE_TIME_MS = 250;
    frame_update_timer = new QTimer(this);
    connect(frame_update_timer, &QTimer::timeout, this, &MainWindow::periodic_frame_update);
    frame_update_timer->start(FRAME_UPDATE_TIME_MS);
    last_frame_time = clock_source::wall_seconds();
    last_auto_ui_request_time = 0.0;

    check_software_update();

    key_filter_ = std::make_unique<MainWindowKeyFilter>(this);
}

MainWindow::~MainWindow()
{
    key_filter_.reset(); // no more events for a window being torn down
    // A window torn down without being closed still must not leave the link's thread running.
    if (usb_worker && !_worker_stopped) {
        _worker_stopped = true;
        usb_worker->stop();
    }
}

void MainWindow::_send(const DeviceMessage &message)
{
    if (usb_worker)
        usb_worker->send_command(message);
}

void MainWindow::handle_data(const DeviceMessage &data)
{
    if (!data.is_object())
        return;
    if (data.contains("ui"))
        run_step([&] { update_screen_frame(data["ui"]); });
    if (data.contains("capture"))
        run_step([&] {
            current_capture_data = data["capture"];
            plot_widget->update_graph(data["capture"]);
        });
    if (data.contains("system"))
        run_step([&] { update_system_status(data["system"]); });
    if (data.contains("log"))
        run_step([&] {
            const DeviceMessage &log = data["log"];
            if (log.is_object() && log.contains("message") && log.contains("level") && log_window)
                log_window->add_log_message(json_text(log["level"]), json_text(log["message"]));
        });
    if (data.contains("settings"))
        run_step([&] {
            const DeviceMessage &settings = data["settings"];
            if (preferences_dialog)
                preferences_dialog->update_settings(settings);
            if (settings.is_object() && settings.contains("logging_level") && log_window)
                log_window->update_current_level(json_text(settings["logging_level"]));
        });
    if (data.contains("pulse"))
        run_step([&] { handle_pulse_data(data["pulse"]); });
    run_step([&] { process_measurement_data(this, data); });
    if (diagnostics_window)
        run_step([&] { diagnostics_window->on_usb_data(data); });
    if (data.contains("cycle_test") && cycle_test_window)
        run_step([&] { cycle_test_window->handle_pulse_response(data["cycle_test"]); });
    if (data.contains("ahe") && ahe_window)
        run_step([&] { ahe_window->handle_pulse_response(data["ahe"]); });
    run_step([&] { session_->deliver(data); });
}

void MainWindow::update_system_status(const DeviceMessage &system_data)
{
    if (!system_data.is_object())
        return;
    if (system_data.contains("firmware")) {
        FirmwareVersion = json_text(system_data["firmware"]);
        session_->set_firmware_version(FirmwareVersion);
        update_status_bar();
        check_firmware_update();
    }
    if (system_data.contains("hardware")) {
        HardwareRevision = json_text(system_data["hardware"]);
        session_->set_hardware_revision(HardwareRevision);
        update_status_bar();
    }
}

void MainWindow::update_status_bar()
{
    const QString separator = QStringLiteral(": ");
    lbl_fw->setText(FirmwareVersion ? tr("Firmware") + separator + *FirmwareVersion : QString());
    lbl_hw->setText(HardwareRevision ? tr("Hardware") + separator + *HardwareRevision : QString());
    if (is_connected()) {
        lbl_com->setText(tr("USB") + separator + *port_name);
        lbl_serial->setText(tr("Serial") + separator + serial_number.value_or(QString()));
    } else {
        lbl_com->setText(tr("USB") + separator + tr("Disconnected"));
        lbl_serial->clear();
    }
}

void MainWindow::update_connection_status(bool connected, const QString &port, const QString &serial)
{
    AutomaticUiModeActive = QStringLiteral("manual");
    ActiveScreen.clear();
    SafeToSwitchScreen = false;
    if (connected) {
        port_name = port;
        FirmwareVersion.reset();
        HardwareRevision.reset();
        serial_number = serial;
        session_->update_connection(true, port, serial);
        update_status_bar();
        update_manage_pulses_button_state();
        update_cycle_test_button_state();
        update_ahe_button_state();
        if (log_window)
            log_window->get_log_level();
        return;
    }
    serial_number.reset();
    FirmwareVersion.reset();
    HardwareRevision.reset();
    port_name.reset();
    // Before the tool windows close, so that they already see the link gone.
    session_->update_connection(false, QString(), QString());
    clear_measurement_state(this);
    _close_usb_tool_windows();
    update_status_bar();
    screen_label->clear();
    update_manage_pulses_button_state();
    update_cycle_test_button_state();
    update_ahe_button_state();
    reset_pulse_status_ui();
    for (QPushButton *button : {btn_up, btn_down, btn_left, btn_right, btn_start})
        button->setStyleSheet(QString());
}

void MainWindow::_close_usb_tool_windows()
{
    if (cycle_test_window)
        cycle_test_window->close();
    if (ahe_window)
        ahe_window->close();
}

void MainWindow::show_about_dialog()
{
    AboutDialog dialog(this, SOFTWARE_VERSION);
    run_modal_dialog(&dialog);
}

void MainWindow::show_firmware_update_dialog()
{
    FirmwareUpdateDialog dialog(session_, this);
    run_modal_dialog(&dialog);
}

void MainWindow::show_diagnostics_window()
{
    auto *dialog = new DiagnosticWindow(session_, this);
    diagnostics_window = dialog;
    connect(dialog, &QDialog::finished, this, [this] { diagnostics_window = nullptr; });
    run_modal_dialog(dialog);
    diagnostics_window = nullptr;
    dialog->deleteLater();
}

void MainWindow::show_preferences_dialog()
{
    if (!preferences_dialog) {
        const SettingsAccess access = service_mode  ? SettingsAccess::Service
                                      : expert_mode ? SettingsAccess::Expert
                                                    : SettingsAccess::Normal;
        preferences_dialog = new PreferencesDialog(session_, config_manager, access, this);
        connect(preferences_dialog, &QDialog::finished, this, &MainWindow::on_preferences_closed);
    }
    preferences_dialog->show();
    preferences_dialog->raise();
    preferences_dialog->activateWindow();
}

void MainWindow::on_preferences_closed()
{
    if (preferences_dialog)
        preferences_dialog->deleteLater();
    preferences_dialog = nullptr;
}

void MainWindow::show_log_window()
{
    if (!log_window)
        log_window = new LogWindow(this, usb_worker);
    log_window->show();
    log_window->raise();
    log_window->activateWindow();
}

void MainWindow::stop_pulse()
{
    _send({{"pulse", {{"action", "stop"}}}});
}

void MainWindow::on_serial_clicked(QMouseEvent *)
{
    if (serial_number && !serial_number->isEmpty())
        QGuiApplication::clipboard()->setText(*serial_number);
}

void MainWindow::change_language(const QString &lang)
{
    QCoreApplication::removeTranslator(translator);
    if (lang == QStringLiteral("en")) {
        config_manager->set_language(lang);
    } else {
        if (load_translation(translator, lang, true))
            QCoreApplication::installTranslator(translator);
        config_manager->set_language(lang);
    }
    if (is_connected())
        _send({{"settings", {{"language", lang.toStdString()}}}});
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (_initial_window_positioned)
        return;
    _initial_window_positioned = true;
    // Deferred until the event loop is idle, when the window has its final frame size.
    QTimer::singleShot(0, this, [this] { move_widget_within_screen(this, std::nullopt, nullptr, true); });
}

void MainWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    QScreen *screen = screen_for_widget(this);
    const bool cycle_visible = cycle_test_window && cycle_test_window->isVisible();
    if (cycle_visible)
        move_widget_within_screen(cycle_test_window, QPoint(x() - cycle_test_window->width() - 10, y()), screen);
    if (ahe_window && ahe_window->isVisible()) {
        int top = y();
        if (cycle_visible)
            top += cycle_test_window->height() + 10;
        move_widget_within_screen(ahe_window, QPoint(x() - ahe_window->width() - 10, top), screen);
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The pulse library may hold unsaved pulses: its question comes before anything is stopped,
    // and when the user keeps the window, everything stays as it was. Closed before the link
    // stops, so that its last word to the instrument (leaving the USB screen) is still written.
    if (manage_pulses_window && !manage_pulses_window->close()) {
        event->ignore();
        return;
    }
    stop_key_repeat();
    if (usb_worker && !_worker_stopped) {
        _worker_stopped = true;
        usb_worker->stop();
    }
    if (log_window)
        log_window->close();
    if (cycle_test_window)
        cycle_test_window->close();
    if (ahe_window)
        ahe_window->close();
    event->accept();
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange && ui_builder)
        ui_builder->retranslate_ui();
    QMainWindow::changeEvent(event);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lbl_serial && event->type() == QEvent::MouseButtonPress)
        on_serial_clicked(static_cast<QMouseEvent *>(event));
    return QMainWindow::eventFilter(watched, event);
}
