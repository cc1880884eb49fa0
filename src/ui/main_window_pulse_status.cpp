#include "ui/main_window.h"

// Skeleton: the pulse status handling arrives with the pulse status work.
void MainWindow::handle_pulse_data(const DeviceMessage &) {}
void MainWindow::_update_pulse_status(const DeviceMessage &) {}
void MainWindow::refresh_pulse_status_ui() {}
void MainWindow::reset_pulse_status_ui() {}
int MainWindow::_coerce_int(const DeviceMessage &, int default_value) { return default_value; }
