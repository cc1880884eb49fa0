#include "ui/main_window.h"

// Skeleton: cycle test and AHE coordination arrives with the test windows work.
void MainWindow::request_cycle_test_window() {}
void MainWindow::request_ahe_window() {}
void MainWindow::_open_cycle_test_window() {}
void MainWindow::_open_ahe_window() {}
void MainWindow::_on_cycle_test_closed(int) {}
void MainWindow::_on_ahe_closed(int) {}
bool MainWindow::_can_request_cycle_test_screen() const { return false; }
bool MainWindow::_can_request_ahe_screen() const { return false; }
void MainWindow::update_cycle_test_button_state() {}
void MainWindow::update_ahe_button_state() {}
