/*
 * Checks the Python-style string formatting helpers against fixed cases: py_format fills
 * placeholders from a list of positional values and a map of named values, and py_repr quotes and
 * escapes text. shift_format_placeholders renumbers explicit positional indices. Each data-driven
 * slot pairs a *_data table of rows with a test slot that fetches one row at a time. The last test
 * checks that shifting a template and padding its argument list by the same amount leaves the
 * output unchanged.
 */
#include <QTest>

#include "core/fault_tooltips.h"
#include "core/py_format.h"

class TestPyFormat : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void formats_fields_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        // Positional values: "a", "Short Circuit (3)", "it's"; named: label, count = 3.
        QTest::newRow("positional") << "<b>{1}</b> {0}"
                                    << "<b>Short Circuit (3)</b> a";
        QTest::newRow("automatic numbering") << "{}-{}"
                                             << "a-Short Circuit (3)";
        QTest::newRow("named") << "{label}: {count}"
                               << "Valve: 3";
        // Doubled braces print as single literal braces. Three braces give a literal brace around
        // a real field, so "{{{0}}}" becomes "{a}".
        QTest::newRow("escaped braces") << "{{0}} {{{0}}}"
                                        << "{0} {a}";
        // Index 7 is past the three positional values, so the field renders as an empty string
        // rather than failing.
        QTest::newRow("missing positional is empty") << "[{7}]"
                                                     << "[]";
        QTest::newRow("missing name is empty") << "[{nothing}]"
                                               << "[]";
        // A missing value still takes its format spec: the empty text is padded to width 3.
        QTest::newRow("missing with width pads") << "[{7:>3}]"
                                                 << "[   ]";
        QTest::newRow("repr") << "{0!r}"
                              << "'a'";
        // The value contains a single quote and no double quote, so repr wraps it in double
        // quotes.
        QTest::newRow("repr picks double quotes") << "{2!r}"
                                                  << "\"it's\"";
        QTest::newRow("repr of number") << "{count!r}"
                                        << "3";
        // The value is pure ASCII, so the ascii conversion gives the same result as repr.
        QTest::newRow("ascii escapes non-ascii") << "{label!a}"
                                                 << "'Valve'";
        QTest::newRow("str conversion") << "{count!s:>4}"
                                        << "   3";
        QTest::newRow("text width and alignment") << "[{0:>4}][{0:<3}][{0:*^5}]"
                                                  << "[   a][a  ][**a**]";
        QTest::newRow("text precision truncates") << "{1:.5}"
                                                  << "Short";
        QTest::newRow("number zero padding") << "{count:03d}"
                                             << "003";
        QTest::newRow("number hex and sign") << "{count:#x} {count:+d}"
                                             << "0x3 +3";
        QTest::newRow("conversion then spec") << "{0!r:>5}"
                                              << "  'a'";
        // The "d" spec does not apply to text, so the value is printed unformatted instead of
        // raising an error.
        QTest::newRow("invalid spec shows plain value") << "{0:d}"
                                                        << "a";
        QTest::newRow("stray closing brace kept") << "a } b"
                                                  << "a } b";
        QTest::newRow("unclosed field kept") << "x {0"
                                             << "x {0";
        // An unrecognised conversion character leaves the whole field exactly as written.
        QTest::newRow("unknown conversion kept") << "{0!z}"
                                                 << "{0!z}";
    }
    void formats_fields()
    {
        QFETCH(QString, format);
        QFETCH(QString, expected);
        const QList<PyFormatValue> positional{QStringLiteral("a"), QStringLiteral("Short Circuit (3)"),
                                              QStringLiteral("it's")};
        const QMap<QString, PyFormatValue> named{{QStringLiteral("label"), QStringLiteral("Valve")},
                                                 {QStringLiteral("count"), qint64(3)}};
        QCOMPARE(py_format(format, positional, named), expected);
    }

    void repr_escapes()
    {
        // With both quote kinds present, single quotes are used and the inner single quote is
        // escaped. The backslash and newline are escaped too.
        QCOMPARE(py_repr(QStringLiteral("a\\b\n\"'")), QStringLiteral("'a\\\\b\\n\"\\''"));
        QCOMPARE(py_repr(QStringLiteral("Тест")), QStringLiteral("'Тест'"));
        // In ascii mode, code points below 0x100 become \xhh, so U+00F5 becomes \xf5.
        QCOMPARE(py_repr(QStringLiteral("Tõ"), true), QStringLiteral("'T\\xf5'"));
        QCOMPARE(py_repr(QStringLiteral("Ток"), true), QStringLiteral("'\\u0422\\u043e\\u043a'"));
    }

    void shifts_placeholders_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero offset unchanged") << "{0}{x" << 0 << "{0}{x";
        // Only a positive offset changes anything; zero and negative offsets return the text as it
        // was.
        QTest::newRow("negative offset unchanged") << "{1}" << -3 << "{1}";
        QTest::newRow("list section") << "<b>{0}</b><ul><li>{1}</li></ul>" << 9 << "<b>{9}</b><ul><li>{10}</li></ul>";
        QTest::newRow("conversion and spec stay") << "{0!r:>10} {2:.3}" << 4 << "{4!r:>10} {6:.3}";
        // Only explicit numeric indices move; named fields and automatic "{}" fields keep their
        // text.
        QTest::newRow("named and automatic fields stay")
            << "{label} {} {count:03d} {1}" << 2 << "{label} {} {count:03d} {3}";
        QTest::newRow("escaped braces survive") << "{{0}} {0}" << 5 << "{{0}} {5}";
        // Each index is read as a whole number: 10+11 gives 21 and 11+11 gives 22.
        QTest::newRow("multi-digit numbers") << "{10}{11}" << 11 << "{21}{22}";
    }
    void shifts_placeholders()
    {
        QFETCH(QString, format);
        QFETCH(int, offset);
        QFETCH(QString, expected);
        QCOMPARE(shift_format_placeholders(format, offset), expected);
    }

    void shifted_template_formats_like_the_original()
    {
        // Shifting and padding the argument list by the same amount must not change the result.
        const QString format = QStringLiteral("{{x}} <i>{0!r}</i> {1:>4}|{label}");
        const QList<PyFormatValue> args{QStringLiteral("a"), QStringLiteral("b")};
        const QList<PyFormatValue> padded{QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("a"),
                                          QStringLiteral("b")};
        const QMap<QString, PyFormatValue> named{{QStringLiteral("label"), QStringLiteral("L")}};
        // The two filler values at the front mean that shifted {2} and {3} reach "a" and "b", as
        // {0} and {1} do in the unshifted call.
        QCOMPARE(py_format(shift_format_placeholders(format, 2), padded, named), py_format(format, args, named));
        QCOMPARE(py_format(format, args, named), QStringLiteral("{x} <i>'a'</i>    b|L"));
    }
};

// No application object is created, because these tests call only string functions.
QTEST_APPLESS_MAIN(TestPyFormat)
#include "test_py_format.moc"
