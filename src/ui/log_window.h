#pragma once

#include <QWidget>

class DeviceWorker;

// Skeleton; the log window arrives with its own work.
class LogWindow : public QWidget
{
    Q_OBJECT
public:
    LogWindow(QWidget *parent, DeviceWorker *worker) : QWidget(parent, Qt::Window), worker(worker) {}
    void add_log_message(const QString &, const QString &) {}
    void update_current_level(const QString &) {}
    void get_log_level() {}
    void retranslate_ui() {}
    DeviceWorker *worker;
};
