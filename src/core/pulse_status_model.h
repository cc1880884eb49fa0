#pragma once

#include <QString>
#include <QStringList>

#include "core/device_message.h"
#include "core/pulse_status_record.h"

// Rules of the pulse status display that need no widgets: the fault keys and their badge
// labels, the state texts and colours, the badge texts, and turning a status payload from the
// instrument into the next status record. Texts are translated in the PulseStatusController
// context, in the language active when they are asked for.

// The fault keys in display order.
QStringList pulse_error_keys();
// The translated badge label of a fault key; a key without a label shows as itself.
QString pulse_error_label(const QString &error_key);
// The translated state text; any state outside the known table reads "Unknown".
QString pulse_state_text(const QString &state);
QString pulse_state_colour(const QString &state);
// The style sheet of a badge: white text on the given colour.
QString pulse_badge_style(const QString &colour);

QString pulse_status_badge_text(const PulseStatusRecord &status);
// The whole result in one line: the badge's text, then the faults that occurred; in the badge's
// colour, or the fault colour when there are faults.
QString pulse_result_line(const PulseStatusRecord &status);
QString pulse_result_colour(const PulseStatusRecord &status);
// The label, with " (count)" appended when the fault occurred more than once.
QString pulse_error_badge_text(const QString &error_key, int count);

// Whole-number reading of a value the instrument sent: integers as they are, reals truncated
// toward zero, booleans as 1/0, texts only when they spell a whole number; anything else, and
// anything outside the int range, gives default_value.
int coerce_int(const DeviceMessage &value, int default_value = 0);

// The record that replaces `previous` after one status payload (which must be an object).
// Fault counts are kept only for `error_keys`, in that order.
PulseStatusRecord next_pulse_status(const PulseStatusRecord &previous, const DeviceMessage &payload,
                                    const QStringList &error_keys);

// The record once the link has gone down: a test that was in progress was cut short and says so
// ("interrupted", its counters kept); anything else starts again from "not_started".
PulseStatusRecord pulse_status_after_disconnection(const PulseStatusRecord &previous);

// Whether the payload tells the test windows that a test is running: its state, taken as
// "in_progress" when it has none, is "in_progress".
bool pulse_payload_running(const DeviceMessage &payload);
