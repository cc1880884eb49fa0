#include "tools/ahe_window.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <utility>

#include "core/test_window_messages.h"

namespace {
QDoubleSpinBox *make_real_field(QWidget *parent, double minimum, double maximum, double step)
{
    auto *spin = new QDoubleSpinBox(parent);
    spin->setRange(minimum, maximum);
    spin->setDecimals(1);
    spin->setSingleStep(step);
    return spin;
}
} // namespace

AheWindow::AheWindow(InstrumentSession *session, InstrumentScreenState screen_state, QWidget *parent)
    : ScreenTestWindow(session, std::move(screen_state), parent, "ahe", QStringLiteral("AHE"))
{
    QGridLayout *grid = _build_frame();

    lbl_current = new QLabel(this);
    spin_current = make_real_field(this, MIN_AHE_CURRENT_A, MAX_AHE_CURRENT_A, 1.0);
    lbl_time_s = new QLabel(this);
    spin_time_s = make_real_field(this, MIN_AHE_TIME_S, MAX_AHE_TIME_S, 0.1);
    lbl_slope_pct = new QLabel(this);
    spin_slope_pct = make_real_field(this, MIN_AHE_SLOPE_PCT, MAX_AHE_SLOPE_PCT, 1.0);

    _add_field_row(grid, 0, lbl_current, spin_current);
    _add_field_row(grid, 1, lbl_time_s, spin_time_s);
    _add_field_row(grid, 2, lbl_slope_pct, spin_slope_pct);
    _add_button_row(grid, 3, 0);

    // Initial values go in before the notifications are connected, so building sends nothing.
    _apply_parameters(AheTestParameters{});
    for (QDoubleSpinBox *spin : {spin_current, spin_time_s, spin_slope_pct})
        connect(spin, &QDoubleSpinBox::valueChanged, this, &AheWindow::_on_parameter_changed);

    retranslate_ui();
}

AheTestParameters AheWindow::current_parameters() const
{
    return AheTestParameters{spin_current->value(), spin_time_s->value(), spin_slope_pct->value()};
}

bool AheWindow::_ahe_is_valid() const
{
    // Compared on the one-decimal values that are sent, so a bound reached by stepping (0.1 + ...)
    // is not lost to binary rounding.
    using test_window_messages::round_one_decimal;
    const AheTestParameters p = current_parameters();
    const double current = round_one_decimal(p.current);
    const double slope = round_one_decimal(p.slope_pct);
    const double time = round_one_decimal(p.time_s);
    return current >= MIN_AHE_CURRENT_A && current <= MAX_AHE_CURRENT_A && slope >= MIN_AHE_SLOPE_PCT &&
           slope <= MAX_AHE_SLOPE_PCT && time >= MIN_AHE_TIME_S && time <= MAX_AHE_TIME_S;
}

bool AheWindow::_is_pulse_in_progress() const
{
    return screen_state_.pulse_status && test_window_messages::status_in_progress(screen_state_.pulse_status());
}

void AheWindow::_on_parameter_changed()
{
    if (_can_send_pulse_commands() && _ahe_is_valid())
        _send(test_window_messages::ahe_parameter_message(current_parameters()));
}

void AheWindow::_apply_parameters(const AheTestParameters &parameters)
{
    const QSignalBlocker block_current(spin_current);
    const QSignalBlocker block_time(spin_time_s);
    const QSignalBlocker block_slope(spin_slope_pct);
    spin_current->setValue(parameters.current);
    spin_time_s->setValue(parameters.time_s);
    spin_slope_pct->setValue(parameters.slope_pct);
}

void AheWindow::handle_pulse_response(const DeviceMessage &response)
{
    if (!response.is_object())
        return;
    // A reply may carry the pulse status as well; the button then shows running exactly when
    // that status says the test is in progress.
    if (const auto running = test_window_messages::running_from_embedded_status(response))
        reconfigure_start_stop_buttons(*running);
    _apply_parameters(test_window_messages::ahe_parameters_from_reply(response));
}

void AheWindow::_on_reset_clicked()
{
    _apply_parameters(AheTestParameters{});
    _on_parameter_changed();
}

void AheWindow::retranslate_ui()
{
    setWindowTitle(tr("AHE"));
    lbl_current->setText(tr("Current (A)"));
    lbl_time_s->setText(tr("Length (s)"));
    lbl_slope_pct->setText(tr("Slope (%)"));
    btn_reset->setText(tr("Reset"));
    reconfigure_start_stop_buttons(_status_shows_running());
}
