/*
 * Checks how measurements are formatted and shown: unit symbols per language, how raw instrument
 * values become a value and a unit, the text for the injector type, and a MeasurementPanel fed
 * through the measurement_changed signal of an InstrumentSession. The panel is tested both on its
 * own and inside the MainWindow. Each data-driven slot builds its rows in its _data twin, and the
 * slot of the same name fetches each row and compares. Panel tests deliver parsed JSON through the
 * session rather than calling the panel, so the session's decoding and the panel's rendering are
 * checked together. Widgets are created, so the run needs a QApplication.
 */
#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include "app/main_window.h"
#include "core/config_manager.h"
#include "core/measurement_format.h"
#include "fake_device_worker.h"
#include "link/instrument_session.h"
#include "measurement/measurement_panel.h"

// Builds a QString from a UTF-16 literal, so expected non-ASCII symbols can be written as escapes
// whatever the source file encoding.
static QString U(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// Chooses the formatter format_quantity calls; the test rows carry it as an int column.
enum Quantity
{
    R,
    C,
    T,
    L
};

// Any value other than R, C and T goes to format_inductance, L included.
static MeasurementText format_quantity(int quantity, const DeviceMessage &raw, const QString &language)
{
    switch (quantity) {
    case R:
        return format_resistance(raw, language);
    case C:
        return format_opening_current(raw, language);
    case T:
        return format_opening_time(raw, language);
    default:
        return format_inductance(raw, language);
    }
}

class TestMeasurement : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // English and Estonian rows expect the prefix and unit joined unchanged. Russian replaces both
    // with Cyrillic symbols, and a unit with no Russian form keeps its own symbol while its prefix
    // is still replaced, as the "ru unknown unit kept" row shows.
    void unit_symbols_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        QTest::newRow("en milliohm") << U(u"\u03A9") << "m"
                                     << "en" << U(u"m\u03A9");
        QTest::newRow("et unchanged") << "A"
                                      << "m"
                                      << "et"
                                      << "mA";
        QTest::newRow("ru milliohm") << U(u"\u03A9") << "m"
                                     << "ru" << U(u"\u043C\u041E\u043C");
        QTest::newRow("ru ohm") << U(u"\u03A9") << ""
                                << "ru" << U(u"\u041E\u043C");
        // The Greek mu here and the micro sign in the next row are both expected to give the same
        // two-character Russian prefix.
        QTest::newRow("ru microhenry greek mu") << "H" << U(u"\u03BC") << "ru" << U(u"\u043C\u043A\u0413\u043D");
        QTest::newRow("ru micro sign") << "s" << U(u"\u00B5") << "ru" << U(u"\u043C\u043A\u0441");
        QTest::newRow("ru ampere is Cyrillic") << "A"
                                               << ""
                                               << "ru" << U(u"\u0410");
        QTest::newRow("ru volt kilo") << "V"
                                      << "k"
                                      << "ru" << U(u"\u043A\u0412");
        QTest::newRow("ru unknown unit kept") << "W"
                                              << "M"
                                              << "ru" << U(u"\u041CW");
    }
    void unit_symbols()
    {
        QFETCH(QString, unit);
        QFETCH(QString, prefix);
        QFETCH(QString, language);
        QFETCH(QString, expected);
        QCOMPARE(format_unit(unit, prefix, language), expected);
    }

    // Resistance arrives in milliohms: below 1000 it shows as whole milliohms, and from 1000 up as
    // ohms with two decimals, so 480 stays "480" and 1000 gives "1.00". Current, time and
    // inductance use one decimal and move to the larger unit at 1000, so 1500 mA gives "1.5" A and
    // 250 µs stays "250.0". Null, arrays, non-numeric text and NaN show "-" with an empty unit,
    // while numeric text is read as a number.
    void magnitude_rules_data()
    {
        QTest::addColumn<int>("quantity");
        QTest::addColumn<QString>("raw_json");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("unit");
        // Copied to ints because the quantity column is declared as int.
        const int r = R, c = C, t = T, l = L;
        // The unit is chosen on the unrounded value, so 999.6 stays in milliohms even though it
        // rounds to "1000".
        QTest::newRow("999.6 mOhm rounds after the test") << r << "999.6"
                                                          << "en"
                                                          << "1000" << U(u"m\u03A9");
        QTest::newRow("1000 mOhm") << r << "1000"
                                   << "en"
                                   << "1.00" << U(u"\u03A9");
        // The unit is chosen from the magnitude and the sign is kept, so -1000 gives "-1.00" ohms.
        QTest::newRow("-1000 mOhm uses magnitude") << r << "-1000"
                                                   << "en"
                                                   << "-1.00" << U(u"\u03A9");
        QTest::newRow("numeric text") << r << "\"480\""
                                      << "en"
                                      << "480" << U(u"m\u03A9");
        QTest::newRow("russian 480") << r << "480"
                                     << "ru"
                                     << "480" << U(u"\u043C\u041E\u043C");
        QTest::newRow("non-numeric text") << r << "\"abc\""
                                          << "en"
                                          << "-"
                                          << "";
        QTest::newRow("placeholder") << r << "\"-\""
                                     << "en"
                                     << "-"
                                     << "";
        QTest::newRow("null") << r << "null"
                              << "en"
                              << "-"
                              << "";
        QTest::newRow("array") << r << "[1]"
                               << "en"
                               << "-"
                               << "";
        QTest::newRow("nan text") << r << "\"nan\""
                                  << "en"
                                  << "-"
                                  << "";
        QTest::newRow("current 1000") << c << "1000"
                                      << "en"
                                      << "1.0"
                                      << "A";
        // 999.96 mA is below 1000, so it stays in milliamperes and rounds to "1000.0".
        QTest::newRow("current 999.96") << c << "999.96"
                                        << "en"
                                        << "1000.0"
                                        << "mA";
        QTest::newRow("current ru") << c << "1500"
                                    << "ru"
                                    << "1.5" << U(u"\u0410");
        QTest::newRow("time 250") << t << "250"
                                  << "en"
                                  << "250.0" << U(u"\u03BCs");
        QTest::newRow("time 1000") << t << "1000"
                                   << "en"
                                   << "1.0"
                                   << "ms";
        QTest::newRow("time ru") << t << "250"
                                 << "ru"
                                 << "250.0" << U(u"\u043C\u043A\u0441");
        QTest::newRow("inductance 2500 ru") << l << "2500"
                                            << "ru"
                                            << "2.5" << U(u"\u043C\u0413\u043D");
        QTest::newRow("inductance 12.34") << l << "12.34"
                                          << "en"
                                          << "12.3" << U(u"\u03BCH");
        // Beyond anything the instrument can measure: said in words, never hundreds of digits.
        QTest::newRow("1e308 mOhm") << r << "1e308"
                                    << "en"
                                    << "out of range"
                                    << "";
        QTest::newRow("-1e308 mA") << c << "-1e308"
                                   << "en"
                                   << "out of range"
                                   << "";
        // Numeric text goes through the same range check as a number, while "NaN" text gives "-"
        // rather than out of range.
        QTest::newRow("1e308 as text") << t << "\"1e308\""
                                       << "en"
                                       << "out of range"
                                       << "";
        QTest::newRow("NaN as text") << t << "\"NaN\""
                                     << "en"
                                     << "-"
                                     << "";
        // A magnitude of exactly 1e9 is already out of range, while 999999999 milliohms still
        // formats to "1000000.00" ohms.
        QTest::newRow("at the bound") << l << "1e9"
                                      << "en"
                                      << "out of range"
                                      << "";
        QTest::newRow("just under the bound") << r << "999999999"
                                              << "en"
                                              << "1000000.00" << U(u"\u03A9");
        // The separator stays "." in every language.
        QTest::newRow("estonian decimal point") << t << "1234.5"
                                                << "et"
                                                << "1.2"
                                                << "ms";
    }
    // Parses the JSON fragment into a DeviceMessage and formats it as the chosen quantity; both
    // the value and the unit must match.
    void magnitude_rules()
    {
        QFETCH(int, quantity);
        QFETCH(QString, raw_json);
        QFETCH(QString, language);
        QFETCH(QString, value);
        QFETCH(QString, unit);
        const MeasurementText out = format_quantity(quantity, DeviceMessage::parse(raw_json.toStdString()), language);
        QCOMPARE(out.value, value);
        QCOMPARE(out.unit, unit);
    }

    // Only the exact lowercase strings "open", "short" and "coil" map to names, and "-" passes
    // through. Anything else, such as another case, null or a number, gives "Error".
    void type_texts_data()
    {
        QTest::addColumn<QString>("raw_json");
        QTest::addColumn<QString>("shown");
        QTest::newRow("placeholder") << "\"-\""
                                     << "-";
        QTest::newRow("open") << "\"open\""
                              << "Not Detected";
        QTest::newRow("short") << "\"short\""
                               << "Short Circuit";
        QTest::newRow("coil") << "\"coil\""
                              << "Coil";
        QTest::newRow("other case") << "\"OPEN\""
                                    << "Error";
        QTest::newRow("null") << "null"
                              << "Error";
        QTest::newRow("number") << "3"
                                << "Error";
    }
    void type_texts()
    {
        QFETCH(QString, raw_json);
        QFETCH(QString, shown);
        // The untranslated source text is compared through Latin-1, so the expectations hold
        // whatever language is active.
        QCOMPARE(QString::fromLatin1(injector_type_source_text(DeviceMessage::parse(raw_json.toStdString()))), shown);
    }

    // The panel: ingest, partial updates, ignored payloads, disconnect, language.
    void panel_follows_injector_messages()
    {
        // The temporary directory keeps the config file away from real settings and is removed
        // when the test ends.
        QTemporaryDir dir;
        ConfigManager config(dir.filePath(QStringLiteral("config.json")));
        // The language is read from the config on each render and falls back to "en" while none is
        // stored, which is why a later set_language takes effect on refresh.
        MeasurementPanel panel([&config] { return config.get_language().value_or(QStringLiteral("en")); });
        // The panel shows what the session decoded, as in the program.
        InstrumentSession session(nullptr);
        // Deliveries reach the panel only through this connection.
        QObject::connect(&session, &InstrumentSession::measurement_changed, &panel, &MeasurementPanel::show_measurement);
        // Called before the name column is read, whose English texts are checked next.
        panel.retranslate();
        using Column = MeasurementPanel::Column;
        // The helpers look up a row's label by key and column; label returns null for an unknown
        // key, as the "bogus" check shows.
        const auto name = [&](const char *row) { return panel.label(QString::fromLatin1(row), Column::Name); };
        const auto value = [&](const char *row) { return panel.label(QString::fromLatin1(row), Column::Value); };
        const auto unit = [&](const char *row) { return panel.label(QString::fromLatin1(row), Column::Unit); };

        QCOMPARE(name("resistance")->text(), QStringLiteral("Resistance"));
        QCOMPARE(name("actuator_current")->text(), QStringLiteral("Opening Current"));
        // Before any message, every value reads "-" and every unit is empty.
        QCOMPARE(value("type")->text(), QStringLiteral("-"));
        QCOMPARE(value("resistance")->text(), QStringLiteral("-"));
        QCOMPARE(unit("resistance")->text(), QString());
        // The inductance row starts hidden, yet its label still receives updates, as checked after
        // the first delivery.
        QVERIFY(value("inductance")->isHidden());
        // The unit column is expected at a fixed width of 48.
        QCOMPARE(unit("actuator_current")->width(), 48);
        QVERIFY(!panel.label(QStringLiteral("bogus"), Column::Value));

        // The JSON keys use spaces ("opening current") while the panel rows use their own keys
        // ("actuator_current", "opening_time"). With these values, 1200 mA gives "1.2" A and 2500
        // µH gives "2.5".
        session.deliver(DeviceMessage::parse(R"({"injector": {"type": "coil", "resistance": 480,
            "inductance": 2500, "opening current": 1200, "opening time": 250}})"));
        QCOMPARE(value("type")->text(), QStringLiteral("Coil"));
        QCOMPARE(value("resistance")->text(), QStringLiteral("480"));
        QCOMPARE(value("actuator_current")->text(), QStringLiteral("1.2"));
        QCOMPARE(unit("actuator_current")->text(), QStringLiteral("A"));
        QCOMPARE(value("opening_time")->text(), QStringLiteral("250.0"));
        QCOMPARE(value("inductance")->text(), QStringLiteral("2.5")); // hidden but kept current

        // Only the type arrives: the other values stay.
        session.deliver(DeviceMessage::parse(R"({"injector": {"type": "short"}})"));
        QCOMPARE(value("type")->text(), QStringLiteral("Short Circuit"));
        QCOMPARE(value("resistance")->text(), QStringLiteral("480"));

        // An injector that is not an object, or no injector at all, changes nothing.
        session.deliver(DeviceMessage::parse(R"({"injector": [1, 2]})"));
        session.deliver(DeviceMessage::parse(R"({"resistance": 5})"));
        // The state keeps the raw DeviceMessage 480, not the formatted text.
        QCOMPARE(value("resistance")->text(), QStringLiteral("480"));
        QVERIFY(panel.shown().resistance == DeviceMessage(480));

        // Russian symbols follow the configured language on the next render.
        config.set_language(QStringLiteral("ru"));
        // The new language is picked up when the panel renders again, here forced by refresh.
        panel.refresh();
        QCOMPARE(unit("resistance")->text(), U(u"\u043C\u041E\u043C"));

        session.update_connection(false, QString(), QString()); // the instrument went away
        // A disconnect resets every visible value to "-" and clears the units.
        for (const char *row : {"type", "resistance", "actuator_current", "opening_time"})
            QCOMPARE(value(row)->text(), QStringLiteral("-"));
        QCOMPARE(unit("opening_time")->text(), QString());
    }

    // An AHE run or a coil that does not open reports an opening current and time of zero: the
    // panel shows that nothing is known, and the state (which a report takes) holds no zero.
    void no_opening_is_no_value_data()
    {
        // Each row's injector object is delivered after a first message of 480 mΩ, 1200 mA and 250
        // µs, so fields the row leaves out keep those values.
        QTest::addColumn<QString>("injector");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("resistance");
        // 1500 mΩ formats as "1.50" ohms, while both zeros become "-".
        QTest::newRow("AHE result") << R"({"resistance": 1500, "opening current": 0, "opening time": 0.0})"
                                    << "-"
                                    << "-"
                                    << "1.50";
        // Zero given as text counts too, even with spaces around it.
        QTest::newRow("zero as text") << R"({"opening current": "0", "opening time": " 0.0 "})"
                                      << "-"
                                      << "-"
                                      << "480";
        QTest::newRow("only the time is zero") << R"({"opening current": 900, "opening time": 0})"
                                               << "900.0"
                                               << "-"
                                               << "480";
        // Only the opening current and time treat zero as no value; a zero resistance shows "0",
        // and the current and time keep the first message's values.
        QTest::newRow("zero resistance is a reading") << R"({"resistance": 0})"
                                                      << "1.2"
                                                      << "250.0"
                                                      << "0";
        QTest::newRow("real values") << R"({"opening current": 800, "opening time": 410.5})"
                                     << "800.0"
                                     << "410.5"
                                     << "480";
    }
    void no_opening_is_no_value()
    {
        QFETCH(QString, injector);
        QFETCH(QString, current);
        QFETCH(QString, time);
        QFETCH(QString, resistance);
        // A fixed "en" language, so this test needs no config.
        MeasurementPanel panel([] { return QStringLiteral("en"); });
        // The panel shows what the session decoded, as in the program.
        InstrumentSession session(nullptr);
        QObject::connect(&session, &InstrumentSession::measurement_changed, &panel, &MeasurementPanel::show_measurement);
        using Column = MeasurementPanel::Column;
        const auto value = [&](const char *row) {
            return panel.label(QString::fromLatin1(row), Column::Value)->text();
        };
        session.deliver(
            DeviceMessage::parse(R"({"injector": {"resistance": 480, "opening current": 1200, "opening time": 250}})"));
        // The row's JSON object is put inside an injector wrapper with QString::arg before
        // parsing.
        session.deliver(DeviceMessage::parse(QStringLiteral(R"({"injector": %1})").arg(injector).toStdString()));
        QCOMPARE(value("actuator_current"), current);
        QCOMPARE(value("opening_time"), time);
        QCOMPARE(value("resistance"), resistance);
        // The stored state holds "-" exactly when the shown value is "-", so a zero is not kept as
        // a number.
        QCOMPARE(panel.shown().opening_current == DeviceMessage("-"), current == QLatin1String("-"));
        QCOMPARE(panel.shown().opening_time == DeviceMessage("-"), time == QLatin1String("-"));
        // A time shown as "-" must also have an empty unit.
        if (time == QLatin1String("-"))
            QCOMPARE(panel.label(QStringLiteral("opening_time"), Column::Unit)->text(), QString());
    }

    // In the main window, the panel takes the instrument's messages and forgets them on disconnect.
    void main_window_routes_measurements_to_the_panel()
    {
        QTemporaryDir dir;
        ConfigManager config(dir.filePath(QStringLiteral("config.json")));
        QTranslator translator;
        // A FakeDeviceWorker stands in for the device link, so no instrument is needed.
        MainWindow window(&translator, &config, new FakeDeviceWorker);
        const MeasurementPanel *panel = window.ui().measurement_panel;
        // The label pointer is taken once before any message, so the later checks confirm that
        // this same widget is updated.
        QLabel *resistance = panel->label(QStringLiteral("resistance"), MeasurementPanel::Column::Value);
        window.session()->update_connection(true, QStringLiteral("ttyACM0"), QStringLiteral("S1"));
        window.session()->deliver(DeviceMessage::parse(R"({"injector": {"resistance": 480}})"));
        QCOMPARE(resistance->text(), QStringLiteral("480"));
        // A disconnect through the window's session resets the panel value to "-".
        window.session()->update_connection(false, QString(), QString());
        QCOMPARE(resistance->text(), QStringLiteral("-"));
    }
};

// QTEST_MAIN creates the application object before the slots run, which the widgets require.
QTEST_MAIN(TestMeasurement)
#include "test_measurement.moc"
