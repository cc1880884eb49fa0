#pragma once

#include <QString>

#include "comms/device_message.h"

class MainWindow;

// The measurement area: state, panel and unit formatting. Skeleton; arrives with its own work.
void initialize_measurement_state(MainWindow *main_window);
void setup_measurement_area(MainWindow *main_window);
void translate_measurement_ui(MainWindow *main_window);
void update_measurement_ui_values(MainWindow *main_window);
void process_measurement_data(MainWindow *main_window, const DeviceMessage &message);
void clear_measurement_state(MainWindow *main_window);
QString format_unit(const QString &unit, const QString &prefix = QString(), const QString &language = QStringLiteral("en"));
