#pragma once

#include <QDialog>

class DeviceWorker;
class MainWindow;

// Skeleton; the firmware update dialog arrives with its own work.
class FirmwareUpdateDialog : public QDialog
{
    Q_OBJECT
public:
    FirmwareUpdateDialog(MainWindow *parent, DeviceWorker *worker);
    DeviceWorker *worker;
};
