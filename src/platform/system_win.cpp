#include "platform/system.h"

#include <Qt>

namespace platform {

System this_system()
{
    return System::Windows;
}

int top_row_digit_key(quint32 native_scan_code)
{
    // The set-1 scan code: 2 for the 1 key to 11 for the 0 key.
    constexpr quint32 kFirst = 2;
    if (native_scan_code < kFirst || native_scan_code > kFirst + 9)
        return 0;
    return native_scan_code == kFirst + 9 ? Qt::Key_0 : Qt::Key_1 + int(native_scan_code - kFirst);
}

} // namespace platform
