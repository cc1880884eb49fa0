/*
 * Builds the dialog under the main window and keeps the worker pointer.
 */
#include "ui/manage_pulses_window.h"

#include "ui/main_window.h"

ManagePulsesWindow::ManagePulsesWindow(MainWindow *parent, DeviceWorker *worker, const QStringList &names)
    : QDialog(parent), worker(worker)
{
    Q_UNUSED(names);
}
