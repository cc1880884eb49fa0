/*
 * Tests how tables become CSV bytes: series laid out as columns, single cells, a header with rows,
 * and graph traces that may or may not share their time values. Every expected output is kBom
 * followed by CRLF-terminated lines, with each unit in parentheses after its name. Text that a
 * spreadsheet would evaluate gets an apostrophe, and cells holding separators, quotes or line
 * breaks are quoted. The separator and decimal mark come from a CsvStyle chosen by language, and
 * the default style gives commas and decimal points.
 */
#include <QTest>
#include <cmath>

#include "core/csv_table.h"
#include "core/test_set.h"

namespace {

// Every output begins with these three bytes, which is why each expected body below has them put
// in front.
const QByteArray kBom("\xEF\xBB\xBF");

} // namespace

class TestCsvTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void columns_data()
    {
        QTest::addColumn<std::vector<CsvColumn>>("columns");
        QTest::addColumn<QByteArray>("expected"); // without the byte order mark
        // Columns of unequal length are padded with empty cells. Numbers keep full precision and
        // drop trailing zeros, so 14.0 prints as 14 and 0.00002 as 2e-05.
        QTest::newRow("time and two series with units")
            << std::vector<CsvColumn>{{"Time", "s", {0.0, 1e-05, 2e-05}},
                                      {"Current", "A", {0.0, 1.25, -0.5}},
                                      {"Voltage", "V", {13.8, 13.9, 14.0}}}
            << QByteArray("Time (s),Current (A),Voltage (V)\r\n0,0,13.8\r\n1e-05,1.25,13.9\r\n2e-05,-0.5,14\r\n");
        QTest::newRow("empty series leaves its cells empty")
            << std::vector<CsvColumn>{{"Time", "s", {0.0, 0.5}}, {"Current", "A", {}}}
            << QByteArray("Time (s),Current (A)\r\n0,\r\n0.5,\r\n");
        QTest::newRow("no samples at all: only the header")
            << std::vector<CsvColumn>{{"Time", "s", {}}} << QByteArray("Time (s)\r\n");
        QTest::newRow("non-ASCII names and units stay UTF-8")
            << std::vector<CsvColumn>{{"Время", "с", {1.0}}, {"Takistus", "Ω", {0.5}}}
            << QByteArray("Время (с),Takistus (Ω)\r\n1,0.5\r\n");
        // NaN becomes an empty cell, and in a one-column table that makes an empty line between
        // the header and 2.
        QTest::newRow("not-a-number is an empty cell")
            << std::vector<CsvColumn>{{"A", "", {std::nan(""), 2.0}}} << QByteArray("A\r\n\r\n2\r\n");
        QTest::newRow("full precision, never a comma") << std::vector<CsvColumn>{{"x", "", {0.1 + 0.2, 1234567.891}}}
                                                       << QByteArray("x\r\n0.30000000000000004\r\n1234567.891\r\n");
        // The name starts with =, so it gets an apostrophe first. Because it holds quotes, it is
        // then quoted as a whole with each inner quote doubled.
        QTest::newRow("a name that is a formula is not run")
            << std::vector<CsvColumn>{{"=HYPERLINK(\"http://x\")", "", {1.0}}}
            << QByteArray("\"'=HYPERLINK(\"\"http://x\"\")\"\r\n1\r\n");
    }
    void columns()
    {
        QFETCH(std::vector<CsvColumn>, columns);
        QFETCH(QByteArray, expected);
        QCOMPARE(csv_columns(columns), kBom + expected);
    }

    // Text cells that a spreadsheet would evaluate get a leading apostrophe; numbers, negative
    // ones included, stay numbers.
    void cells_data()
    {
        // Leading whitespace, including a no-break space, does not hide a formula sign; the
        // apostrophe goes before the whitespace. Cells with a carriage return or line feed are
        // quoted as well. Space-led text with no formula sign is quoted instead of prefixed.
        QTest::addColumn<CsvCell>("cell");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain text") << CsvCell(QStringLiteral("Injector 1")) << "Injector 1";
        QTest::newRow("equals") << CsvCell(QStringLiteral("=1+2")) << "'=1+2";
        QTest::newRow("plus") << CsvCell(QStringLiteral("+372 555")) << "'+372 555";
        QTest::newRow("minus") << CsvCell(QStringLiteral("-cmd|' /C calc'!A0")) << "'-cmd|' /C calc'!A0";
        QTest::newRow("at") << CsvCell(QStringLiteral("@SUM(A1)")) << "'@SUM(A1)";
        QTest::newRow("tab") << CsvCell(QStringLiteral("\t=1")) << "'\t=1";
        QTest::newRow("carriage return") << CsvCell(QStringLiteral("\r=1")) << "\"'\r=1\"";
        QTest::newRow("spaces, equals") << CsvCell(QStringLiteral("  =1+2")) << "'  =1+2";
        QTest::newRow("space, plus") << CsvCell(QStringLiteral(" +372")) << "' +372";
        QTest::newRow("spaces, minus") << CsvCell(QStringLiteral("   -2+3")) << "'   -2+3";
        QTest::newRow("space, at") << CsvCell(QStringLiteral(" @SUM(A1)")) << "' @SUM(A1)";
        QTest::newRow("no-break space, equals") << CsvCell(QStringLiteral("\u00A0=1")) << "'\u00A0=1";
        QTest::newRow("line feed, equals") << CsvCell(QStringLiteral("\n=1")) << "\"'\n=1\"";
        QTest::newRow("spaces only") << CsvCell(QStringLiteral("   ")) << "\"   \"";
        QTest::newRow("space before text") << CsvCell(QStringLiteral(" a=1")) << "\" a=1\"";
        QTest::newRow("comma and quote") << CsvCell(QStringLiteral("Ülo \"OÜ\", Tartu")) << "\"Ülo \"\"OÜ\"\", Tartu\"";
        QTest::newRow("line break") << CsvCell(QStringLiteral("a\nb")) << "\"a\nb\"";
        // A negative number is a number, not text that starts with -, so it gets no apostrophe.
        QTest::newRow("negative number") << CsvCell(-12.5) << "-12.5";
        QTest::newRow("empty") << CsvCell() << "";
        // Infinity is written as an empty cell, just like a missing value.
        QTest::newRow("infinite number") << CsvCell(INFINITY) << "";
    }
    void cells()
    {
        QFETCH(CsvCell, cell);
        QFETCH(QString, expected);
        QCOMPARE(csv_cell_text(cell), expected);
    }

    void document_has_header_then_rows()
    {
        const QByteArray csv =
            csv_document({QStringLiteral("Name"), QStringLiteral("R (mΩ)")},
                         {{QStringLiteral("Форсунка 1"), 1520.0}, {QStringLiteral("=2"), CsvCell()}});
        // The =2 cell gets its apostrophe, the empty cell leaves a trailing comma, and 1520.0
        // prints as 1520.
        QCOMPARE(csv, kBom + QByteArray("Name,R (mΩ)\r\nФорсунка 1,1520\r\n'=2,\r\n"));
    }

    void traces_share_one_time_column_when_they_can()
    {
        // Series whose time values are all equal share one column named by the time label.
        // Otherwise each series gets its own time column, named by the pattern with %1 replaced by
        // its display name.
        const std::vector<TraceSeries> same = {{"current", "A", {0.0, 0.001}, {0.5, 1.0}},
                                               {"voltage", "V", {0.0, 0.001}, {14.0, 13.5}}};
        QCOMPARE(traces_csv(same, {"Current", "Voltage"}, "Time", "Time of %1"),
                 kBom + QByteArray("Time (s),Current (A),Voltage (V)\r\n0,0.5,14\r\n0.001,1,13.5\r\n"));
        const std::vector<TraceSeries> apart = {{"current", "A", {0.0, 0.001, 0.002}, {0.5, 1.0, 1.5}},
                                                {"voltage", "V", {0.0, 0.002}, {14.0, 13.5}}};
        // Voltage's times differ from current's, so there are two time columns. Voltage's missing
        // third sample leaves two empty cells at the end of the last row.
        QCOMPARE(traces_csv(apart, {"Current", "Voltage"}, "Time", "Time of %1"),
                 kBom + QByteArray("Time of Current (s),Current (A),Time of Voltage (s),Voltage (V)\r\n"
                                   "0,0.5,0,14\r\n0.001,1,0.002,13.5\r\n0.002,1.5,,\r\n"));
        // With no series at all, only the shared time header is written.
        QCOMPARE(traces_csv({}, {}, "Time", "Time of %1"), kBom + QByteArray("Time (s)\r\n"));
    }

    // Two series of one kind the graph does not know are shown under one name: the file numbers them.
    void repeated_series_names_are_told_apart()
    {
        const std::vector<TraceSeries> twins = {
            {"adc_x", "V", {0.0}, {1.0}}, {"adc_x", "V", {0.0}, {2.0}}, {"adc_x", "V", {0.0}, {3.0}}};
        // The second and later repeats of a name get 2, 3 and so on inserted before the unit; the
        // first keeps its name as given.
        QCOMPARE(traces_csv(twins, {"adc_x", "adc_x", "adc_x"}, "Time", "Time of %1"),
                 kBom + QByteArray("Time (s),adc_x (V),adc_x 2 (V),adc_x 3 (V)\r\n0,1,2,3\r\n"));
    }

    // A spreadsheet set to a language with decimal commas splits columns at semicolons.
    void style_follows_the_language_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("expected");
        // Estonian and Russian use semicolons and decimal commas. In both styles, a cell
        // containing either a comma or a semicolon is quoted.
        const QByteArray plain = "Name,R (Ω)\r\n\"a;b\",1.5\r\n\"c,d\",-0.25\r\n";
        const QByteArray local = "Name;R (Ω)\r\n\"a;b\";1,5\r\n\"c,d\";-0,25\r\n";
        QTest::newRow("English") << "en" << plain;
        QTest::newRow("Estonian") << "et" << local;
        QTest::newRow("Russian") << "ru" << local;
    }
    void style_follows_the_language()
    {
        QFETCH(QString, language);
        QFETCH(QByteArray, expected);
        const CsvStyle style = csv_style_for_language(language);
        QCOMPARE(csv_document({QStringLiteral("Name"), QStringLiteral("R (Ω)")},
                              {{QStringLiteral("a;b"), 1.5}, {QStringLiteral("c,d"), -0.25}}, style),
                 kBom + expected);
        const std::vector<CsvColumn> columns = {{"t", "s", {0.5}}, {"I", "A", {1.25}}};
        // The ternary treats the default CsvStyle as the comma style: English must return exactly
        // that default, and the other languages must return something else.
        QCOMPARE(csv_columns(columns, style), kBom + (style == CsvStyle{} ? QByteArray("t (s),I (A)\r\n0.5,1.25\r\n")
                                                                          : QByteArray("t (s);I (A)\r\n0,5;1,25\r\n")));
    }
};

QTEST_GUILESS_MAIN(TestCsvTable)
#include "test_csv_table.moc"
