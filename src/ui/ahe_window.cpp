/*
 * Builds the AHE dialog as a child of the main window.
 */
#include "ui/ahe_window.h"

#include "ui/main_window.h"

AheWindow::AheWindow(MainWindow *parent) : QDialog(parent) {}
