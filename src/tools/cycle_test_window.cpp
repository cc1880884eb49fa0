/*
 * Lays out the cycle-test window's five fields: two one-decimal currents, then length, pulse count
 * and pulses per minute as whole numbers. They sit on the frame of the shared screen-test base,
 * which does the requesting, sending and closing. This file supplies the window-specific parts:
 * reading the fields into CycleTestParameters, checking them against the class limits, building
 * the parameter message, and merging an instrument answer field by field. Answers arrive through
 * cycle_test_answered and pass accept_answer first. answer_taken may then send edits that were
 * made while the answer was awaited.
 */
#include "tools/cycle_test_window.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <utility>

#include "core/test_window_messages.h"

CycleTestWindow::CycleTestWindow(InstrumentSession *session, QWidget *parent)
    : ScreenTestWindow(session, parent, "cycle_test", QStringLiteral("Cycle Test"),
                       RequestKind::CycleTestParameters, kFieldCount)
{
    // The bool argument is unused. An id this window is not waiting for yields no settable list
    // and the answer is dropped.
    if (session_)
        connect(session_, &InstrumentSession::cycle_test_answered, this,
                [this](InstrumentSession::RequestId id, const CycleTestParameters &values, bool) {
                    if (const auto settable = accept_answer(id)) {
                        take_answer(values, *settable);
                        answer_taken();
                    }
                });
    QGridLayout *grid = build_frame();

    fields_.lbl_boost_current = new QLabel(this);
    fields_.spin_boost_current = new QDoubleSpinBox(this);
    // The spin-box range clamps typed and applied values to the same limits parameters_valid
    // checks.
    fields_.spin_boost_current->setRange(kMinBoostCurrentA, kMaxBoostCurrentA);
    fields_.spin_boost_current->setDecimals(1);
    fields_.spin_boost_current->setSingleStep(1.0);

    fields_.lbl_hold_current = new QLabel(this);
    fields_.spin_hold_current = new QDoubleSpinBox(this);
    fields_.spin_hold_current->setRange(kMinHoldCurrentA, kMaxHoldCurrentA);
    fields_.spin_hold_current->setDecimals(1);
    fields_.spin_hold_current->setSingleStep(1.0);

    fields_.lbl_time_us = new QLabel(this);
    fields_.spin_time_us = new QSpinBox(this);
    fields_.spin_time_us->setRange(kMinStepTimeUs, kMaxStepTimeUs);
    fields_.spin_time_us->setSingleStep(10);

    fields_.lbl_pulse_count = new QLabel(this);
    fields_.spin_pulse_count = new QSpinBox(this);
    fields_.spin_pulse_count->setRange(kMinPulseCount, kMaxPulseCount);
    fields_.spin_pulse_count->setSingleStep(1);

    fields_.lbl_ppm = new QLabel(this);
    fields_.spin_ppm = new QSpinBox(this);
    fields_.spin_ppm->setRange(kMinPulsesPerMinute, kMaxPulsesPerMinute);
    // The arrows move the rate in steps of 60, for example 60 to 120, within 60 to 5000.
    fields_.spin_ppm->setSingleStep(60);

    add_field_row(grid, 0, fields_.lbl_boost_current, fields_.spin_boost_current);
    add_field_row(grid, 1, fields_.lbl_hold_current, fields_.spin_hold_current);
    add_field_row(grid, 2, fields_.lbl_time_us, fields_.spin_time_us);
    add_field_row(grid, 3, fields_.lbl_pulse_count, fields_.spin_pulse_count);
    add_field_row(grid, 4, fields_.lbl_ppm, fields_.spin_ppm);
    // The buttons go in row 5 of the field grid and in row 1 of their own small grid.
    add_button_row(grid, 5, 1);

    // Initial values go in before the notifications are connected, so building sends nothing.
    apply_parameters(CycleTestParameters{});
    // Real and whole fields are connected in separate loops because QDoubleSpinBox and QSpinBox
    // declare different valueChanged signals. The Field index tells field_edited which field
    // changed.
    const std::pair<QDoubleSpinBox *, Field> reals[] = {{fields_.spin_boost_current, kBoost},
                                                        {fields_.spin_hold_current, kHold}};
    for (const auto &[spin, field] : reals)
        connect(spin, &QDoubleSpinBox::valueChanged, this, [this, field = field] { field_edited(field); });
    const std::pair<QSpinBox *, Field> whole[] = {
        {fields_.spin_time_us, kLength}, {fields_.spin_pulse_count, kCount}, {fields_.spin_ppm, kPpm}};
    for (const auto &[spin, field] : whole)
        connect(spin, &QSpinBox::valueChanged, this, [this, field = field] { field_edited(field); });

    retranslate_ui();
}

CycleTestParameters CycleTestWindow::current_parameters() const
{
    return CycleTestParameters{fields_.spin_boost_current->value(), fields_.spin_hold_current->value(),
                               fields_.spin_time_us->value(), fields_.spin_pulse_count->value(),
                               fields_.spin_ppm->value()};
}

bool CycleTestWindow::parameters_valid() const
{
    const CycleTestParameters p = current_parameters();
    // Unlike the AHE window, values are compared as they are, without rounding to one decimal.
    return p.boost_current >= kMinBoostCurrentA && p.boost_current <= kMaxBoostCurrentA &&
           p.hold_current >= kMinHoldCurrentA && p.hold_current <= kMaxHoldCurrentA && p.time_us >= kMinStepTimeUs &&
           p.time_us <= kMaxStepTimeUs && p.pulse_count >= kMinPulseCount && p.pulse_count <= kMaxPulseCount &&
           p.ppm >= kMinPulsesPerMinute && p.ppm <= kMaxPulsesPerMinute;
}

DeviceMessage CycleTestWindow::parameter_message() const
{
    return test_window_messages::cycle_test_parameter_message(current_parameters());
}

void CycleTestWindow::apply_parameters(const CycleTestParameters &parameters)
{
    // Blocking all five boxes keeps values set by code from counting as user edits or being echoed
    // to the instrument. Each blocker releases at the end of the scope.
    const QSignalBlocker block_boost(fields_.spin_boost_current);
    const QSignalBlocker block_hold(fields_.spin_hold_current);
    const QSignalBlocker block_time(fields_.spin_time_us);
    const QSignalBlocker block_count(fields_.spin_pulse_count);
    const QSignalBlocker block_ppm(fields_.spin_ppm);
    fields_.spin_boost_current->setValue(parameters.boost_current);
    fields_.spin_hold_current->setValue(parameters.hold_current);
    fields_.spin_time_us->setValue(parameters.time_us);
    fields_.spin_pulse_count->setValue(parameters.pulse_count);
    fields_.spin_ppm->setValue(parameters.ppm);
}

void CycleTestWindow::take_answer(const CycleTestParameters &reported, const std::vector<bool> &settable)
{
    // The merge starts from the fields as shown, so untouched entries stay. For example, if only
    // the pulse count was edited after asking, the other four take the reported values and the
    // count keeps the typed one.
    CycleTestParameters shown = current_parameters();
    if (settable[kBoost])
        shown.boost_current = reported.boost_current;
    if (settable[kHold])
        shown.hold_current = reported.hold_current;
    if (settable[kLength])
        shown.time_us = reported.time_us;
    if (settable[kCount])
        shown.pulse_count = reported.pulse_count;
    if (settable[kPpm])
        shown.ppm = reported.ppm;
    apply_parameters(shown);
}

void CycleTestWindow::on_reset_clicked()
{
    // The defaults go in silently first. fields_reset then marks every field edited and sends them
    // if the instrument's values are already known.
    apply_parameters(CycleTestParameters{});
    fields_reset();
}

void CycleTestWindow::retranslate_ui()
{
    setWindowTitle(tr("Cycle Test"));
    fields_.lbl_boost_current->setText(tr("Boost Current (A)"));
    fields_.lbl_hold_current->setText(tr("Hold Current (A)"));
    fields_.lbl_time_us->setText(tr("Length (μs)"));
    fields_.lbl_pulse_count->setText(tr("Pulse Count"));
    fields_.lbl_ppm->setText(tr("Pulses Per Minute"));
    ui().btn_reset->setText(tr("Reset"));
    // The button follows the current pulse status; with no session it shows the stop text.
    reconfigure_start_stop_buttons(status_shows_running());
}
