#pragma once

#include <QDialog>
#include <QStringList>

#include "comms/device_message.h"

class DeviceWorker;
class MainWindow;

// Skeleton; the pulse library window arrives with its own work.
class ManagePulsesWindow : public QDialog
{
    Q_OBJECT
public:
    ManagePulsesWindow(MainWindow *parent, DeviceWorker *worker, const QStringList &names);
    void handle_pulse_response(const DeviceMessage &) {}
    void on_parent_screen_changed(const QString &) {}
    void retranslate_ui() {}
    DeviceWorker *worker;
};
