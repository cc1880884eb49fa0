#pragma once

#include <QDialog>

#include "comms/device_message.h"

class DeviceWorker;
class MainWindow;

// Skeleton; the preferences dialog arrives with its own work.
class PreferencesDialog : public QDialog
{
    Q_OBJECT
public:
    PreferencesDialog(MainWindow *parent, DeviceWorker *worker);
    void update_settings(const DeviceMessage &) {}
    DeviceWorker *worker;
};
