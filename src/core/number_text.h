#pragma once

#include <QString>

#include "core/device_message.h"

// Number texts of the diagnostics: the shortest decimal that reads back to the same double, with
// at least one digit after the point ("1.0", "0.05"), switching to exponent form below 1e-4 and
// from 1e16 on ("5e-05", "1e+16"). Whole numbers received as JSON integers keep their integer
// form ("4"), so a reading is shown exactly as the instrument wrote it.
QString shortest_number_text(double value);
QString json_number_text(const DeviceMessage &number);
