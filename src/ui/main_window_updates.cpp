#include "ui/main_window.h"

// Skeleton: firmware and software update checks arrive with the update work.
bool MainWindow::_is_version_newer(const QString &, const QString &) { return false; }
void MainWindow::check_firmware_update() {}
void MainWindow::check_software_update() {}
void MainWindow::run_software_update_check() {}
void MainWindow::on_update_available(const DeviceMessage &, const QString &) {}
