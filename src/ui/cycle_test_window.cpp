/*
 * Builds the cycle-test dialog as a child of the main window.
 */
#include "ui/cycle_test_window.h"

#include "ui/main_window.h"

CycleTestWindow::CycleTestWindow(MainWindow *parent) : QDialog(parent) {}
