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
QString csv_cell_text(const CsvCell &cell);

// Header row and rows of cells.
QByteArray csv_document(const QList<CsvCell> &header, const QList<QList<CsvCell>> &rows);

// A header row of the columns' names and units, then one row per sample up to the longest
// column; a shorter column leaves its cells empty below its end.
QByteArray csv_columns(const std::vector<CsvColumn> &columns);

// The traces of the capture graph as columns: one time column in seconds when every trace was
// sampled at the same times, else a time column before each trace (`time_of_pattern` names it,
// %1 being the trace's name). `names` are the traces' names as shown, in order.
struct TraceSeries;
QByteArray traces_csv(const std::vector<TraceSeries> &traces, const QStringList &names, const QString &time_name,
                      const QString &time_of_pattern);
