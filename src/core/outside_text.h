#pragma once

#include <QString>

// Text from outside the program (the instrument, a file, a field the user typed) set among the
// program's own words, as a first-strong isolate (U+2068 … U+2069): its direction controls, a
// right-to-left override (U+202E) among them, then act within it alone, and the words around it
// keep their order. Isolate controls of its own are balanced first, so a stray U+2069 in it
// cannot end the isolate early. A text with nothing right-to-left in it (no right-to-left letter
// or Arabic digit, no direction control) cannot move its neighbours and is returned as it is.
QString isolated(const QString &text);
