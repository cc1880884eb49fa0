#include "ui/main_window.h"

// Skeleton: measurement refresh and saving arrive with the measurement work.
void MainWindow::update_measurement_ui() {}
void MainWindow::reset_graph() {}
void MainWindow::clear_capture_graph() {}
void MainWindow::save_graph_image() {}
void MainWindow::save_screen_image() {}
void MainWindow::save_raw_data() {}
