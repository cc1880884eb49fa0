/*
 * Free functions that act on a MainWindow's measurement members: the state is reset to
 * MeasurementState defaults, and a container is added to the right-hand layout.
 */
#include "ui/measurement_panel.h"

#include <QVBoxLayout>
#include <QWidget>

#include "ui/main_window.h"

void initialize_measurement_state(MainWindow *main_window) { main_window->last_coil_data = MeasurementState{}; }
void setup_measurement_area(MainWindow *main_window)
{
    // Created without a parent; addWidget reparents it, so screen_layout must already be set.
    main_window->measurement_container = new QWidget;
    main_window->screen_layout->addWidget(main_window->measurement_container);
}
void translate_measurement_ui(MainWindow *) {}
void update_measurement_ui_values(MainWindow *) {}
void process_measurement_data(MainWindow *, const DeviceMessage &) {}
void clear_measurement_state(MainWindow *main_window) { main_window->last_coil_data = MeasurementState{}; }
// Example: unit "A" with prefix "m" gives "mA"; the language is ignored.
QString format_unit(const QString &unit, const QString &prefix, const QString &) { return prefix + unit; }
