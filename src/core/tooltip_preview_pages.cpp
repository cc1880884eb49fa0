/*
 * Writes HTML pages that show each pulse fault's tooltip in every interface language, side by
 * side. write_all_tooltip_translation_previews makes the output folder and calls
 * write_tooltip_translation_preview once for each variant from tooltip_preview_variants. For each
 * page, one translator per language is loaded first. Each table cell then installs its column's
 * translator only while pulse_error_label and build_fault_tooltip run, so their text comes out in
 * that language. The rows are wrapped by page_html and written in one step through QSaveFile.
 * Folder and file failures are thrown as std::runtime_error.
 */
#include "core/tooltip_preview_pages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <QTranslator>
#include <memory>
#include <stdexcept>

#include "core/app_paths.h"
#include "core/fault_tooltips.h"
#include "core/pulse_status_model.h"

namespace {

// One column of the page: the code that picks the translation file, and the name shown in the
// column's header.
struct PreviewLanguage
{
    QString code;
    QString display_name;
};

// The user-interface languages in menu order, with their names (never translated).
QList<PreviewLanguage> preview_languages()
{
    return {{QStringLiteral("et"), QStringLiteral("Eesti")},
            {QStringLiteral("en"), QStringLiteral("English")},
            {QStringLiteral("ru"), QStringLiteral("Русский")}};
}

QString display_name(const PreviewLanguage &language)
{
    // Falls back to the upper-cased code when no name is set; for example, ru gives RU.
    return language.display_name.isEmpty() ? language.code.toUpper() : language.display_name;
}

// velora_<code>.qm files of the translations folder, by language code; sorted by name, so a later
// file of the same code wins.
QMap<QString, QString> translation_files()
{
    QMap<QString, QString> files;
    const QDir folder(QDir(app_base_dir()).filePath(QStringLiteral("translations")));
    // Without the folder the map stays empty, and every column shows the English source text.
    if (!folder.exists())
        return files;
    const QStringList names =
        folder.entryList({QStringLiteral("velora_*.qm")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString &name : names) {
        const QString stem = QFileInfo(name).completeBaseName();
        // The code is whatever follows the last underscore of the name without its final
        // extension: velora_et.qm gives et, and velora_pt_BR.qm gives BR.
        files.insert(stem.mid(stem.lastIndexOf(u'_') + 1), folder.filePath(name));
    }
    return files;
}

// Keeps a translator installed for exactly one cell, also when building the cell fails.
class ScopedTranslator
{
public:
    // A null translator, as kept for English or for a file that failed to load, installs nothing,
    // so that column shows the source text.
    explicit ScopedTranslator(QTranslator *translator) : translator(translator)
    {
        if (translator)
            QCoreApplication::installTranslator(translator);
    }
    // The destructor also runs during stack unwinding, so an exception while building one cell
    // cannot leave that language installed for the cells after it.
    ~ScopedTranslator()
    {
        if (translator)
            QCoreApplication::removeTranslator(translator);
    }
    // Copying is forbidden because two copies would each remove the same translator.
    ScopedTranslator(const ScopedTranslator &) = delete;
    ScopedTranslator &operator=(const ScopedTranslator &) = delete;

private:
    QTranslator *translator;
};

QString page_html(const QString &title, const QString &heading, const QString &header_row, const QString &rows)
{
    // The title and heading are escaped, while header_row and rows are inserted as given because
    // they already hold markup. The multi-argument arg replaces all four markers in one pass, so a
    // "%2" inside the title is not expanded.
    return QStringLiteral("<!DOCTYPE html>\n"
                          "<html lang=\"en\">\n"
                          "<head>\n"
                          "<meta charset=\"utf-8\">\n"
                          "<title>%1</title>\n"
                          "<style>\n"
                          "body { font-family: Arial, sans-serif; margin: 24px; }\n"
                          "table { border-collapse: collapse; width: 100%; }\n"
                          "th, td { border: 1px solid #ccc; padding: 8px; vertical-align: top; }\n"
                          "th { background-color: #f0f0f0; }\n"
                          "code { font-family: Consolas, monospace; }\n"
                          "</style>\n"
                          "</head>\n"
                          "<body>\n"
                          "<h1>%2</h1>\n"
                          "<table>\n"
                          "%3\n"
                          "%4"
                          "</table>\n"
                          "</body>\n"
                          "</html>\n")
        .arg(html_escape(title), html_escape(heading), header_row, rows);
}

void write_whole_file(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier page untouched. A short write also counts as a failure.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw std::runtime_error(QCoreApplication::translate("TooltipPreview", "Cannot write %1: %2")
                                     .arg(QDir::toNativeSeparators(path), file.errorString())
                                     .toStdString());
}

} // namespace

QList<TooltipPreviewVariant> tooltip_preview_variants()
{
    // The normal variant has an empty suffix, so its page name is the heading base alone.
    return {{QStringLiteral("normal"), QString()},
            {QStringLiteral("expert"), QStringLiteral(" Expert")},
            {QStringLiteral("service"), QStringLiteral(" Service")}};
}

QString html_escape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Escapes one UTF-16 unit at a time; every other unit, including surrogate halves, is copied
    // unchanged.
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QStringLiteral("&amp;");
            break;
        case '<':
            out += QStringLiteral("&lt;");
            break;
        case '>':
            out += QStringLiteral("&gt;");
            break;
        case '"':
            out += QStringLiteral("&quot;");
            break;
        case '\'':
            out += QStringLiteral("&#x27;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString write_tooltip_translation_preview(const QString &output_path, const QString &mode, const QString &title,
                                          const QString &heading)
{
    // The preview may run before any application object exists; translators need one.
    std::unique_ptr<QCoreApplication> own_app;
    // An application object is made only when none exists, and the unique_ptr destroys it when the
    // function returns or throws. argc and argv are static because QCoreApplication keeps
    // references to them for its whole lifetime.
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char program[] = "velora-tooltip-preview";
        static char *argv[] = {program, nullptr};
        own_app = std::make_unique<QCoreApplication>(argc, argv);
    }
    const QString page_title = title.isEmpty() ? kTooltipPreviewHeadingBase : title;
    const QString page_heading = heading.isEmpty() ? page_title : heading;
    // With no path, a title "Faults" gives Faults.html in the base folder.
    const QString path =
        output_path.isEmpty() ? QDir(app_base_dir()).filePath(page_title + QStringLiteral(".html")) : output_path;

    // English is the source text; a language whose file is missing or unreadable stays English.
    const QList<PreviewLanguage> languages = preview_languages();
    const QMap<QString, QString> files = translation_files();
    std::vector<std::unique_ptr<QTranslator>> translators;
    for (const PreviewLanguage &language : languages) {
        std::unique_ptr<QTranslator> translator;
        // English never gets a translator. A language with no file, or whose file fails to load,
        // keeps a null entry.
        if (language.code != u"en" && files.contains(language.code)) {
            translator = std::make_unique<QTranslator>();
            if (!translator->load(files.value(language.code)))
                translator.reset();
        }
        // The null is pushed too, which keeps translators index-aligned with languages and with
        // the header's columns.
        translators.push_back(std::move(translator));
    }

    QString header_row = QStringLiteral("<tr>");
    for (const PreviewLanguage &language : languages)
        header_row += QStringLiteral("<th>") + html_escape(display_name(language)) + QStringLiteral("</th>");
    header_row += QStringLiteral("</tr>");

    QString rows;
    // Without a mode the page shows what a user outside the hidden modes would see.
    const QString page_mode = mode.isEmpty() ? kTooltipModeNormal : mode;
    for (const QString &key : pulse_error_keys()) {
        QString row = QStringLiteral("<tr>");
        // Only one translator is installed at a time, and it is removed before the next cell, so
        // translations never stack.
        for (std::size_t i = 0; i < translators.size(); ++i) {
            const ScopedTranslator installed(translators[i].get());
            // The label is built under the same translator as the tooltip, so both come out in the
            // cell's language.
            const QString label = pulse_error_label(key);
            const QString tooltip = build_fault_tooltip(key, 1, label, page_mode);
            // The tooltip is inserted without escaping, so any markup it holds is rendered inside
            // the bordered box.
            row += QStringLiteral("<td><div style='min-width:240px;'><div style='border:1px solid #999; padding:8px; "
                                  "border-radius:4px; background-color:#f8f8f8;'>") +
                   tooltip + QStringLiteral("</div></div></td>");
        }
        rows += row + QStringLiteral("</tr>\n");
    }

    const QFileInfo target(path);
    // mkpath also creates parent folders and succeeds when the folder already exists. Its failure
    // throws before the page is written.
    if (!QDir().mkpath(target.absolutePath()))
        throw std::runtime_error(QCoreApplication::translate("TooltipPreview", "Cannot create folder %1")
                                     .arg(QDir::toNativeSeparators(target.absolutePath()))
                                     .toStdString());
    write_whole_file(path, page_html(page_title, page_heading, header_row, rows).toUtf8());
    return path;
}

QStringList write_all_tooltip_translation_previews(const QString &output_dir)
{
    // An empty output_dir means docs beneath the program's base folder.
    const QString folder = output_dir.isEmpty() ? QDir(app_base_dir()).filePath(QStringLiteral("docs")) : output_dir;
    if (!QDir().mkpath(folder))
        throw std::runtime_error(QCoreApplication::translate("TooltipPreview", "Cannot create folder %1")
                                     .arg(QDir::toNativeSeparators(folder))
                                     .toStdString());
    QStringList paths;
    for (const TooltipPreviewVariant &variant : tooltip_preview_variants()) {
        // Each page's file name, title and heading are the same text: the base followed by the
        // variant's suffix.
        const QString heading = kTooltipPreviewHeadingBase + variant.name_suffix;
        // A failure on one page throws, so the paths of earlier pages are not returned, although
        // their files stay written.
        paths.append(write_tooltip_translation_preview(QDir(folder).filePath(heading + QStringLiteral(".html")),
                                                       variant.mode, heading, heading));
    }
    return paths;
}
