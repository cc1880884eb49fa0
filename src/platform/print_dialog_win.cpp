/*
 * Uses Qt's print dialog when Qt has it; otherwise shows Windows' PrintDlgW and copies the chosen
 * printer name, copy count and orientation into the QPrinter.
 */
#include "platform/print_dialog.h"

#include <QPrinter>
#include <QWidget>
#include <QtPrintSupport/qtprintsupportglobal.h>

#if QT_CONFIG(printdialog)
#include <QPrintDialog>
#else
#include <QPageLayout>
#include <windows.h>

#include <commdlg.h>
#endif

namespace platform {

#if QT_CONFIG(printdialog)
bool ask_print_settings(QPrinter *printer, QWidget *owner)
{
    QPrintDialog dialog(printer, owner);
    return dialog.exec() == QDialog::Accepted;
}
#else
bool ask_print_settings(QPrinter *printer, QWidget *owner)
{
    PRINTDLGW request{};
    request.lStructSize = sizeof(request);
    // The owner's top-level window becomes the dialog's parent window.
    request.hwndOwner = owner ? reinterpret_cast<HWND>(owner->window()->winId()) : nullptr;
    // The report is printed whole; copies and collation are left to the printer's driver.
    request.Flags = PD_NOPAGENUMS | PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE;
    request.nCopies = 1;
    // PrintDlgW fills hDevNames and hDevMode with global memory blocks, read here under GlobalLock
    // and freed at the end.
    const bool accepted = PrintDlgW(&request);
    if (accepted) {
        if (request.hDevNames) {
            const auto *names = static_cast<const DEVNAMES *>(GlobalLock(request.hDevNames));
            if (names) {
                // DEVNAMES offsets count characters from the start of the structure, so the
                // pointer is stepped in wchar_t units.
                const auto *text = reinterpret_cast<const wchar_t *>(names);
                printer->setPrinterName(QString::fromWCharArray(text + names->wDeviceOffset));
                GlobalUnlock(request.hDevNames);
            }
        }
        if (request.hDevMode) {
            const auto *mode = static_cast<const DEVMODEW *>(GlobalLock(request.hDevMode));
            if (mode) {
                // The copy count is set only above one, so a single copy leaves the printer's own
                // setting.
                if ((mode->dmFields & DM_COPIES) && mode->dmCopies > 1)
                    printer->setCopyCount(mode->dmCopies);
                if (mode->dmFields & DM_ORIENTATION)
                    printer->setPageOrientation(mode->dmOrientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape
                                                                                          : QPageLayout::Portrait);
                GlobalUnlock(request.hDevMode);
            }
        }
    }
    // The blocks are freed whether the dialog was accepted or not, after every lock on them is
    // released.
    if (request.hDevMode)
        GlobalFree(request.hDevMode);
    if (request.hDevNames)
        GlobalFree(request.hDevNames);
    return accepted;
}
#endif

} // namespace platform
