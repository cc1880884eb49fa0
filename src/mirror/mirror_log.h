#pragma once

#include <QLoggingCategory>

// The log category of the instrument's screen and keypad: "velora.mirror".
// Nothing prints to standard output by hand, which a Windows window program does not have; Qt's
// message handler takes each line where the system keeps them, and QT_LOGGING_RULES turns the
// levels on and off (ARCHITECTURE.md).
Q_DECLARE_LOGGING_CATEGORY(lcMirror)
