#pragma once

#include <QtGlobal>

// Which system the program was built for, and the few of its conventions that are facts rather
// than services (the scan codes of the keyboard's top row).
namespace platform {

enum class System
{
    Linux,
    Windows,
};

// The system this program was built for.
System this_system();

// The digit key (Qt::Key_0 to Qt::Key_9) of a key of the keyboard's top row by its native scan
// code, whatever the layout puts on it; 0 for any other key, or where the codes are not known.
int top_row_digit_key(quint32 native_scan_code);

} // namespace platform
