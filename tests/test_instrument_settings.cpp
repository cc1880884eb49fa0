/*
 * Checks the settings conversions between the instrument's wire values and the editable fields,
 * and the set of changes sent back. to_field clamps and rounds a reported value into its field's
 * unit and range, and to_wire turns a field value back into the integer sent. Baseline takes a
 * decoded settings report, records which keys the user edited, and changes() compares the current
 * fields against the report to build the outgoing message. Both tests are data-driven, one row per
 * case.
 */
#include <QTest>

#include "core/instrument_settings.h"
#include "core/protocol.h"

using namespace instrument_settings;

class TestInstrumentSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A reported value, what its field shows, and what an untouched field sends back.
    void reported_shown_and_sent_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("reported");
        QTest::addColumn<double>("shown");
        QTest::addColumn<qint64>("sent");
        // 90 s shows as 1 minute, not 1.5, and goes back as 60 s.
        QTest::newRow("sleep 90 s shows 1 min") << kSleepTimer << 90.0 << 1.0 << qint64(60);
        // 30 s is below the one-minute floor, so it is raised to 1 min and sent as 60 s.
        QTest::newRow("sleep 30 s held at 1 min") << kSleepTimer << 30.0 << 1.0 << qint64(60);
        // 7200 s is 120 min, held at the 60 min ceiling, so 3600 s is sent.
        QTest::newRow("sleep 7200 s held at 60 min") << kSleepTimer << 7200.0 << 60.0 << qint64(3600);
        // The field keeps 1.000123, but only four decimals go back: 1.0001 sends 1000100.
        QTest::newRow("rise 1000123 to four decimals") << kCalibrationRise << 1000123.0 << 1.000123 << qint64(1000100);
        QTest::newRow("rise 1000100 exactly") << kCalibrationRise << 1000100.0 << 1.0001 << qint64(1000100);
        // 500000 shows as 0.5, below the range floor, so 0.9 is shown and 900000 sent.
        QTest::newRow("rise below the range") << kCalibrationRise << 500000.0 << 0.9 << qint64(900000);
        QTest::newRow("reference below the range") << kReferenceVoltage << 3000.0 << 3150.0 << qint64(3150);
        QTest::newRow("brightness above the range") << kBrightness << 300.0 << 255.0 << qint64(255);
        // 42.9 is cut to 42, not rounded to 43, both shown and sent.
        QTest::newRow("offset fraction truncated") << kCalibrationOffset << 42.9 << 42.0 << qint64(42);
        QTest::newRow("negative DCR held at 0") << kDcrCalibration << -5.5 << 0.0 << qint64(0);
    }
    void reported_shown_and_sent()
    {
        QFETCH(QString, key);
        QFETCH(double, reported);
        QFETCH(double, shown);
        QFETCH(qint64, sent);
        QCOMPARE(to_field(key, reported), shown);
        // The sent value comes from the shown one, as for a field the user never touched.
        QCOMPARE(to_wire(key, to_field(key, reported)), sent);
    }

    // Only a key the instrument reported or the user edited is sent, and only when its wire value
    // differs from the one reported. The fields: brightness as given, the sleep timer as shown.
    void changes_data()
    {
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<QStringList>("edited");
        QTest::addColumn<int>("brightness");
        QTest::addColumn<QByteArray>("expected");
        // The same values as reported produce an empty object.
        QTest::newRow("nothing changed") << QByteArray(R"({"brightness": 100, "sleep_timer": 600})") << QStringList{}
                                         << 100 << QByteArray("{}");
        QTest::newRow("edited") << QByteArray(R"({"brightness": 100, "sleep_timer": 600})") << QStringList{"brightness"}
                                << 120 << QByteArray(R"({"brightness":120})");
        // A number in text with spaces reads as 100, so nothing differs.
        QTest::newRow("a number as text")
            << QByteArray(R"({"brightness": " 100 ", "sleep_timer": 600})") << QStringList{} << 100 << QByteArray("{}");
        // Unparsable text is never reported, and the field at 0 is neither reported nor edited, so
        // nothing is sent.
        QTest::newRow("not a number: never seen, not sent")
            << QByteArray(R"({"brightness": "bright", "sleep_timer": 600})") << QStringList{} << 0 << QByteArray("{}");
        // An edited key that was never reported compares against zero, so an edit to 0 sends
        // nothing.
        QTest::newRow("not reported, edited to the zero baseline")
            << QByteArray(R"({"sleep_timer": 600})") << QStringList{"brightness"} << 0 << QByteArray("{}");
        QTest::newRow("not reported, edited") << QByteArray(R"({"sleep_timer": 600})") << QStringList{"brightness"}
                                              << 40 << QByteArray(R"({"brightness":40})");
        // sleep_timer was reported, and its field's 60 s differs from the reported 90 s, so it is
        // sent without any edit.
        QTest::newRow("reported 90 s, shown as 1 min") << QByteArray(R"({"brightness": 100, "sleep_timer": 90})")
                                                       << QStringList{} << 100 << QByteArray(R"({"sleep_timer":60})");
        // A report that is not an object leaves the baseline empty; unedited brightness is not
        // sent.
        QTest::newRow("not an object") << QByteArray("[1, 2]") << QStringList{} << 100 << QByteArray("{}");
    }
    void changes()
    {
        QFETCH(QByteArray, report);
        QFETCH(QStringList, edited);
        QFETCH(int, brightness);
        QFETCH(QByteArray, expected);
        Baseline baseline;
        // The report is put under "settings", the family decode_settings_report reads.
        const DeviceMessage message{{"settings", DeviceMessage::parse(report.toStdString())}};
        // When decoding gives nothing the baseline stays empty.
        if (const auto decoded = protocol::decode_settings_report(message))
            baseline.take_report(decoded->values);
        for (const QString &key : edited)
            baseline.edited.insert(key);
        const double minutes = to_field(kSleepTimer, baseline.reported.value(kSleepTimer));
        // Brightness comes from the row as given; the sleep timer from its shown minutes, e.g. 90
        // s gives 1 and goes back as 60.
        const DeviceMessage sent = baseline.changes({{kBrightness, brightness}, {kSleepTimer, minutes}});
        // dump() is compact, matching expected texts such as {"brightness":120}.
        QCOMPARE(QByteArray::fromStdString(sent.dump()), expected);
    }
};

QTEST_MAIN(TestInstrumentSettings)
#include "test_instrument_settings.moc"
