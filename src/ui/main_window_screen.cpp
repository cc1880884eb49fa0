#include "ui/main_window.h"

#include <QKeyEvent>

// Skeleton: the screen mirror, keypad and hidden modes arrive with the layout work.
void MainWindow::update_screen_frame(const DeviceMessage &) {}
void MainWindow::periodic_frame_update() {}
void MainWindow::send_ui_command(const QString &) {}
void MainWindow::handle_key_repeat() {}
void MainWindow::toggle_expert_mode() {}
void MainWindow::toggle_service_mode() {}
void MainWindow::keyPressEvent(QKeyEvent *event) { QMainWindow::keyPressEvent(event); }
void MainWindow::keyReleaseEvent(QKeyEvent *event) { QMainWindow::keyReleaseEvent(event); }
