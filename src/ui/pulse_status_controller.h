/*
 * Declares the controller that the main window owns as its QObject parent; it places the pulse
 * status label in a layout, and its interface refreshes it from a PulseStatusRecord or resets it.
 */
#pragma once

#include <QMap>
#include <QObject>
#include <QStringList>
#include <utility>

#include "ui/pulse_status_record.h"

class MainWindow;
class QLabel;
class QVBoxLayout;

// Skeleton; the pulse status display arrives with its own work.
class PulseStatusController : public QObject
{
    Q_OBJECT
public:
    static QStringList ERROR_KEYS();
    explicit PulseStatusController(MainWindow *main_window);
    std::pair<QLabel *, QMap<QString, QLabel *>> create_widgets(QVBoxLayout *layout);
    void refresh(const PulseStatusRecord &status);
    void reset();
    // Non-owning pointer to the window that is also the QObject parent.
    MainWindow *main_window;
};
