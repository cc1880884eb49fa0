/*
 * Checks the test-set model: the median and percentage deviation used to flag injectors outside
 * tolerance, which entries count as results, how new entries are named, and how a set is saved to
 * and loaded from JSON. full_set() fills every field an entry can carry, and the save-and-load
 * round trip must give it back field by field. Loading a file that is not a usable set reports a
 * problem and moves the file aside under a test_set.damaged- name. The clock is fixed during those
 * loads, so two loads in the same second can be compared.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <cmath>

#include "core/clock.h"
#include "core/test_set.h"

// Registered so that InjectorEntry can be a QTest data column in result_worth_adding_data.
Q_DECLARE_METATYPE(InjectorEntry)

namespace {

// Callers pass numbers, numeric texts or "-" as DeviceMessage, so each measured value can take any
// of these forms.
InjectorEntry entry_with(const QString &name, const DeviceMessage &resistance, const DeviceMessage &current,
                         const DeviceMessage &time)
{
    InjectorEntry e;
    e.name = name;
    e.measurement.resistance = resistance;
    e.measurement.opening_current = current;
    e.measurement.opening_time = time;
    return e;
}

// A set with everything an entry can carry, names outside ASCII included.
TestSet full_set()
{
    TestSet set;
    // The last job text holds a line break and Cyrillic, which the file must keep.
    set.job = {QStringLiteral("Töökoda Ülo"), QStringLiteral("Škoda 123 ABC"), QStringLiteral("Клиент ждёт\nдо 17:00")};
    set.tolerance_percent = 7.5;
    InjectorEntry a = entry_with(QStringLiteral("Pihusti 1"), 1520, "830", 412.5);
    a.measurement.type = "solenoid";
    a.pulse.state = QStringLiteral("failed");
    a.pulse.success = 95;
    a.pulse.failed = 5;
    a.pulse.total = 100;
    // Two error kinds whose counts, 3 + 2, add up to the 5 failed pulses.
    a.pulse.errors = {{QStringLiteral("short_circuit"), 3}, {QStringLiteral("open_circuit"), 2}};
    EditorStep boost;
    boost.mode = kLowVoltageBoostCurrent;
    boost.length = 500;
    boost.current = 12.5;
    EditorStep pwm;
    pwm.mode = kLowVoltagePwm;
    pwm.length = 1500;
    pwm.pwm = 33.3;
    a.program = PulseProgram{QStringLiteral("GDI test"), {boost, pwm}};
    // The series differ in length, and the values include tiny times and a negative reading, which
    // must all survive the file unchanged.
    a.traces = {TraceSeries{QStringLiteral("current"), QStringLiteral("A"), {0.0, 1e-5, 2e-5}, {0.0, 1.25, -0.5}},
                TraceSeries{QStringLiteral("voltage"), QStringLiteral("V"), {0.0, 1e-5}, {13.8, 13.9}}};
    a.instrument = {QStringLiteral("VL2-0042"), QStringLiteral("1.4.2"), QStringLiteral("C")};
    // Milliseconds and UTC are set, so the loaded time can be compared exactly.
    a.time = QDateTime(QDate(2026, 12, 17), QTime(8, 30, 15, 250), Qt::UTC);
    set.entries.push_back(a);
    // The second entry has only "-" (nothing measured) and no program.
    InjectorEntry b = entry_with(QStringLiteral("Форсунка 2"), "-", "-", "-");
    b.time = QDateTime(QDate(2026, 12, 17), QTime(8, 31), Qt::UTC);
    set.entries.push_back(b);
    return set;
}

void write_file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // QVERIFY here returns from this helper only; the calling test carries on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray read_file(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array rather than failing here.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestTestSet : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void median_data()
    {
        QTest::addColumn<std::vector<double>>("values");
        QTest::addColumn<std::optional<double>>("expected");
        QTest::newRow("none") << std::vector<double>{} << std::optional<double>();
        QTest::newRow("one") << std::vector<double>{4.0} << std::optional<double>(4.0);
        QTest::newRow("odd, unsorted") << std::vector<double>{9.0, 1.0, 5.0} << std::optional<double>(5.0);
        // Sorted 1, 3, 4, 10: the middle two give (3 + 4) / 2 = 3.5.
        QTest::newRow("even: mean of the middle two")
            << std::vector<double>{4.0, 1.0, 3.0, 10.0} << std::optional<double>(3.5);
        // NaN and infinity are both dropped: 2 and 6 remain, and their mean is 4.
        QTest::newRow("not-a-number ignored")
            << std::vector<double>{std::nan(""), 2.0, INFINITY, 6.0} << std::optional<double>(4.0);
        QTest::newRow("only not-a-number") << std::vector<double>{std::nan("")} << std::optional<double>();
    }
    void median()
    {
        QFETCH(std::vector<double>, values);
        QFETCH(std::optional<double>, expected);
        // ::median names the free function, not this slot of the same name.
        QCOMPARE(::median(values), expected);
    }

    void deviation_and_tolerance_data()
    {
        QTest::addColumn<std::optional<double>>("value");
        QTest::addColumn<std::optional<double>>("median");
        QTest::addColumn<std::optional<double>>("deviation");
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<bool>("outside");
        using O = std::optional<double>;
        QTest::newRow("on the median") << O(1500) << O(1500) << O(0.0) << 10.0 << false;
        // 150 / 1500 × 100 = 10 %, equal to the tolerance, is not outside.
        QTest::newRow("at the tolerance is inside") << O(1650) << O(1500) << O(10.0) << 10.0 << false;
        // (1651 − 1500) / 1500 × 100 = 151 / 15 ≈ 10.07 %, just over 10.
        QTest::newRow("just over") << O(1651) << O(1500) << O(1.0 / 15.0 * 151.0) << 10.0 << true;
        QTest::newRow("below") << O(1200) << O(1500) << O(-20.0) << 10.0 << true;
        // The median's size is the divisor: (−90 − −100) / 100 × 100 = +10 %, over 5.
        QTest::newRow("negative median") << O(-90) << O(-100) << O(10.0) << 5.0 << true;
        // A zero median gives no ratio, and an empty deviation is never outside.
        QTest::newRow("zero median: no ratio") << O(3) << O(0) << O() << 10.0 << false;
        QTest::newRow("value unknown") << O() << O(1500) << O() << 10.0 << false;
        QTest::newRow("no median") << O(3) << O() << O() << 10.0 << false;
    }
    void deviation_and_tolerance()
    {
        QFETCH(std::optional<double>, value);
        QFETCH(std::optional<double>, median);
        QFETCH(std::optional<double>, deviation);
        QFETCH(double, tolerance);
        QFETCH(bool, outside);
        const auto got = deviation_percent(value, median);
        QCOMPARE(got.has_value(), deviation.has_value());
        if (got)
            QVERIFY2(std::abs(*got - *deviation) < 1e-9, qPrintable(QString::number(*got)));
        QCOMPARE(outside_tolerance(got, tolerance), outside);
    }

    // Numbers and numeric texts count; "-" (nothing measured) neither counts nor is flagged.
    void set_rules_use_what_was_measured()
    {
        TestSet set;
        // Medians: resistances 1500, 1480 and 1520 give 1500 with "-" skipped; currents 790, 800,
        // 810 and 1000 give (800 + 810) / 2 = 805; times 395, 400 and 405 give 400, since "n/a" is
        // not a number.
        set.entries = {entry_with("1", 1500, 800, 400), entry_with("2", "1480", 810, 405),
                       entry_with("3", 1520, 1000, 395), entry_with("4", "-", 790, "n/a")};
        QCOMPARE(set_median(set, ComparedValue::Resistance), std::optional<double>(1500));
        QCOMPARE(set_median(set, ComparedValue::OpeningCurrent), std::optional<double>(805));
        QCOMPARE(set_median(set, ComparedValue::OpeningTime), std::optional<double>(400));
        QVERIFY(!entry_deviation(set, 3, ComparedValue::Resistance));
        const auto deviation = entry_deviation(set, 1, ComparedValue::Resistance);
        // (1480 − 1500) / 1500 × 100 = −20 / 15 ≈ −1.33 %.
        QVERIFY(deviation && std::abs(*deviation - -20.0 / 15.0) < 1e-9);
        QVERIFY(!entry_outside_tolerance(set, 0));
        QVERIFY(entry_outside_tolerance(set, 2)); // opening current 24 % over the median
        QVERIFY(!entry_outside_tolerance(set, 3));
        set.tolerance_percent = 25.0;
        // At 25 % the same 195 / 805 ≈ 24.2 % is inside.
        QVERIFY(!entry_outside_tolerance(set, 2));
        // An index past the end gives no deviation rather than failing.
        QVERIFY(!entry_deviation(set, 9, ComparedValue::Resistance));
    }

    void result_worth_adding_data()
    {
        QTest::addColumn<InjectorEntry>("entry");
        QTest::addColumn<bool>("has_result");
        // An empty entry has no result; each row below sets one field, which is enough to make
        // one.
        QTest::newRow("nothing measured") << InjectorEntry{} << false;
        InjectorEntry resistance;
        resistance.measurement.resistance = 1.2;
        QTest::newRow("a resistance") << resistance << true;
        InjectorEntry type_text;
        type_text.measurement.type = "Solenoid";
        QTest::newRow("a type") << type_text << true;
        InjectorEntry trace;
        // Even an empty TraceSeries counts as a result.
        trace.traces.push_back(TraceSeries{});
        QTest::newRow("a trace") << trace << true;
        InjectorEntry failed_pulses;
        failed_pulses.pulse.failed = 3;
        QTest::newRow("a failed pulse test") << failed_pulses << true;
    }

    void result_worth_adding()
    {
        QFETCH(InjectorEntry, entry);
        QTEST(entry_has_result(entry), "has_result");
    }

    void next_name_skips_taken_ones()
    {
        TestSet set;
        const QString pattern = QStringLiteral("Injector %1");
        QCOMPARE(next_entry_name(set, pattern), QStringLiteral("Injector 1"));
        set.entries = {entry_with("Injector 2", 1, 1, 1), entry_with("x", 1, 1, 1)};
        // The number goes past those in use: with "Injector 2" taken the next is 3, not the free
        // 1.
        QCOMPARE(next_entry_name(set, pattern), QStringLiteral("Injector 3"));
        set.entries[1].name = QStringLiteral("Injector 3");
        QCOMPARE(next_entry_name(set, pattern), QStringLiteral("Injector 4"));
    }

    void set_survives_its_file()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("test_set.json"));
        const TestSet set = full_set();
        // An empty optional means the save worked.
        QCOMPARE(save_test_set(path, set), std::nullopt);
        const TestSetLoad loaded = load_test_set(path);
        QVERIFY2(!loaded.problem, qPrintable(loaded.problem.value_or(QString())));
        QCOMPARE(loaded.set.job, set.job);
        QCOMPARE(loaded.set.tolerance_percent, 7.5);
        QCOMPARE(loaded.set.entries.size(), std::size_t(2));
        const InjectorEntry &a = loaded.set.entries[0];
        QCOMPARE(a.name, set.entries[0].name);
        // DeviceMessage keeps its type: the number 1520 and the text "830" come back as a number
        // and a text.
        QVERIFY(a.measurement.resistance == DeviceMessage(1520));
        QVERIFY(a.measurement.opening_current == DeviceMessage("830"));
        QVERIFY(a.measurement.type == DeviceMessage("solenoid"));
        QCOMPARE(a.pulse, set.entries[0].pulse);
        QCOMPARE(a.program, set.entries[0].program);
        QCOMPARE(a.traces, set.entries[0].traces);
        QCOMPARE(a.instrument, set.entries[0].instrument);
        QCOMPARE(a.time, set.entries[0].time);
        QCOMPARE(loaded.set.entries[1].name, QStringLiteral("Форсунка 2"));
        // An entry saved without a program loads without one.
        QVERIFY(!loaded.set.entries[1].program);
        QVERIFY(loaded.set.entries[1].measurement.resistance == DeviceMessage("-"));
    }

    void missing_file_is_an_empty_set()
    {
        QTemporaryDir dir;
        const TestSetLoad loaded = load_test_set(dir.filePath(QStringLiteral("none.json")));
        // A missing file is not a problem: the set is empty and the tolerance takes its default.
        QVERIFY(!loaded.problem);
        QVERIFY(loaded.set.entries.empty());
        QCOMPARE(loaded.set.tolerance_percent, kDefaultTolerancePercent);
    }

    // A file that is not a usable set is moved aside untouched, never emptied by the next save.
    void damaged_file_is_set_aside_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("problem");
        const QByteArray good = test_set_to_json(full_set());
        QTest::newRow("not JSON") << QByteArray("{\"format\": \"velora-test-set\", ") << "";
        QTest::newRow("cut short") << good.left(good.size() / 2) << "";
        QTest::newRow("empty file") << QByteArray() << "";
        QTest::newRow("another file") << QByteArray(R"({"format":"pulses","version":1})") << "not a test set";
        QTest::newRow("newer program") << QByteArray(good).replace("\"version\": 1", "\"version\": 9")
                                       << "newer program";
        // 200 nested arrays must give a problem text, not an exception text from the JSON library,
        // which is checked below.
        QTest::newRow("nested too deep") << QByteArray(200, '[') + QByteArray(200, ']') << "";
        // Rows with an expected text check that the problem names its cause, for example "entry 1
        // pulse" when success is a text instead of a number.
        QTest::newRow("entry of the wrong kind")
            << QByteArray(good).replace("\"success\": 95", "\"success\": \"many\"") << "entry 1 pulse";
        QTest::newRow("traces not numbers")
            << QByteArray(good).replace("\"ys\": [", "\"ys\": [\"x\", ") << "entry 1 trace";
    }
    void damaged_file_is_set_aside()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        // The clock is fixed only for the load, which names the set-aside file from the time, and
        // is reset at once so the fixed time reaches no other test.
        clock_source::set_for_tests({[] { return 1797489000.0; }, {}, {}});
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("test_set.json"));
        write_file(path, bytes);

        const TestSetLoad loaded = load_test_set(path);
        clock_source::reset_for_tests();
        QVERIFY(loaded.problem);
        QVERIFY2(loaded.problem->contains(problem), qPrintable(*loaded.problem));
        QVERIFY2(!loaded.problem->contains(QStringLiteral("json.exception")), qPrintable(*loaded.problem));
        QVERIFY(loaded.set.entries.empty());
        // The file is moved, not copied: nothing is left at path, and the set-aside file holds the
        // same bytes.
        QVERIFY(!QFile::exists(path));
        QVERIFY2(loaded.set_aside_path.startsWith(dir.filePath(QStringLiteral("test_set.damaged-"))),
                 qPrintable(loaded.set_aside_path));
        QCOMPARE(read_file(loaded.set_aside_path), bytes);

        // A second damaged file in the same second does not replace the first one set aside.
        write_file(path, bytes);
        // The same fixed second again, so a name taken from the time would collide and the loader
        // has to choose another.
        clock_source::set_for_tests({[] { return 1797489000.0; }, {}, {}});
        const TestSetLoad again = load_test_set(path);
        clock_source::reset_for_tests();
        QVERIFY(again.set_aside_path != loaded.set_aside_path);
        // The first set-aside file still holds its bytes after the second move.
        QCOMPARE(read_file(loaded.set_aside_path), bytes);
        QCOMPARE(read_file(again.set_aside_path), bytes);
    }
};

QTEST_GUILESS_MAIN(TestTestSet)
#include "test_test_set.moc"
