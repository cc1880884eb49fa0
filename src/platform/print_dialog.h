#pragma once

class QPrinter;
class QWidget;

namespace platform {

// Asks the user which printer to print on and how (copies, orientation), filling in `printer`;
// false when cancelled. Qt's print dialog where Qt has it; a Windows build whose Qt was made
// without it (see scripts/windows/toolchain.sh) asks through Windows' own print dialog, which is
// also what Qt's dialog shows on Windows. Unlike the rest of src/platform/ this needs widgets:
// it is built into the windows' library, not into velora_platform.
bool ask_print_settings(QPrinter *printer, QWidget *owner);

} // namespace platform
