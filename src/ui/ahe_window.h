#pragma once

#include <QDialog>

#include "comms/device_message.h"

class MainWindow;

// Skeleton; the window arrives with its own work.
class AheWindow : public QDialog
{
    Q_OBJECT
public:
    explicit AheWindow(MainWindow *parent);
    void on_parent_screen_changed(const QString &) {}
    void refresh_ui(bool) {}
    void handle_pulse_response(const DeviceMessage &) {}
    void retranslate_ui() {}
};
