/*
 * Turns cells, sample columns and graph traces into CSV bytes for spreadsheets. traces_csv names
 * and arranges traces as CsvColumn lists. csv_columns lays those out row by row, and csv_document
 * writes rows of given cells. Both writers end in with_bom and share number_text and the
 * separators of the CsvStyle passed in, so a number looks the same on either path.
 */
#include "core/csv_table.h"

#include "core/test_set.h"

#include <QLocale>
#include <QStringBuilder>
#include <algorithm>
#include <cmath>

namespace {

// CRLF follows every row, the last one included.
const QLatin1String kLineEnd("\r\n");

bool runs_as_formula(const QString &text)
{
    if (text.isEmpty())
        return false;
    // A leading tab or carriage return is caught before the space skip below, which would
    // otherwise pass over it, since both count as spaces.
    if (text.front() == QLatin1Char('\t') || text.front() == QLatin1Char('\r'))
        return true;
    // Spreadsheets drop leading spaces before they look for a formula.
    const auto first = std::find_if(text.cbegin(), text.cend(), [](QChar c) { return !c.isSpace(); });
    // All-space text holds no formula.
    if (first == text.cend())
        return false;
    return *first == QLatin1Char('=') || *first == QLatin1Char('+') || *first == QLatin1Char('-') ||
           *first == QLatin1Char('@');
}

QString number_text(double value, const CsvStyle &style)
{
    if (!std::isfinite(value))
        return QString();
    // Fifteen digits read back as the same double nearly always; else all seventeen. Never a
    // locale's grouping, and a comma only where the style asks for one.
    const QString short_text = QString::number(value, 'g', 15);
    // For example, 0.1 prints as "0.1" with 15 digits and reads back equal; 0.1+0.2 prints as
    // "0.3" with 15, which fails the check, so it is written as 0.30000000000000004.
    QString text = short_text.toDouble() == value ? short_text : QString::number(value, 'g', 17);
    // Only the point changes, because the 'g' format adds no grouping: with a ',' decimal, 1.5
    // becomes "1,5".
    if (style.decimal != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), style.decimal);
    return text;
}

void append_row(QString &out, const QList<CsvCell> &row, const CsvStyle &style)
{
    for (qsizetype i = 0; i < row.size(); ++i) {
        if (i > 0)
            out += style.separator;
        // An empty cell yields nothing between its separators.
        out += csv_cell_text(row.at(i), style);
    }
    out += kLineEnd;
}

QByteArray with_bom(const QString &text)
{
    // The mark goes once before the whole text, not before each row.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace

CsvStyle csv_style_for_language(const QString &language)
{
    // The locale's decimal point decides: QLocale("et") has ',' and gets ';' separators, while a
    // code Qt cannot resolve gives the C locale, whose '.' keeps the plain form.
    if (QLocale(language).decimalPoint() == QLatin1String(","))
        return {QLatin1Char(';'), QLatin1Char(',')};
    return {};
}

QString csv_cell_text(const CsvCell &cell, const CsvStyle &style)
{
    if (const double *number = std::get_if<double>(&cell))
        return number_text(*number, style);
    const QString *text_ptr = std::get_if<QString>(&cell);
    // A monostate cell is written empty.
    if (!text_ptr)
        return QString();
    // The apostrophe is added first, so the quoting test below sees the prefixed text.
    QString text = runs_as_formula(*text_ptr) ? QLatin1Char('\'') + *text_ptr : *text_ptr;
    // Both ',' and ';' force quotes whatever the style's separator is, so a cell reads the same
    // whichever of the two a spreadsheet splits on; edge spaces are quoted so they are kept.
    const bool quote = text.contains(QLatin1Char(',')) || text.contains(style.separator) ||
                       text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n')) ||
                       text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char(';')) ||
                       text.startsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char(' '));
    if (!quote)
        return text;
    // Inner quotes are doubled: a"b becomes "a""b".
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') % text % QLatin1Char('"');
}

QByteArray csv_document(const QList<CsvCell> &header, const QList<QList<CsvCell>> &rows, const CsvStyle &style)
{
    QString out;
    append_row(out, header, style);
    for (const QList<CsvCell> &row : rows)
        append_row(out, row, style);
    return with_bom(out);
}

QByteArray csv_columns(const std::vector<CsvColumn> &columns, const CsvStyle &style)
{
    QString out;
    QList<CsvCell> header;
    std::size_t rows = 0;
    for (const CsvColumn &column : columns) {
        // An empty unit leaves the bare name; name Voltage with unit V gives "Voltage (V)".
        header.append(column.unit.isEmpty() ? column.name : QStringLiteral("%1 (%2)").arg(column.name, column.unit));
        rows = std::max(rows, column.values.size());
    }
    append_row(out, header, style);
    // About 12 characters per cell are reserved as an estimate; only speed depends on it.
    out.reserve(out.size() + static_cast<qsizetype>(rows * columns.size() * 12));
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (c > 0)
                out += style.separator;
            const std::vector<double> &values = columns[c].values;
            // Past a column's end the cell stays empty, but its separator is still written, so the
            // later columns stay aligned.
            if (r < values.size())
                out += number_text(values[r], style);
        }
        out += kLineEnd;
    }
    return with_bom(out);
}

QByteArray traces_csv(const std::vector<TraceSeries> &traces, const QStringList &names, const QString &time_name,
                      const QString &time_of_pattern, const CsvStyle &style, const QString &time_unit)
{
    QStringList distinct;
    for (std::size_t i = 0; i < traces.size(); ++i) {
        // Traces beyond the names list fall back to their kind.
        const QString name = i < std::size_t(names.size()) ? names.at(qsizetype(i)) : traces[i].kind;
        QString unique = name;
        // Repeats are numbered from 2: three traces named Current become "Current", "Current 2"
        // and "Current 3".
        for (int n = 2; distinct.contains(unique); ++n)
            unique = QStringLiteral("%1 %2").arg(name).arg(n);
        distinct.append(unique);
    }
    const auto name_of = [&](std::size_t i) { return distinct.at(qsizetype(i)); };
    // all_of is true for an empty list, which is why the emptiness check below guards front().
    const bool shared_time =
        std::all_of(traces.begin(), traces.end(), [&](const TraceSeries &t) { return t.xs == traces.front().xs; });
    std::vector<CsvColumn> columns;
    if (shared_time && !traces.empty())
        columns.push_back(CsvColumn{time_name, time_unit, traces.front().xs});
    for (std::size_t i = 0; i < traces.size(); ++i) {
        if (!shared_time)
            columns.push_back(CsvColumn{time_of_pattern.arg(name_of(i)), time_unit, traces[i].xs});
        columns.push_back(CsvColumn{name_of(i), traces[i].unit, traces[i].ys});
    }
    if (columns.empty())
        columns.push_back(CsvColumn{time_name, time_unit, {}});
    return csv_columns(columns, style);
}
