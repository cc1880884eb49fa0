/*
 * Tests the comparison of injector jobs before and after cleaning and the trend of one injector
 * across jobs. change_percent gives the relative change of two optional values, and no value when
 * either is missing, not finite or the base is zero. compare_jobs pairs injectors of two test sets
 * by name, ignoring case and spaces, and for each pair gives resistance, opening current and
 * opening time with their changes. trend_points orders samples by time and drops those without a
 * time or value.
 */
#include <QTest>
#include <cmath>

#include "history/job_comparison.h"

// Before and after cleaning, and one injector across jobs.

namespace {

using Optional = std::optional<double>;

// Each measurement is passed as a DeviceMessage, so a row can give a number, a numeric text or
// other text.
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

TestSet set_of(std::vector<InjectorEntry> entries)
{
    TestSet set;
    set.entries = std::move(entries);
    return set;
}

// "name:before>after" per row; a side missing is "-", a value missing is "?".
QString describe(const std::vector<InjectorComparison> &rows, const TestSet &before, const TestSet &after)
{
    QStringList out;
    for (const InjectorComparison &r : rows) {
        // An index missing on a side shows as "-"; a present one names that side's entry.
        const QString b = r.before_index ? before.entries[*r.before_index].name : QStringLiteral("-");
        const QString a = r.after_index ? after.entries[*r.after_index].name : QStringLiteral("-");
        out << r.name + QLatin1Char(':') + b + QLatin1Char('>') + a;
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

// Lets std::optional<double> be used as a QTest data column.
Q_DECLARE_METATYPE(Optional)

class TestJobComparison : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void change_in_per_cent_data()
    {
        QTest::addColumn<Optional>("before");
        QTest::addColumn<Optional>("after");
        QTest::addColumn<Optional>("expected");
        // (380 - 400) / 400 * 100 = -5.
        QTest::newRow("lower after cleaning") << Optional(400.0) << Optional(380.0) << Optional(-5.0);
        QTest::newRow("higher") << Optional(1.5) << Optional(1.65) << Optional(10.0);
        QTest::newRow("unchanged") << Optional(2.0) << Optional(2.0) << Optional(0.0);
        // (-1 - (-2)) / 2 * 100 = 50: a rise gives a positive result even from a negative base.
        QTest::newRow("negative before: the sign follows the change")
            << Optional(-2.0) << Optional(-1.0) << Optional(50.0);
        // No change can be given from a zero base.
        QTest::newRow("zero before") << Optional(0.0) << Optional(1.0) << Optional();
        QTest::newRow("missing before") << Optional() << Optional(1.0) << Optional();
        QTest::newRow("missing after") << Optional(1.0) << Optional() << Optional();
        QTest::newRow("not a number") << Optional(std::nan("")) << Optional(1.0) << Optional();
        QTest::newRow("infinite after") << Optional(1.0) << Optional(HUGE_VAL) << Optional();
    }

    void change_in_per_cent()
    {
        QFETCH(Optional, before);
        QFETCH(Optional, after);
        QFETCH(Optional, expected);
        const Optional got = change_percent(before, after);
        QCOMPARE(got.has_value(), expected.has_value());
        // Compared within 1e-9, not exactly, since the results are floating point.
        if (expected)
            QVERIFY2(std::abs(*got - *expected) < 1e-9, qPrintable(QString::number(*got)));
    }

    void injectors_are_paired_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("expected");
        // Rows follow the after job's order, Cyl 2 then Cyl 1.
        QTest::newRow("same names, other order")
            << QStringList{"Cyl 1", "Cyl 2"} << QStringList{"Cyl 2", "Cyl 1"} << "Cyl 2:Cyl 2>Cyl 2 Cyl 1:Cyl 1>Cyl 1";
        // The row takes the after job's spelling, " Cyl 1".
        QTest::newRow("case and spaces do not count")
            << QStringList{"cyl  1"} << QStringList{" Cyl 1"} << " Cyl 1:cyl  1> Cyl 1";
        QTest::newRow("only after") << QStringList{"Cyl 1"} << QStringList{"Cyl 1", "Cyl 5"}
                                    << "Cyl 1:Cyl 1>Cyl 1 Cyl 5:->Cyl 5";
        // An injector found only before comes after all paired rows.
        QTest::newRow("only before, after the rest")
            << QStringList{"Cyl 9", "Cyl 1"} << QStringList{"Cyl 1"} << "Cyl 1:Cyl 1>Cyl 1 Cyl 9:Cyl 9>-";
        // Equal names pair first with first and second with second; the third after entry is left
        // unpaired.
        QTest::newRow("a repeated name pairs in order")
            << QStringList{"Spare", "Spare"} << QStringList{"Spare", "Spare", "Spare"}
            << "Spare:Spare>Spare Spare:Spare>Spare Spare:->Spare";
        QTest::newRow("empty jobs") << QStringList() << QStringList() << "";
    }

    void injectors_are_paired()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QString, expected);
        std::vector<InjectorEntry> b;
        for (const QString &n : before)
            b.push_back(entry_with(n, 1, 1, 1));
        std::vector<InjectorEntry> a;
        for (const QString &n : after)
            a.push_back(entry_with(n, 1, 1, 1));
        const TestSet sb = set_of(b);
        const TestSet sa = set_of(a);
        QCOMPARE(describe(compare_jobs(sb, sa), sb, sa), expected);
    }

    void values_and_changes_per_injector()
    {
        // Cyl 1 gives its opening current as text "800"; Cyl 2 has no usable resistance and an
        // opening time of 0.
        const TestSet before = set_of({entry_with("Cyl 1", 1500, "800", 400), entry_with("Cyl 2", "-", 900, 0)});
        const TestSet after = set_of({entry_with("Cyl 1", 1450, 760, "bad"), entry_with("Cyl 2", 1400, 900, 380)});
        const auto rows = compare_jobs(before, after);
        QCOMPARE(rows.size(), std::size_t(2));
        // Resistance, opening current (a numeric text counts), opening time (a text that is no number does not).
        QCOMPARE(rows[0].values[0].before, Optional(1500));
        QCOMPARE(rows[0].values[0].after, Optional(1450));
        // (1450 - 1500) / 1500 * 100 = -50 / 15, about -3.33.
        QVERIFY(std::abs(*rows[0].values[0].change_percent - (-50.0 / 15.0)) < 1e-9);
        // The text "800" counts: (760 - 800) / 800 * 100 = -5.
        QVERIFY(std::abs(*rows[0].values[1].change_percent - (-5.0)) < 1e-9);
        QCOMPARE(rows[0].values[2].after, Optional());
        QCOMPARE(rows[0].values[2].change_percent, Optional());
        // "-" is no number, so Cyl 2 has no resistance before and no change.
        QCOMPARE(rows[1].values[0].before, Optional());
        QCOMPARE(rows[1].values[0].change_percent, Optional());
        QCOMPARE(rows[1].values[1].change_percent, Optional(0.0));
        // An opening time of 0 before gives no change, even with 380 after.
        QCOMPARE(rows[1].values[2].change_percent, Optional());
    }

    void trend_points_data()
    {
        QTest::addColumn<QList<int>>("days");
        QTest::addColumn<QList<qint64>>("jobs");
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QList<qint64>>("expected_jobs");
        const double nan = std::nan("");
        // Days 1, 2, 3 belong to jobs 10, 20, 30, so oldest first gives 10, 20, 30.
        QTest::newRow("oldest first") << QList<int>{3, 1, 2} << QList<qint64>{30, 10, 20} << QList<double>{3, 1, 2}
                                      << QList<qint64>{10, 20, 30};
        QTest::newRow("missing values are left out")
            << QList<int>{1, 2, 3} << QList<qint64>{1, 2, 3} << QList<double>{1, nan, 3} << QList<qint64>{1, 3};
        // Day 1 job 7 comes first; jobs 4 and 9 share day 2 and follow in job order.
        QTest::newRow("same time: by job")
            << QList<int>{2, 2, 1} << QList<qint64>{9, 4, 7} << QList<double>{1, 1, 1} << QList<qint64>{7, 4, 9};
        // Day 0 stands for no time, so job 1 is dropped.
        QTest::newRow("no time is no point")
            << QList<int>{0, 1} << QList<qint64>{1, 2} << QList<double>{1, 1} << QList<qint64>{2};
        QTest::newRow("nothing") << QList<int>() << QList<qint64>() << QList<double>() << QList<qint64>();
    }

    void trend_points()
    {
        QFETCH(QList<int>, days);
        QFETCH(QList<qint64>, jobs);
        QFETCH(QList<double>, values);
        QFETCH(QList<qint64>, expected_jobs);
        std::vector<TrendSample> samples;
        for (int i = 0; i < days.size(); ++i)
            samples.push_back(
                TrendSample{days[i] ? QDateTime(QDate(2026, 12, days[i]), QTime(9, 0), Qt::UTC) : QDateTime(), jobs[i],
                            std::isnan(values[i]) ? Optional() : Optional(values[i])});
        QList<qint64> got;
        // The leading :: calls the free function, not this test slot of the same name.
        for (const TrendSample &s : ::trend_points(samples))
            got << s.job;
        QCOMPARE(got, expected_jobs);
    }
};

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestJobComparison)
#include "test_job_comparison.moc"
