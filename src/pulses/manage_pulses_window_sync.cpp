// The pulse library window's USB-mode guard, its side of the synchronisation with the instrument
// and its runs, apart from its layout and editing in manage_pulses_window.cpp.

#include "pulses/manage_pulses_window.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include "core/exception_text.h"
#include "core/pulse_library.h"
#include "core/pulse_sync.h"
#include "link/instrument_session.h"
#include "pulses/pulses_log.h"
#include "pulses/step_editor.h"
#include "widgets/user_prompts.h"

namespace {
// Builds the object {"ui": value}.
DeviceMessage ui_command(const char *value)
{
    DeviceMessage m = DeviceMessage::object();
    m["ui"] = value;
    return m;
}
} // namespace

// ---------------------------------------------------------------- USB-mode guard

void ManagePulsesWindow::guard_usb_mode()
{
    // Readiness is sampled before the check. Because last_device_ready_ holds the previous value,
    // the name list is requested only on the change from not ready to ready, not on every tick.
    const bool ready = can_send_pulse_commands();
    if (is_device_connected() && is_safe_to_switch_screen() && !is_usb_mode_active()) {
        send(ui_command("usb_mode"));
        // Restarting the timer puts the next check a full interval after the request.
        screen_guard_timer_->start();
    }
    if (ready && !last_device_ready_)
        library_->request_list();
    last_device_ready_ = ready;
    if (!is_device_connected())
        library_->forget_saves();
    update_buttons();
}

void ManagePulsesWindow::on_parent_screen_changed(const QString &)
{
    guard_usb_mode();
    // A waiting export asks again for its missing steps once commands can be sent.
    if (pending_export_path_ && can_send_pulse_commands())
        library_->request_missing();
}

void ManagePulsesWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The periodic guard starts, and the first check runs at once rather than a full interval
    // later.
    screen_guard_timer_->start();
    guard_usb_mode();
}

// ---------------------------------------------------------------- synchronisation

void ManagePulsesWindow::handle_pulse_response(const DeviceMessage &payload)
{
    // Taken as the instrument's message: the session ties it to the request it answers.
    DeviceMessage message = DeviceMessage::object();
    message["pulse"] = payload;
    session_->deliver(message);
}

void ManagePulsesWindow::show_names_replaced()
{
    // A selection whose record is gone is dropped. The first pulse is then selected, or the editor
    // is cleared when the list is empty.
    if (current_pulse_name_ && !library_->record(*current_pulse_name_))
        current_pulse_name_.reset();
    refresh_pulse_list();
    const QStringList &order = library_->order();
    if (!order.isEmpty()) {
        if (!current_pulse_name_)
            select_pulse_by_name(order.first());
    } else {
        current_pulse_name_.reset();
        clear_editor();
    }
}

void ManagePulsesWindow::save_current()
{
    // Typed edits are stored first, so the save sends what the editor shows.
    if (is_device_load_busy() || !can_send_pulse_commands())
        return;
    persist_current_editor_changes(true);
    if (current_record())
        library_->save(*current_pulse_name_);
}

void ManagePulsesWindow::save_all()
{
    if (is_device_load_busy() || !can_send_pulse_commands())
        return;
    persist_current_editor_changes(true);
    library_->save_all();
}

bool ManagePulsesWindow::current_steps_missing() const
{
    return current_pulse_name_ && library_->steps_missing(*current_pulse_name_);
}

void ManagePulsesWindow::fetch_current_again()
{
    if (is_device_load_busy() || !can_send_pulse_commands() || !current_steps_missing())
        return;
    // The request uses the name the instrument holds the pulse under.
    library_->request_pulse(current_record()->instrument_name());
}

void ManagePulsesWindow::reload_current()
{
    if (current_pulse_name_)
        library_->reload(*current_pulse_name_);
}

// ---------------------------------------------------------------- running

std::optional<DeviceMessage> ManagePulsesWindow::build_run_payload(int repetition, int ppm)
{
    // Returns nullopt when fetching is under way, commands cannot be sent, nothing is selected, or
    // the pulse is invalid at this rate.
    if (is_device_load_busy() || !can_send_pulse_commands())
        return std::nullopt;
    persist_current_editor_changes(true);
    const PulseRecord *rec = current_record();
    if (!rec || !pulse_is_valid(*rec, ppm))
        return std::nullopt;
    // Until the user sets the box, steps go as they came (a two-channel step stays one).
    const std::optional<bool> two_channel =
        voltage_graph_chosen_ ? std::optional<bool>(ui_.chk_voltage_graph->isChecked()) : std::nullopt;
    return pulse_sync::cycle_command(repetition, ppm, rec->steps, two_channel);
}

void ManagePulsesWindow::run_single()
{
    // A single shot runs once at 60 pulses per minute.
    run_program(1, 60);
}

void ManagePulsesWindow::run_pulse()
{
    run_program(ui_.spin_count->value(), ui_.spin_ppm->value());
}

void ManagePulsesWindow::run_program(int repetition, int ppm)
{
    const auto payload = build_run_payload(repetition, ppm);
    if (!payload)
        return;
    if (host_.clear_capture_graph)
        host_.clear_capture_graph();
    if (!send(*payload))
        return;
    // The signal is emitted only after the link has accepted the command.
    Q_EMIT pulse_program_ran(current_record()->name, current_record()->steps);
}
