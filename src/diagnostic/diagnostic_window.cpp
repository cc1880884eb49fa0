/*
 * Constructs the diagnostics dialog as a child of the main window.
 */
#include "diagnostic/diagnostic_window.h"

#include "ui/main_window.h"

DiagnosticWindow::DiagnosticWindow(MainWindow *parent) : QDialog(parent) {}
