#pragma once

#include <QString>

#include "core/device_message.h"
#include "core/measurement_format.h"

class MainWindow;

// The measurement area of the main window's right-hand column. The state and the labels live
// in the main window; these functions build, fill and translate them.
void initialize_measurement_state(MainWindow *main_window);
void setup_measurement_area(MainWindow *main_window);
void translate_measurement_ui(MainWindow *main_window);
void update_measurement_ui_values(MainWindow *main_window);
void process_measurement_data(MainWindow *main_window, const DeviceMessage &message);
void clear_measurement_state(MainWindow *main_window);

// Row keys in display order.
inline constexpr const char *MEASUREMENT_ROW_KEYS[] = {"type", "resistance", "actuator_current", "opening_time",
                                                       "inductance"};
