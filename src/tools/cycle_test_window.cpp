#include "tools/cycle_test_window.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <utility>

#include "core/test_window_messages.h"

CycleTestWindow::CycleTestWindow(InstrumentSession *session, InstrumentScreenState screen_state, QWidget *parent)
    : ScreenTestWindow(session, std::move(screen_state), parent, "cycle_test", QStringLiteral("Cycle Test"))
{
    QGridLayout *grid = _build_frame();

    lbl_boost_current = new QLabel(this);
    spin_boost_current = new QDoubleSpinBox(this);
    spin_boost_current->setRange(MIN_BOOST_CURRENT_A, MAX_BOOST_CURRENT_A);
    spin_boost_current->setDecimals(1);
    spin_boost_current->setSingleStep(1.0);

    lbl_hold_current = new QLabel(this);
    spin_hold_current = new QDoubleSpinBox(this);
    spin_hold_current->setRange(MIN_HOLD_CURRENT_A, MAX_HOLD_CURRENT_A);
    spin_hold_current->setDecimals(1);
    spin_hold_current->setSingleStep(1.0);

    lbl_time_us = new QLabel(this);
    spin_time_us = new QSpinBox(this);
    spin_time_us->setRange(MIN_STEP_TIME_US, MAX_STEP_TIME_US);
    spin_time_us->setSingleStep(10);

    lbl_pulse_count = new QLabel(this);
    spin_pulse_count = new QSpinBox(this);
    spin_pulse_count->setRange(MIN_PULSE_COUNT, MAX_PULSE_COUNT);
    spin_pulse_count->setSingleStep(1);

    lbl_ppm = new QLabel(this);
    spin_ppm = new QSpinBox(this);
    spin_ppm->setRange(MIN_PULSES_PER_MINUTE, MAX_PULSES_PER_MINUTE);
    spin_ppm->setSingleStep(60);

    _add_field_row(grid, 0, lbl_boost_current, spin_boost_current);
    _add_field_row(grid, 1, lbl_hold_current, spin_hold_current);
    _add_field_row(grid, 2, lbl_time_us, spin_time_us);
    _add_field_row(grid, 3, lbl_pulse_count, spin_pulse_count);
    _add_field_row(grid, 4, lbl_ppm, spin_ppm);
    _add_button_row(grid, 5, 1);

    // Initial values go in before the notifications are connected, so building sends nothing.
    _apply_parameters(CycleTestParameters{});
    for (QDoubleSpinBox *spin : {spin_boost_current, spin_hold_current})
        connect(spin, &QDoubleSpinBox::valueChanged, this, &CycleTestWindow::_on_parameter_changed);
    for (QSpinBox *spin : {spin_time_us, spin_pulse_count, spin_ppm})
        connect(spin, &QSpinBox::valueChanged, this, &CycleTestWindow::_on_parameter_changed);

    retranslate_ui();
}

CycleTestParameters CycleTestWindow::current_parameters() const
{
    return CycleTestParameters{spin_boost_current->value(), spin_hold_current->value(), spin_time_us->value(),
                               spin_pulse_count->value(), spin_ppm->value()};
}

bool CycleTestWindow::_pulse_is_valid() const
{
    const CycleTestParameters p = current_parameters();
    return p.boost_current >= MIN_BOOST_CURRENT_A && p.boost_current <= MAX_BOOST_CURRENT_A &&
           p.hold_current >= MIN_HOLD_CURRENT_A && p.hold_current <= MAX_HOLD_CURRENT_A &&
           p.time_us >= MIN_STEP_TIME_US && p.time_us <= MAX_STEP_TIME_US && p.pulse_count >= MIN_PULSE_COUNT &&
           p.pulse_count <= MAX_PULSE_COUNT && p.ppm >= MIN_PULSES_PER_MINUTE && p.ppm <= MAX_PULSES_PER_MINUTE;
}

void CycleTestWindow::_on_parameter_changed()
{
    if (_can_send_pulse_commands() && _pulse_is_valid())
        _send(test_window_messages::cycle_test_parameter_message(current_parameters()));
}

void CycleTestWindow::_apply_parameters(const CycleTestParameters &parameters)
{
    const QSignalBlocker block_boost(spin_boost_current);
    const QSignalBlocker block_hold(spin_hold_current);
    const QSignalBlocker block_time(spin_time_us);
    const QSignalBlocker block_count(spin_pulse_count);
    const QSignalBlocker block_ppm(spin_ppm);
    spin_boost_current->setValue(parameters.boost_current);
    spin_hold_current->setValue(parameters.hold_current);
    spin_time_us->setValue(parameters.time_us);
    spin_pulse_count->setValue(parameters.pulse_count);
    spin_ppm->setValue(parameters.ppm);
}

void CycleTestWindow::handle_pulse_response(const DeviceMessage &response)
{
    if (!response.is_object())
        return;
    _apply_parameters(test_window_messages::cycle_test_parameters_from_reply(response));
}

void CycleTestWindow::_on_reset_clicked()
{
    _apply_parameters(CycleTestParameters{});
    _on_parameter_changed();
}

void CycleTestWindow::retranslate_ui()
{
    setWindowTitle(tr("Cycle Test"));
    lbl_boost_current->setText(tr("Boost Current (A)"));
    lbl_hold_current->setText(tr("Hold Current (A)"));
    lbl_time_us->setText(tr("Length (μs)"));
    lbl_pulse_count->setText(tr("Pulse Count"));
    lbl_ppm->setText(tr("Pulses Per Minute"));
    btn_reset->setText(tr("Reset"));
    reconfigure_start_stop_buttons(_status_shows_running());
}
