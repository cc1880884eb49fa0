/*
 * Tests the capture decoder, which turns an instrument's capture message into times and values
 * with axis limits, both through whole messages and through its separate steps for samples, value
 * ranges, time windows and kind names. Sample data is read as groups of three hex digits, each 0
 * to 4095, scaled by span / 4096; every decoded series begins with an extra 0.0, so n good groups
 * give n + 1 values.
 */
#include <QTest>

#include "core/capture_decoder.h"

using Values = QList<double>;

// A QList copy of a vector, so QCOMPARE can compare and print the series.
static Values values_of(const std::vector<double> &v)
{
    return Values(v.begin(), v.end());
}

class TestCapture : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The example capture: exact values, times and ranges.
    void decodes_the_reference_capture()
    {
        // The groups 000, 800 and fff are 0, 2048 and 4095; after the leading 0.0 the expected
        // values equal reading / 4096 × 2, so 2048 gives 1.0, and frequency 1000000 puts one
        // sample every 1e-06.
        const DecodedCapture d = decode_capture(DeviceMessage::parse(
            R"({"type": "adc_current", "data": "000800fff", "rise": 2000, "frequency": 1000000})"));
        QVERIFY(d.has_data);
        QVERIFY(!d.no_data);
        QCOMPARE(d.style.key, QStringLiteral("current"));
        QCOMPARE(d.style.view, CaptureView::Current);
        QCOMPARE(values_of(d.ys), (Values{0.0, 0.0, 1.0, 1.99951171875}));
        QCOMPARE(values_of(d.xs), (Values{0.0, 1e-06, 2e-06, 3e-06}));
        QCOMPARE(d.x, (AxisLimits{0.0, 3e-06, 3e-06, 3e-06}));
        QCOMPARE(d.y.lower, 0.0);
        // 2.0994873046875 is the highest value, 1.99951171875, times 1.05.
        QCOMPARE(d.y.upper, 2.0994873046875);
    }

    void value_ranges_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Values>("ys");
        QTest::addColumn<double>("span");
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("min_span");
        // The rows match upper = reference × 1.05 and min_span = upper × 0.05: current 1 gives
        // 1.05 and 0.0525, battery 12 gives 12.6 and 0.63, resistance span 50 gives 50 and 2.5.
        QTest::newRow("small current keeps 1 A plus margin") << "current" << Values{0.0, 0.2} << 2.0 << 1.05 << 0.0525;
        QTest::newRow("all-zero voltage") << "voltage" << Values{0.0, 0.0, 0.0} << 20.0 << 0.002 << 0.001;
        QTest::newRow("battery 12 V") << "battery" << Values{0.0, 12.0} << 20.0 << 12.6 << 0.63;
        QTest::newRow("resistance uses the span") << "resistance" << Values{0.0, 3.0} << 50.0 << 50.0 << 2.5;
        QTest::newRow("unknown uses the span") << "mystery" << Values{0.0, 3.0} << 4.0 << 4.0 << 0.2;
        QTest::newRow("zero rise keeps a span") << "resistance" << Values{0.0} << 0.0 << 0.001 << 0.001;
    }
    void value_ranges()
    {
        QFETCH(QString, kind);
        QFETCH(Values, ys);
        QFETCH(double, span);
        QFETCH(double, upper);
        QFETCH(double, min_span);
        const AxisLimits y = capture_value_range(kind, std::vector<double>(ys.begin(), ys.end()), span);
        QCOMPARE(y.lower, 0.0);
        QVERIFY2(qFuzzyCompare(y.upper, upper), qPrintable(QString::number(y.upper, 'g', 17)));
        QVERIFY2(qFuzzyCompare(y.min_span, min_span), qPrintable(QString::number(y.min_span, 'g', 17)));
        // max_span is expected to equal upper, but never less than 0.001.
        QVERIFY(qFuzzyCompare(y.max_span, std::max(upper, 0.001)));
    }

    void sample_decoding_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<Values>("expected"); // with span 4096 so a reading is its own value
        // A short tail is dropped, so 001, 002 and the lone 7 give 1 and 2 after the leading 0.0.
        QTest::newRow("seven characters: last ignored") << "0010027" << Values{0.0, 1.0, 2.0};
        // A group with any character that is no hex digit is skipped whole: zz9 here, and +01, -01
        // and 0x1 in the next row, which leaves only the leading 0.0.
        QTest::newRow("bad group skipped") << "001zz9003" << Values{0.0, 1.0, 3.0};
        QTest::newRow("sign or prefix is no hex digit") << "+01-010x1" << Values{0.0};
        QTest::newRow("upper and lower case") << "FFFfff" << Values{0.0, 4095.0, 4095.0};
        QTest::newRow("empty") << "" << Values{0.0};
    }
    void sample_decoding()
    {
        QFETCH(QString, data);
        QFETCH(Values, expected);
        const std::string text = data.toStdString();
        QCOMPARE(values_of(decode_capture_samples(text, 4096.0, 0.0)), expected);
    }

    // What a series keeps is bounded, whatever the length of `data` (a line of the link carries
    // up to 349,525 groups); damaged groups do not count against the bound.
    void samples_are_bounded_data()
    {
        QTest::addColumn<int>("groups");
        QTest::addColumn<bool>("damaged_first");
        QTest::addColumn<int>("kept");
        // Each row's kept count is the good groups plus the leading 0.0, capped at
        // kMaxCaptureSamples.
        const int most = int(kMaxCaptureSamples);
        QTest::newRow("one short of the bound") << most - 2 << false << most - 1;
        QTest::newRow("at the bound") << most - 1 << false << most;
        QTest::newRow("one over") << most << false << most;
        QTest::newRow("a whole line") << 349525 << false << most;
        // most groups with the first damaged leave most − 1 good ones, which with the leading 0.0
        // exactly reach the bound.
        QTest::newRow("a damaged group first") << most << true << most;
    }
    void samples_are_bounded()
    {
        QFETCH(int, groups);
        QFETCH(bool, damaged_first);
        QFETCH(int, kept);
        std::string data;
        for (int i = 0; i < groups; ++i)
            data += (damaged_first && i == 0) ? "zzz" : (i % 2 ? "fff" : "001");
        const std::vector<double> values = decode_capture_samples(data, 4096.0, 0.0);
        QCOMPARE(int(values.size()), kept);
        QCOMPARE(values.front(), 0.0);
        const int first_good = damaged_first ? 1 : 0;
        // values[1] is the first good group: index 0 reads 001 (1.0), index 1 reads fff (4095.0).
        QCOMPARE(values[1], first_good % 2 ? 4095.0 : 1.0);
        DeviceMessage capture = DeviceMessage::object();
        // The type "kind" is no known capture kind, so style.known stays false; the same bound
        // must hold for the times.
        capture["type"] = "kind";
        capture["data"] = data;
        capture["frequency"] = 1000.0;
        const DecodedCapture decoded = decode_capture(capture);
        QCOMPARE(int(decoded.xs.size()), kept);
        QCOMPARE(int(decoded.ys.size()), kept);
        QVERIFY(!decoded.style.known);
    }

    void kinds_data()
    {
        QTest::addColumn<QString>("type_json");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("legend");
        // The key is expected trimmed and in lower case; a kind not recognised keeps its
        // lowercased name as key but shows as Voltage with the legend Unknown, and a blank type
        // becomes "unknown".
        QTest::newRow("trimmed and capitalised") << "\" ADC_Voltage \""
                                                 << "voltage" << int(CaptureView::Voltage) << "Injector Voltage";
        QTest::newRow("battery") << "\"battery\""
                                 << "battery" << int(CaptureView::Voltage) << "Battery Voltage";
        QTest::newRow("piezo resistance") << "\"adc_resistance_piezo\""
                                          << "resistance" << int(CaptureView::Resistance) << "Injector Resistance";
        QTest::newRow("unknown kind keeps its name") << "\"Strange\""
                                                     << "strange" << int(CaptureView::Voltage) << "Unknown";
        QTest::newRow("empty kind") << "\"  \""
                                    << "unknown" << int(CaptureView::Voltage) << "Unknown";
    }
    void kinds()
    {
        QFETCH(QString, type_json);
        QFETCH(QString, key);
        QFETCH(int, view);
        QFETCH(QString, legend);
        const CaptureStyle style = capture_style(DeviceMessage::parse(type_json.toStdString()));
        QCOMPARE(style.key, key);
        QCOMPARE(int(style.view), view);
        QCOMPARE(QString::fromLatin1(style.legend_source), legend);
    }

    void no_data_and_missing_members_data()
    {
        QTest::addColumn<QString>("capture");
        QTest::addColumn<bool>("no_data");
        QTest::addColumn<bool>("has_data");
        // A type of "zero" or a samples count of 0 marks no data even when data is present; a
        // message without data is neither no_data nor has_data.
        QTest::newRow("zero type with data") << R"({"type": "zero", "data": "fff"})" << true << false;
        QTest::newRow("no samples") << R"({"type": "adc_current", "samples": 0, "data": "fff"})" << true << false;
        QTest::newRow("no data member") << R"({"type": "adc_current", "samples": 5})" << false << false;
        QTest::newRow("data without scale") << R"({"type": "adc_current", "data": "800"})" << false << true;
    }
    void no_data_and_missing_members()
    {
        QFETCH(QString, capture);
        QFETCH(bool, no_data);
        QFETCH(bool, has_data);
        const DecodedCapture d = decode_capture(DeviceMessage::parse(capture.toStdString()));
        QCOMPARE(d.no_data, no_data);
        QCOMPARE(d.has_data, has_data);
    }

    // Without rise, offset or frequency: span 1 unit, no offset, one x unit per sample.
    void defaults_without_scale()
    {
        // Without rise the span is 1, so 800 (2048) gives 2048 / 4096 = 0.5; without frequency the
        // times are sample indices 0, 1, 2.
        const DecodedCapture d = decode_capture(DeviceMessage::parse(R"({"type": "voltage", "data": "800800"})"));
        QCOMPARE(values_of(d.ys), (Values{0.0, 0.5, 0.5}));
        QCOMPARE(values_of(d.xs), (Values{0.0, 1.0, 2.0}));
        QCOMPARE(d.x.upper, 2.0);
        const DecodedCapture offset =
            decode_capture(DeviceMessage::parse(R"({"type": "voltage", "data": "000", "rise": 1000, "offset": 500})"));
        QCOMPARE(values_of(offset.ys), (Values{0.0, 0.5}));
    }

    void time_window_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<double>("frequency");
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("min_span");
        // One point at frequency 1000 gives a window of one sample period, 1 / 1000 = 0.001; at
        // 1e7 the period 1e-7 is floored to 1e-6; without frequency the window is 0.01.
        QTest::newRow("one point with frequency") << 1 << 1000.0 << 0.001 << 0.0001;
        QTest::newRow("one point, fast rate floors at 1 us") << 1 << 1e7 << 1e-06 << 1e-06;
        QTest::newRow("one point, no frequency") << 1 << 0.0 << 0.01 << 0.0001;
        // 1001 points at 1e5 end at 1000 / 1e5 = 0.01, which becomes the upper limit.
        QTest::newRow("many points") << 1001 << 1e5 << 0.01 << 0.0001;
    }
    void time_window()
    {
        QFETCH(int, points);
        QFETCH(double, frequency);
        QFETCH(double, upper);
        QFETCH(double, min_span);
        std::vector<double> xs(points);
        for (int i = 0; i < points; ++i)
            xs[i] = frequency > 0 ? i / frequency : i;
        const AxisLimits x = capture_time_window(xs, frequency);
        QVERIFY(qFuzzyCompare(x.upper, upper));
        QVERIFY(qFuzzyCompare(x.min_span, min_span));
        QVERIFY(qFuzzyCompare(x.max_span, std::max(upper, min_span)));
    }
};

QTEST_MAIN(TestCapture)
#include "test_capture.moc"
