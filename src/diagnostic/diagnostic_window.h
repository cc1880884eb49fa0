#pragma once

#include <QDialog>

#include "comms/device_message.h"

class MainWindow;

// Skeleton; the diagnostics window arrives with its own work.
class DiagnosticWindow : public QDialog
{
    Q_OBJECT
public:
    explicit DiagnosticWindow(MainWindow *parent);
    void on_usb_data(const DeviceMessage &) {}
};
