/*
 * The controller is a QObject child of the main window. create_widgets appends one label to the
 * given layout and returns it with an empty map of per-key labels.
 */
#include "ui/pulse_status_controller.h"

#include <QLabel>
#include <QVBoxLayout>

#include "ui/main_window.h"

// Gives an empty key list.
QStringList PulseStatusController::ERROR_KEYS() { return {}; }
PulseStatusController::PulseStatusController(MainWindow *main_window) : QObject(main_window), main_window(main_window) {}
std::pair<QLabel *, QMap<QString, QLabel *>> PulseStatusController::create_widgets(QVBoxLayout *layout)
{
    auto *label = new QLabel;
    layout->addWidget(label);
    return {label, {}};
}
void PulseStatusController::refresh(const PulseStatusRecord &) {}
void PulseStatusController::reset() {}
