#pragma once

#include <QWidget>

#include "comms/device_message.h"

// Skeleton; the capture graph arrives with its own work.
class GraphWidget : public QWidget
{
    Q_OBJECT
public:
    explicit GraphWidget(QWidget *parent = nullptr) : QWidget(parent) {}
    void update_graph(const DeviceMessage &) {}
    void reset_graph() {}
    void set_language(const QString &) {}
    // Axis title through the graph's ordinary axis-label operation: axis is "left" or "bottom".
    void setLabel(const QString &, const QString &, const QString &) {}
};
