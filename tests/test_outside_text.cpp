/*
 * Checks isolated(), which leaves plain left-to-right text as it is, accented Latin and Cyrillic
 * included. Text with right-to-left letters, Arabic-Indic digits or bidirectional controls is
 * wrapped in a U+2068 … U+2069 pair. Inside that pair, a U+2069 with no opener is dropped, and
 * each opener left unclosed gets its own U+2069 before the outer one.
 */
#include <QTest>

#include "core/outside_text.h"

class TestOutsideText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void isolation_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("plain text unchanged")
            << QStringLiteral("Injector 1 – Ülo") << QStringLiteral("Injector 1 – Ülo");
        QTest::newRow("Cyrillic unchanged") << QStringLiteral("Форсунка 2") << QStringLiteral("Форсунка 2");
        QTest::newRow("override") << QStringLiteral("\u202Eevil") << QStringLiteral("\u2068\u202Eevil\u2069");
        QTest::newRow("Hebrew letters") << QStringLiteral("\u05E9\u05DC\u05D5\u05DD 3")
                                        << QStringLiteral("\u2068\u05E9\u05DC\u05D5\u05DD 3\u2069");
        QTest::newRow("Arabic-Indic digits")
            << QStringLiteral("\u0661\u0662") << QStringLiteral("\u2068\u0661\u0662\u2069");
        QTest::newRow("stray end of isolate dropped")
            << QStringLiteral("a\u2069\u202Eb") << QStringLiteral("\u2068a\u202Eb\u2069");
        QTest::newRow("open isolates closed")
            << QStringLiteral("\u2066x\u2067y") << QStringLiteral("\u2068\u2066x\u2067y\u2069\u2069\u2069");
        // The balanced inner pair is kept, and only the extra closer after it is removed.
        QTest::newRow("own isolate kept")
            << QStringLiteral("\u2068x\u2069\u2069z") << QStringLiteral("\u2068\u2068x\u2069z\u2069");
        // A right-to-left character stored as a surrogate pair is detected too.
        QTest::newRow("right-to-left beyond the first plane")
            << QStringLiteral("\U0001E900") << QStringLiteral("\u2068\U0001E900\u2069");
    }
    void isolation()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(isolated(text), shown);
    }
};

QTEST_GUILESS_MAIN(TestOutsideText)
#include "test_outside_text.moc"
