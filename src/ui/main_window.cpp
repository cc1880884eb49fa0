/*
 * Builds the main window's frame: a horizontal splitter with the capture graph on the left and a
 * fixed-width right column. That column's vertical layout, screen_layout, receives the screen
 * panels. UiBuilder then fills in the rest, and the window takes ownership of the device worker.
 * The slots have empty bodies, and the event handlers pass each event on to QMainWindow.
 */
#include "ui/main_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include "comms/device_worker.h"
#include "ui/graph_widget.h"
#include "ui/ui_builder.h"

// Skeleton: construction, routing and connection handling arrive with the foundation work.
MainWindow::MainWindow(QApplication *app, QTranslator *translator, ConfigManager *config_manager, DeviceWorker *worker)
    : app(app), translator(translator), config_manager(config_manager)
{
    resize(1200, 800);
    auto *central = new QWidget(this);
    auto *layout = new QHBoxLayout(central);
    auto *splitter = new QSplitter(Qt::Horizontal, central);
    auto *left = new QWidget(splitter);
    auto *left_layout = new QVBoxLayout(left);
    plot_widget = new GraphWidget(left);
    left_layout->addWidget(plot_widget);
    auto *right = new QWidget(splitter);
    // The fixed width makes any change in window width go to the graph side.
    right->setFixedWidth(320);
    // Kept as a member because the measurement area adds its container here, so it must exist
    // before setup_ui runs.
    screen_layout = new QVBoxLayout(right);
    layout->addWidget(splitter);
    setCentralWidget(central);
    ui_builder = new UiBuilder(this);
    // Runs after plot_widget and screen_layout are set, since the builder works on this window's
    // members.
    ui_builder->setup_ui();
    usb_worker = worker;
    // Reparenting makes the worker die with the window; a null worker leaves usb_worker null.
    if (usb_worker)
        usb_worker->setParent(this);
}

// The child widgets and the worker are deleted through Qt parent ownership.
MainWindow::~MainWindow() = default;

void MainWindow::update_connection_status(bool, const QString &, const QString &) {}
void MainWindow::handle_data(const DeviceMessage &) {}
void MainWindow::update_system_status(const DeviceMessage &) {}
void MainWindow::update_status_bar() {}
void MainWindow::show_about_dialog() {}
void MainWindow::show_firmware_update_dialog() {}
void MainWindow::show_diagnostics_window() {}
void MainWindow::show_preferences_dialog() {}
void MainWindow::on_preferences_closed() {}
void MainWindow::show_log_window() {}
void MainWindow::stop_pulse() {}
void MainWindow::on_serial_clicked(QMouseEvent *) {}
void MainWindow::change_language(const QString &) {}
void MainWindow::showEvent(QShowEvent *event) { QMainWindow::showEvent(event); }
void MainWindow::moveEvent(QMoveEvent *event) { QMainWindow::moveEvent(event); }
void MainWindow::closeEvent(QCloseEvent *event) { QMainWindow::closeEvent(event); }
void MainWindow::changeEvent(QEvent *event) { QMainWindow::changeEvent(event); }
bool MainWindow::eventFilter(QObject *watched, QEvent *event) { return QMainWindow::eventFilter(watched, event); }
