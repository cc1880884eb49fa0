#pragma once

class QPrinter;
class QWidget;

// Asks the user which printer to print on and how (copies, orientation), filling in `printer`;
// false when cancelled. Qt's print dialog where Qt has it; a Windows build whose Qt was made
// without it (see scripts/windows/toolchain.sh) asks through Windows' own print dialog, which is
// also what Qt's dialog shows on Windows.
bool ask_print_settings(QPrinter *printer, QWidget *owner);
