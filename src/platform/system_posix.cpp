#include "platform/system.h"

#include <Qt>

namespace platform {

System this_system()
{
    return System::Linux;
}

int top_row_digit_key(quint32 native_scan_code)
{
#ifdef Q_OS_LINUX
    // X11 and Wayland give the evdev code plus 8: 10 for the 1 key to 19 for the 0 key.
    constexpr quint32 kFirst = 10;
    if (native_scan_code < kFirst || native_scan_code > kFirst + 9)
        return 0;
    return native_scan_code == kFirst + 9 ? Qt::Key_0 : Qt::Key_1 + int(native_scan_code - kFirst);
#else
    Q_UNUSED(native_scan_code);
    return 0;
#endif
}

} // namespace platform
