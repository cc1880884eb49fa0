#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Review pages of the fault guidance: for each tooltip mode one HTML page with a row per fault
// key and a column per user-interface language, each column translated with that language's
// translation file from the program's translations folder.

inline const QString kTooltipPreviewHeadingBase = QStringLiteral("Velora II 1.0.x Error Tooltips v0.1");

struct TooltipPreviewVariant
{
    QString mode;
    QString name_suffix;
};
QList<TooltipPreviewVariant> tooltip_preview_variants();

// Writes the three pages into `output_dir` (default: docs/ in the program's base folder, made
// when missing) and returns their paths. Throws std::runtime_error when a folder or file cannot
// be written.
QStringList write_all_tooltip_translation_previews(const QString &output_dir = QString());

// Writes one page and returns its path. An empty title means the heading base, an empty heading
// the title, an empty path the title + ".html" in the program's base folder.
QString write_tooltip_translation_preview(const QString &output_path = QString(),
                                          const QString &mode = QStringLiteral("service"),
                                          const QString &title = QString(), const QString &heading = QString());

// Escapes & < > " ' for HTML text and attribute values.
QString html_escape(const QString &text);
