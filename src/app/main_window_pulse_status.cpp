#include "app/main_window.h"
#include "link/instrument_session.h"
#include "pulses/pulse_status_controller.h"

void MainWindow::show_pulse_status(bool)
{
    // The tool windows and the pulse library window follow the session's record themselves.
    refresh_pulse_status_ui();
    update_tool_button_states();
}

void MainWindow::refresh_pulse_status_ui()
{
    ui_.pulse_status->refresh(session_->pulse_status());
    grow_within_screen();
}

void MainWindow::reset_pulse_status_ui()
{
    session_->reset_pulse_status();
}
