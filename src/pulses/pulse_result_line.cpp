/*
 * Shows a status record's result line as wrapped, mouse-selectable text in a badge style coloured
 * by that result.
 */
#include "pulses/pulse_result_line.h"

#include "core/pulse_status_model.h"

PulseResultLine::PulseResultLine(QWidget *parent) : QLabel(parent)
{
    setWordWrap(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void PulseResultLine::show_status(const PulseStatusRecord &status)
{
    setText(pulse_result_line(status));
    setStyleSheet(pulse_badge_style(pulse_result_colour(status)));
}
