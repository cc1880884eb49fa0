/*
 * Lays out the AHE window's three one-decimal fields (current, length, slope) on the frame of the
 * shared screen-test base. It supplies the base with this window's values, their validity, the
 * parameter message and the merge of an answer. Edits go to field_edited so the base decides when
 * to send. Answers come through ahe_answered and are taken only when accept_answer recognises the
 * request id. After that, answer_taken may resend what the user changed meanwhile.
 */
#include "tools/ahe_window.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <utility>

#include "core/test_window_messages.h"

namespace {
// The range makes the spin box clamp typed values to the window's limits.
QDoubleSpinBox *make_real_field(QWidget *parent, double minimum, double maximum, double step)
{
    auto *spin = new QDoubleSpinBox(parent);
    spin->setRange(minimum, maximum);
    spin->setDecimals(1);
    spin->setSingleStep(step);
    return spin;
}
} // namespace

AheWindow::AheWindow(InstrumentSession *session, QWidget *parent)
    : ScreenTestWindow(session, parent, "ahe", QStringLiteral("AHE"),
                       RequestKind::AheParameters, kFieldCount)
{
    if (session_)
        connect(session_, &InstrumentSession::ahe_answered, this,
                [this](InstrumentSession::RequestId id, const protocol::AheReport &report, bool) {
                    // An answer to a request this window did not make, or one already settled,
                    // gives no value and is ignored.
                    if (const auto settable = accept_answer(id)) {
                        take_answer(report, *settable);
                        answer_taken();
                    }
                });
    QGridLayout *grid = build_frame();

    fields_.lbl_current = new QLabel(this);
    fields_.spin_current = make_real_field(this, kMinAheCurrentA, kMaxAheCurrentA, 1.0);
    fields_.lbl_time_s = new QLabel(this);
    fields_.spin_time_s = make_real_field(this, kMinAheTimeS, kMaxAheTimeS, 0.1);
    fields_.lbl_slope_pct = new QLabel(this);
    fields_.spin_slope_pct = make_real_field(this, kMinAheSlopePct, kMaxAheSlopePct, 1.0);

    add_field_row(grid, 0, fields_.lbl_current, fields_.spin_current);
    add_field_row(grid, 1, fields_.lbl_time_s, fields_.spin_time_s);
    add_field_row(grid, 2, fields_.lbl_slope_pct, fields_.spin_slope_pct);
    add_button_row(grid, 3, 0);

    // Initial values go in before the notifications are connected, so building sends nothing.
    apply_parameters(AheTestParameters{});
    // Each spin box is paired with its Field index, which must follow the enum so that settable[]
    // lines up with the fields.
    const std::pair<QDoubleSpinBox *, Field> spins[] = {
        {fields_.spin_current, kCurrent}, {fields_.spin_time_s, kTime}, {fields_.spin_slope_pct, kSlope}};
    for (const auto &[spin, field] : spins)
        connect(spin, &QDoubleSpinBox::valueChanged, this, [this, field = field] { field_edited(field); });

    retranslate_ui();
}

AheTestParameters AheWindow::current_parameters() const
{
    return AheTestParameters{fields_.spin_current->value(), fields_.spin_time_s->value(),
                             fields_.spin_slope_pct->value()};
}

bool AheWindow::parameters_valid() const
{
    // Compared on the one-decimal values that are sent, so a bound reached by stepping (0.1 + ...)
    // is not lost to binary rounding.
    using test_window_messages::round_one_decimal;
    const AheTestParameters p = current_parameters();
    // For example, a current stepped to 10.000000000000002 rounds to 10.0 and still passes the
    // 10.0 maximum.
    const double current = round_one_decimal(p.current);
    const double slope = round_one_decimal(p.slope_pct);
    const double time = round_one_decimal(p.time_s);
    return current >= kMinAheCurrentA && current <= kMaxAheCurrentA && slope >= kMinAheSlopePct &&
           slope <= kMaxAheSlopePct && time >= kMinAheTimeS && time <= kMaxAheTimeS;
}

bool AheWindow::is_pulse_in_progress() const
{
    // A missing session counts as not in progress here, unlike status_shows_running, so
    // may_leave_screen then allows leaving.
    return session_ && test_window_messages::status_in_progress(session_->pulse_status());
}

DeviceMessage AheWindow::parameter_message() const
{
    return test_window_messages::ahe_parameter_message(current_parameters());
}

void AheWindow::apply_parameters(const AheTestParameters &parameters)
{
    // The blockers stop valueChanged from reaching field_edited, so values put in by code are
    // neither recorded as edits nor sent back. They unblock at the end of the scope.
    const QSignalBlocker block_current(fields_.spin_current);
    const QSignalBlocker block_time(fields_.spin_time_s);
    const QSignalBlocker block_slope(fields_.spin_slope_pct);
    fields_.spin_current->setValue(parameters.current);
    fields_.spin_time_s->setValue(parameters.time_s);
    fields_.spin_slope_pct->setValue(parameters.slope_pct);
}

void AheWindow::take_answer(const protocol::AheReport &report, const std::vector<bool> &settable)
{
    // running is optional; an answer without it leaves the button as it was.
    if (report.running)
        reconfigure_start_stop_buttons(*report.running);
    const AheTestParameters &reported = report.parameters;
    // Fields that are not settable keep what is on screen. For example, a current typed after the
    // request stays, while length and slope take the reported values.
    AheTestParameters shown = current_parameters();
    if (settable[kCurrent])
        shown.current = reported.current;
    if (settable[kTime])
        shown.time_s = reported.time_s;
    if (settable[kSlope])
        shown.slope_pct = reported.slope_pct;
    apply_parameters(shown);
}

void AheWindow::on_reset_clicked()
{
    apply_parameters(AheTestParameters{});
    fields_reset();
}

void AheWindow::retranslate_ui()
{
    setWindowTitle(tr("AHE"));
    fields_.lbl_current->setText(tr("Current (A)"));
    fields_.lbl_time_s->setText(tr("Length (s)"));
    fields_.lbl_slope_pct->setText(tr("Slope (%)"));
    ui().btn_reset->setText(tr("Reset"));
    reconfigure_start_stop_buttons(status_shows_running());
}
