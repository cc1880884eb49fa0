/*
 * Builds the dialog under the main window and keeps the worker pointer without reparenting it.
 */
#include "ui/firmware_update_dialog.h"

#include "ui/main_window.h"

FirmwareUpdateDialog::FirmwareUpdateDialog(MainWindow *parent, DeviceWorker *worker) : QDialog(parent), worker(worker) {}
