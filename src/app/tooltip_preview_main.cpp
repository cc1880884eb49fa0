// Writes the fault tooltip review pages (normal, expert, service) into docs/ of the program's
// base folder, or into the folder given as the one argument.
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <exception>

#include "core/tooltip_preview_pages.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() > 1) {
        err << QCoreApplication::translate("TooltipPreview", "Usage: velora-tooltip-preview [output folder]") << '\n';
        return 2;
    }
    try {
        const QStringList paths = write_all_tooltip_translation_previews(arguments.value(0));
        for (const QString &path : paths)
            out << QCoreApplication::translate("TooltipPreview", "Wrote tooltip preview to ")
                << QDir::toNativeSeparators(path) << '\n';
    } catch (const std::exception &error) {
        err << QCoreApplication::translate("TooltipPreview", "Error: ") << QString::fromStdString(error.what()) << '\n';
        return 1;
    }
    return 0;
}
