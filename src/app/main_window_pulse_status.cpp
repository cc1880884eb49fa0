#include "app/main_window.h"
#include "core/pulse_status_model.h"
#include "pulses/manage_pulses_window.h"
#include "pulses/pulse_status_controller.h"
#include "tools/ahe_window.h"
#include "tools/cycle_test_window.h"

namespace {

// The window keeps its own copy of the fault keys; it is filled here when construction has not
// done so, so status payloads never lose their faults to an empty list.
const QStringList &pulse_error_keys_of(MainWindow &window)
{
    if (window._pulse_error_keys.isEmpty())
        window._pulse_error_keys = PulseStatusController::ERROR_KEYS();
    return window._pulse_error_keys;
}

} // namespace

void MainWindow::handle_pulse_data(const DeviceMessage &payload)
{
    if (payload.is_object() && payload.contains("status"))
        _update_pulse_status(payload["status"]);
    if (manage_pulses_window)
        manage_pulses_window->handle_pulse_response(payload);
}

void MainWindow::_update_pulse_status(const DeviceMessage &payload)
{
    if (!payload.is_object())
        return;
    last_pulse_status = next_pulse_status(last_pulse_status, payload, pulse_error_keys_of(*this));
    refresh_pulse_status_ui();
    update_cycle_test_button_state();
    update_ahe_button_state();
    const bool running = pulse_payload_running(payload);
    if (cycle_test_window)
        cycle_test_window->refresh_ui(running);
    if (ahe_window)
        ahe_window->refresh_ui(running);
}

void MainWindow::refresh_pulse_status_ui()
{
    if (pulse_status_controller)
        pulse_status_controller->refresh(last_pulse_status);
}

void MainWindow::reset_pulse_status_ui()
{
    last_pulse_status = PulseStatusRecord();
    refresh_pulse_status_ui();
}

int MainWindow::_coerce_int(const DeviceMessage &value, int default_value)
{
    return coerce_int(value, default_value);
}
