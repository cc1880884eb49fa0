/*
 * Shows Qt's print dialog modally over `owner`; the build stops at the #error when Qt lacks its
 * printdialog feature.
 */
#include "platform/print_dialog.h"

#include <QPrinter>
#include <QWidget>
#include <QtPrintSupport/qtprintsupportglobal.h>

#if !QT_CONFIG(printdialog)
#error "This Qt has no print dialog: build Qt with its printdialog feature"
#endif

#include <QPrintDialog>

namespace platform {

bool ask_print_settings(QPrinter *printer, QWidget *owner)
{
    QPrintDialog dialog(printer, owner);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace platform
