#include "ui/main_window.h"

// Skeleton: the pulse library window's coordination arrives with the pulse library work.
void MainWindow::request_manage_pulses_window() {}
void MainWindow::_open_manage_pulses_window(const QStringList &) {}
void MainWindow::_on_manage_pulses_closed(int) {}
void MainWindow::update_manage_pulses_button_state() {}
