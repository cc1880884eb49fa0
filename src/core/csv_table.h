#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>
#include <vector>

// Comma-separated text that a spreadsheet opens as numbers in any locale: UTF-8 with a byte
// order mark (so non-ASCII names survive), "." as the decimal separator, CRLF line ends, texts
// quoted where needed. A text cell that a spreadsheet would run as a formula (it starts with
// = + - @ or a tab or carriage return) is written with a leading apostrophe, so opening a file
// never runs anything a name or note carried in.

// The separators of a file. The plain form (comma, decimal point) opens as numbers where the
// decimal separator is a point; a spreadsheet set to a language that writes decimal commas
// (Estonian, Russian) splits columns at semicolons and reads "1,5" as a number.
struct CsvStyle
{
    QChar separator = QLatin1Char(',');
    QChar decimal = QLatin1Char('.');
    bool operator==(const CsvStyle &) const = default;
};

// The form a spreadsheet in `language` (a code such as "et") opens in columns: semicolons and
// decimal commas where the language writes decimal commas, else the plain form.
CsvStyle csv_style_for_language(const QString &language);

// An empty cell, a number (a non-finite one is written empty) or a text.
using CsvCell = std::variant<std::monostate, double, QString>;

// One column of samples: its name and unit make the header cell "name (unit)".
struct CsvColumn
{
    QString name;
    QString unit;
    std::vector<double> values;
};

// The text of one cell as written.
QString csv_cell_text(const CsvCell &cell, const CsvStyle &style = {});

// Header row and rows of cells.
QByteArray csv_document(const QList<CsvCell> &header, const QList<QList<CsvCell>> &rows, const CsvStyle &style = {});

// A header row of the columns' names and units, then one row per sample up to the longest
// column; a shorter column leaves its cells empty below its end.
QByteArray csv_columns(const std::vector<CsvColumn> &columns, const CsvStyle &style = {});

// The traces of the capture graph as columns: one time column in seconds when every trace was
// sampled at the same times, else a time column before each trace (`time_of_pattern` names it,
// %1 being the trace's name). `names` are the traces' names as shown, in order; a name that
// repeats (two traces of one unknown kind) is numbered, so each column can be told apart.
struct TraceSeries;
// `time_unit` is the second's symbol in the user's language.
QByteArray traces_csv(const std::vector<TraceSeries> &traces, const QStringList &names, const QString &time_name,
                      const QString &time_of_pattern, const CsvStyle &style = {},
                      const QString &time_unit = QStringLiteral("s"));
