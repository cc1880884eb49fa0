#include "app/main_window.h"
#include "core/pulse_status_model.h"
#include "pulses/manage_pulses_window.h"
#include "pulses/pulse_status_controller.h"
#include "tools/tool_windows.h"

void MainWindow::update_pulse_status(const DeviceMessage &status)
{
    // The pulse library window takes its answers from the session, tied to its requests.
    pulse_status_ = next_pulse_status(pulse_status_, status, pulse_error_keys());
    refresh_pulse_status_ui();
    update_tool_button_states();
    const bool running = pulse_payload_running(status);
    tool_windows_->on_pulse_status(running);
}

void MainWindow::refresh_pulse_status_ui()
{
    ui_.pulse_status->refresh(pulse_status_);
    if (manage_pulses_window_)
        manage_pulses_window_->show_pulse_status(pulse_status_);
    grow_within_screen();
}

void MainWindow::reset_pulse_status_ui()
{
    pulse_status_ = PulseStatusRecord();
    refresh_pulse_status_ui();
}
