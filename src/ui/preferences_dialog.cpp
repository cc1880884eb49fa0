/*
 * Builds the dialog under the main window and keeps the worker pointer.
 */
#include "ui/preferences_dialog.h"

#include "ui/main_window.h"

PreferencesDialog::PreferencesDialog(MainWindow *parent, DeviceWorker *worker) : QDialog(parent), worker(worker) {}
