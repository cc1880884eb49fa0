/*
 * Draws a pulse's steps as a row of bars and keeps an accessible text and tooltip that say the
 * same in words. show_steps stores the steps, finds the highest current among current-mode steps
 * and refreshes the text. segment_rects turns the steps into rectangles, with widths from their
 * lengths and heights from level. paintEvent colours those rectangles by mode, labels their values
 * where they fit and numbers them; steps the editor cannot show under allow_debug are hatched
 * instead.
 */
#include "pulses/pulse_preview.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

// kMargin surrounds the drawing, kLabelHeight is the strip below the baseline for step numbers,
// and kMinSegmentWidth is the narrowest any bar gets.
constexpr int kMargin = 4;
constexpr int kLabelHeight = 16;
constexpr double kMinSegmentWidth = 18.0;
// The voltage of the two measuring modes: the high and the low supply.
constexpr double kHighVoltageV = 60.0;
constexpr double kLowVoltageV = 14.0;

bool is_voltage_mode(int mode)
{
    return mode == kMeasureHighVoltage || mode == kMeasureLowVoltage;
}

} // namespace

PulsePreview::PulsePreview(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(tr("Pulse preview"));
    update_description();
}

QSize PulsePreview::sizeHint() const
{
    return {400, 84};
}

QSize PulsePreview::minimumSizeHint() const
{
    return {160, 84};
}

void PulsePreview::show_record(const PulseRecord *record, bool allow_debug)
{
    show_steps(record ? record->steps : QList<EditorStep>{}, allow_debug);
}

void PulsePreview::show_steps(const QList<EditorStep> &steps, bool allow_debug)
{
    // Repeated calls with the same steps and debug flag change nothing and cause no repaint.
    if (steps == steps_ && allow_debug == allow_debug_)
        return;
    steps_ = steps;
    allow_debug_ = allow_debug;
    max_current_ = 0.0;
    // Only finite currents of steps that are neither PWM nor voltage set the scale; with none, or
    // all of them 0, max_current_ stays 0 and level gives those steps the minimum height.
    for (const EditorStep &s : steps_)
        if (!is_pwm_mode(s.mode) && !is_voltage_mode(s.mode) && std::isfinite(s.current))
            max_current_ = std::max(max_current_, s.current);
    update_description();
    update();
}

bool PulsePreview::is_unshown(int index) const
{
    return index >= 0 && index < steps_.size() && !editor_can_show(steps_.at(index), allow_debug_);
}

double PulsePreview::level(const EditorStep &step) const
{
    double share = 0.0;
    if (is_voltage_mode(step.mode))
        share = (step.mode == kMeasureHighVoltage ? kHighVoltageV : kLowVoltageV) / kHighVoltageV;
    else if (is_pwm_mode(step.mode))
        share = step.pwm / kMaxPwmPercent;
    else
        // Currents are drawn against the pulse's own highest one, so a 2 A hold under a 20 A
        // boost stays visible.
        share = max_current_ > 0.0 ? step.current / max_current_ : 0.0;
    // A NaN or infinite share, as from a NaN duty or current, becomes 0, and anything outside 0..1
    // is clamped, so no bar rises above the drawing area.
    return std::isfinite(share) ? std::clamp(share, 0.0, 1.0) : 0.0;
}

QString PulsePreview::value_text(const EditorStep &step) const
{
    if (is_voltage_mode(step.mode))
        return QStringLiteral("%1 V").arg(step.mode == kMeasureHighVoltage ? kHighVoltageV : kLowVoltageV);
    if (is_pwm_mode(step.mode))
        return QStringLiteral("%1 %").arg(QString::number(step.pwm, 'f', kPwmDecimals));
    return QStringLiteral("%1 A").arg(QString::number(step.current, 'f', kCurrentDecimals));
}

QList<QRectF> PulsePreview::segment_rects() const
{
    QList<QRectF> rects;
    if (steps_.isEmpty())
        return rects;
    const QRectF area = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin - kLabelHeight);
    // Negative lengths count as 0, both in the total and in each step's share.
    double total = 0.0;
    for (const EditorStep &s : steps_)
        total += std::max(0, s.length);
    // Every step keeps a readable width; the rest of the width is shared by length.
    const double fixed = kMinSegmentWidth * double(steps_.size());
    const double spare = std::max(0.0, area.width() - fixed);
    double x = area.left();
    for (int i = 0; i < steps_.size(); ++i) {
        const EditorStep &s = steps_.at(i);
        // For example, a 392 px area and three steps of 100, 100 and 200 µs leave 392 − 54 = 338
        // px spare, giving widths 102.5, 102.5 and 187. With all lengths 0 the spare is split
        // evenly; with no spare each step gets just the minimum width.
        const double width =
            kMinSegmentWidth + (total > 0.0 ? spare * std::max(0, s.length) / total : spare / double(steps_.size()));
        // An unshown step is drawn at full height whatever its values; each bar is at least 2 px
        // high so a zero step stays visible.
        const double share = is_unshown(i) ? 1.0 : level(s);
        const double height = std::max(2.0, area.height() * share);
        rects.append(QRectF(x, area.bottom() - height, width, height));
        x += width;
    }
    return rects;
}

void PulsePreview::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette pal = palette();
    p.fillRect(rect(), pal.base());
    const QRectF area = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin - kLabelHeight);
    p.setPen(QPen(pal.mid().color(), 1));
    p.drawLine(area.bottomLeft(), area.bottomRight());
    if (steps_.isEmpty()) {
        p.setPen(pal.placeholderText().color());
        p.drawText(rect(), Qt::AlignCenter, tr("No steps to show"));
        return;
    }
    const QList<QRectF> rects = segment_rects();
    const QColor current_colour(0x00, 0x72, 0xB2);
    const QColor pwm_colour(0x00, 0x9E, 0x73);
    const QColor voltage_colour(0xE6, 0x9F, 0x00);
    QFont small = font();
    small.setPointSizeF(std::max(6.5, small.pointSizeF() - 1.5));
    p.setFont(small);
    for (int i = 0; i < rects.size(); ++i) {
        const EditorStep &s = steps_.at(i);
        // Taking half a pixel off each side leaves a thin gap between neighbouring bars.
        const QRectF r = rects.at(i).adjusted(0.5, 0, -0.5, 0);
        if (is_unshown(i)) {
            p.setPen(QPen(QColor(0xC0, 0x39, 0x2B), 1.5, Qt::DashLine));
            p.setBrush(QBrush(QColor(0xC0, 0x39, 0x2B, 90), Qt::BDiagPattern));
            p.drawRect(r);
            p.setPen(QColor(0xC0, 0x39, 0x2B));
            p.drawText(r, Qt::AlignCenter, QStringLiteral("?"));
        } else {
            const QColor c =
                is_voltage_mode(s.mode) ? voltage_colour : (is_pwm_mode(s.mode) ? pwm_colour : current_colour);
            p.setPen(QPen(c.darker(130), 1));
            p.setBrush(QColor(c.red(), c.green(), c.blue(), 150));
            p.drawRect(r);
            const QString value = value_text(s);
            // The value is written only when it fits with 4 px to spare. It goes above the bar
            // when the space there holds a line of text, and otherwise inside the bar's top.
            if (p.fontMetrics().horizontalAdvance(value) + 4 < r.width()) {
                p.setPen(pal.text().color());
                const QRectF above(r.left(), area.top(), r.width(), std::max(0.0, r.top() - area.top()));
                if (above.height() >= p.fontMetrics().height())
                    p.drawText(above, Qt::AlignHCenter | Qt::AlignBottom, value);
                else
                    p.drawText(r, Qt::AlignHCenter | Qt::AlignTop, value);
            }
        }
        // Step numbers are 1-based and sit in the label strip under the baseline, centred on their
        // bar.
        p.setPen(pal.text().color());
        p.drawText(QRectF(r.left(), area.bottom() + 1, r.width(), kLabelHeight), Qt::AlignCenter,
                   QString::number(i + 1));
    }
}

void PulsePreview::changeEvent(QEvent *event)
{
    // On a language change both the accessible name and the description are rebuilt, since both
    // hold translated text.
    if (event->type() == QEvent::LanguageChange) {
        setAccessibleName(tr("Pulse preview"));
        update_description();
    }
    QWidget::changeEvent(event);
}

void PulsePreview::update_description()
{
    QStringList parts;
    for (int i = 0; i < steps_.size(); ++i) {
        const EditorStep &s = steps_.at(i);
        if (is_unshown(i))
            parts.append(tr("Step %1: %2 μs, cannot be shown in the editor").arg(i + 1).arg(s.length));
        else
            parts.append(tr("Step %1: %2 μs, %3").arg(i + 1).arg(s.length).arg(value_text(s)));
    }
    const QString text = parts.isEmpty() ? tr("No steps to show") : parts.join(QStringLiteral("; "));
    // One text serves as both the accessible description and the tooltip.
    setAccessibleDescription(text);
    setToolTip(text);
}
