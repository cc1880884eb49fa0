/*
 * Tests GraphWidget and the graph_support helpers. Captures are messages holding a type, a string
 * of 12-bit readings in hexadecimal, a rise value and a sample frequency; update_graph turns them
 * into series on the current, voltage or resistance axis. The tests cover the time-window rule for
 * captures that follow each other closely, the limits on series and samples, the legend's
 * position, how panning and zooming are bounded, the cursor readout and its placement, engineering
 * notation, min/max reduction, filled against stroked drawing, nearest-sample lookup and the rate
 * limit on mouse moves. init() replaces the clock with the member `now`, which tests move forward
 * to make time pass, and cleanup() restores the real clock.
 */
#include <QApplication>
#include <QFile>
#include <QTest>
#include <cmath>
#include <random>

#include "core/clock.h"
#include "core/graph_support.h"
#include "log_capture.h"
#include "measurement/graph_widget.h"

namespace {
// AddressSanitizer keeps freed memory in quarantine and adds shadow memory, so resident sizes
// say nothing about the program's own bounds there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kMemoryFiguresMeaningful = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// Compilers that report sanitizers only through __has_feature.
constexpr bool kMemoryFiguresMeaningful = false;
#else
constexpr bool kMemoryFiguresMeaningful = true;
#endif
#else
// Without __has_feature, and with neither sanitizer macro defined, the memory figures are checked.
constexpr bool kMemoryFiguresMeaningful = true;
#endif
} // namespace

// Builds a QString from a UTF-16 literal, so expected texts outside ASCII can be written as
// escapes.
static QString U(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// A capture of `count` samples at `frequency` Hz, every reading `reading` (12-bit).
static DeviceMessage capture(const char *type, int count, double frequency, int reading = 0x800, int rise = 1000)
{
    // Each reading becomes three zero-padded lowercase hex digits, and all samples are the same:
    // capture(t, 3, f, 0x400) sends "400400400". By the comments below, a reading scales against
    // rise/1000: 0x800 with rise 2000 reads 1 A, and with rise 20000 it reads 10 V.
    const std::string group = QStringLiteral("%1").arg(reading, 3, 16, QLatin1Char('0')).toStdString();
    std::string data;
    for (int i = 0; i < count; ++i)
        data += group;
    DeviceMessage m = DeviceMessage::object();
    m["type"] = type;
    m["data"] = data;
    m["rise"] = rise;
    m["frequency"] = frequency;
    return m;
}

class TestGraph : public QObject
{
    Q_OBJECT
    double now = 1000.0;

private Q_SLOTS:
    void init()
    {
        now = 1000.0;
        // The second clock source returns `now`, so each update_graph sees the time the test has
        // set.
        clock_source::set_for_tests({{}, [this] { return now; }, {}});
    }
    void cleanup() { clock_source::reset_for_tests(); }

    // A shorter voltage trace after a current trace: within 2 s the time axis keeps the longer
    // window, from 2 s on (or after a reset) it takes the voltage trace's own window.
    void recent_update_rule_data()
    {
        QTest::addColumn<double>("delay");
        QTest::addColumn<bool>("reset_between");
        QTest::addColumn<double>("x_upper");
        QTest::addColumn<double>("voltage_upper");
        // Within the window the voltage view keeps its larger default range too.
        QTest::newRow("within 2 s") << 1.999 << false << 100e-6 << 20.0;
        // The switch is inclusive: at exactly 2.0 s the voltage trace's own window applies.
        QTest::newRow("at 2.0 s") << 2.0 << false << 10e-6 << 5.25;
        QTest::newRow("after a reset") << 0.1 << true << 10e-6 << 5.25;
    }
    void recent_update_rule()
    {
        QFETCH(double, delay);
        QFETCH(bool, reset_between);
        QFETCH(double, x_upper);
        QFETCH(double, voltage_upper);
        GraphWidget graph;
        graph.update_graph(capture("adc_current", 100, 1e6));
        QVERIFY(qFuzzyCompare(graph.xAxis->range().upper, 100e-6));
        if (reset_between)
            graph.reset_graph();
        now += delay;
        graph.update_graph(capture("adc_voltage", 10, 1e6, 0x400, 20000));
        QVERIFY2(qFuzzyCompare(graph.xAxis->range().upper, x_upper),
                 qPrintable(QString::number(graph.xAxis->range().upper)));
        QVERIFY(qFuzzyCompare(graph.x_limits().upper, x_upper));
        QVERIFY(qFuzzyCompare(graph.voltage_axis()->range().upper, voltage_upper));
    }

    // Within the window only growth applies to a view's y range.
    void recent_update_only_grows_y()
    {
        GraphWidget graph;
        graph.update_graph(capture("adc_voltage", 10, 1e6, 0x800, 20000)); // 10 V -> 10.5
        now += 0.5;
        graph.update_graph(capture("adc_voltage", 10, 1e6, 0x400, 20000)); // 5 V: would shrink
        QVERIFY(qFuzzyCompare(graph.voltage_axis()->range().upper, 10.5));
        now += 0.5;
        graph.update_graph(capture("adc_voltage", 10, 1e6, 0xC00, 20000)); // 15 V: grows
        QVERIFY(qFuzzyCompare(graph.voltage_axis()->range().upper, 15.75));
    }

    void no_data_clears_and_says_so()
    {
        GraphWidget graph;
        graph.update_graph(capture("adc_current", 50, 1e6));
        graph.update_graph(capture("adc_voltage", 50, 1e6));
        graph.update_graph(DeviceMessage::parse(R"({"type": "zero", "data": "fff"})"));
        QVERIFY(!graph.has_curves());
        QCOMPARE(graph.graphCount(), 0);
        QVERIFY(graph.status_text());
        QCOMPARE(graph.status_text()->text(), QStringLiteral("Data not available"));
        QCOMPARE(graph.status_text()->position->coords(), QPointF(0.005, 0.5));
        // The cleared views go back to their defaults, and the message sits at (0.005, 0.5), the
        // middle of the default 0..0.01 by 0..1 view.
        QCOMPARE(graph.xAxis->range().upper, 0.01);
        QCOMPARE(graph.yAxis->range().upper, 1.0);
        QCOMPARE(graph.voltage_axis()->range().upper, 20.0);
        QCOMPARE(graph.resistance_axis()->range().upper, 200.0);
        QVERIFY(!graph.voltage_axis()->visible());

        // A capture without data only takes the text away.
        graph.update_graph(DeviceMessage::parse(R"({"type": "adc_current", "samples": 3})"));
        QVERIFY(!graph.status_text());
        QCOMPARE(graph.graphCount(), 0);
    }

    void series_kinds_views_and_legend()
    {
        GraphWidget graph;
        // Kinds are trimmed and lower-cased: curves are looked up as "strange" and "other", and "
        // ADC_Voltage " becomes the voltage series.
        graph.update_graph(capture("Strange", 10, 1e6));
        graph.update_graph(capture("other", 10, 1e6));
        graph.update_graph(capture(" ADC_Voltage ", 10, 1e6));
        QCOMPARE(graph.graphCount(), 3);
        for (const char *key : {"strange", "other"}) {
            QCPGraph *curve = graph.curve(QString::fromLatin1(key));
            QVERIFY(curve);
            QCOMPARE(curve->name(), QStringLiteral("Unknown"));
            // White, except on the light theme's white, where it takes the text colour.
            const bool light = QApplication::palette().color(QPalette::Window).lightness() >= 128;
            QCOMPARE(curve->pen().color(), light ? QColor(30, 30, 30) : QColor(255, 255, 255));
            QCOMPARE(curve->valueAxis(), graph.voltage_axis());
        }
        QCOMPARE(graph.curve("voltage")->pen().color(), QColor(0, 255, 0));
        QCOMPARE(graph.curve("voltage")->pen().widthF(), 2.0);
        QVERIFY(graph.voltage_axis()->visible());
        QVERIFY(!graph.resistance_axis()->visible());
        // One legend entry per series: two unknown kinds and voltage.
        QCOMPARE(graph.legend->itemCount(), 3);

        // The same kind replaces its series; resistance brings ax3; a reset hides it again.
        graph.update_graph(capture("adc_voltage", 20, 1e6));
        // The new voltage capture replaces the old series, so the count stays at 3.
        QCOMPARE(graph.graphCount(), 3);
        graph.update_graph(capture("adc_resistance_coil", 20, 1e6));
        QVERIFY(graph.resistance_axis()->visible());
        QCOMPARE(graph.curve("resistance")->valueAxis(), graph.resistance_axis());
        graph.reset_graph();
        QVERIFY(!graph.resistance_axis()->visible());
        QCOMPARE(graph.graphCount(), 0);
        QCOMPARE(graph.legend->itemCount(), 0);
        QVERIFY(!graph.voltage_axis()->visible());
    }

    // A hostile instrument inventing a kind for every capture: the series and their samples are
    // bounded, so memory is too; what is dropped is said once; every trace shows on the background.
    void captures_are_bounded()
    {
        const auto resident_bytes = [] {
            QFile statm(QStringLiteral("/proc/self/statm"));
            if (!statm.open(QIODevice::ReadOnly))
                return qint64(-1);
            // The second field of /proc/self/statm is the resident size in pages, so it is
            // multiplied by the page size. Where the file cannot be read, -1 makes the check below
            // fail.
            return statm.readAll().split(' ').value(1).toLongLong() * qint64(::sysconf(_SC_PAGESIZE));
        };
        GraphWidget graph;
        graph.resize(800, 500);
        // The two known series are filled first, so the baseline already holds them and the growth
        // measures only the unknown kinds.
        graph.update_graph(capture("adc_current", 330000, 1e6));
        graph.update_graph(capture("adc_voltage", 330000, 1e6));
        const qint64 before = resident_bytes();
        QVERIFY(before > 0);
        LogCapture log;
        for (int i = 0; i < 60; ++i) {
            const std::string type = "kind" + std::to_string(i);
            // Sixty distinct unknown kinds, each with a different reading.
            graph.update_graph(capture(type.c_str(), 330000, 1e6, 0x100 + i));
        }
        const QStringList said = log.texts("velora.core");
        const qint64 growth = resident_bytes() - before;
        // Only the first kMaxUnknownSeries unknown kinds get a series; every later one is dropped.
        QCOMPARE(graph.graphCount(), 2 + CaptureStore::kMaxUnknownSeries);
        QCOMPARE(graph.legend->itemCount(), 2 + CaptureStore::kMaxUnknownSeries);
        for (int i = 0; i < CaptureStore::kMaxUnknownSeries; ++i)
            QVERIFY(graph.curve(QStringLiteral("kind%1").arg(i)));
        QVERIFY(!graph.curve(QStringLiteral("kind%1").arg(CaptureStore::kMaxUnknownSeries)));
        // A 330000-sample capture is cut to kMaxCaptureSamples, for known and unknown kinds alike.
        QCOMPARE(graph.series_x(QStringLiteral("current")).size(), kMaxCaptureSamples);
        QCOMPARE(graph.series_y(QStringLiteral("kind0")).size(), kMaxCaptureSamples);
        // Four more series of 2^18 points, x and y, are 32 MiB; sixty were over 300 MiB.
        if (kMemoryFiguresMeaningful)
            QVERIFY2(growth < 96 * 1024 * 1024, qPrintable(QString::number(growth)));
        // Many captures are dropped, but the log says so only once.
        QCOMPARE(said.filter(QStringLiteral("Capture of an unknown kind dropped")).size(), 1);
        const QColor background = graph.legend->brush().color(); // the plot's background
        for (int i = 0; i < graph.graphCount(); ++i) {
            const QColor pen = graph.graph(i)->pen().color();
            // Each trace's colour must differ from the background by more than 60 in lightness or
            // have a different hue.
            QVERIFY2(std::abs(pen.lightness() - background.lightness()) > 60 || pen.hue() != background.hue(),
                     qPrintable(pen.name()));
        }
        // A known kind is never dropped, and a reset makes room again.
        graph.update_graph(capture("battery", 10, 1e6));
        QVERIFY(graph.curve(QStringLiteral("battery")));
        graph.reset_graph();
        // After a reset the slots are free, so a kind that was dropped before gets a series.
        graph.update_graph(capture("kind59", 10, 1e6));
        QVERIFY(graph.curve(QStringLiteral("kind59")));
    }

    void legend_sits_10_px_inside_bottom_right()
    {
        GraphWidget graph;
        graph.resize(880, 760);
        graph.update_graph(capture("adc_current", 10, 1e6));
        graph.replot();
        const QRect legend = graph.legend->outerRect();
        const QRect plot = graph.axisRect()->rect();
        // Distance from the legend's right and bottom edges to the plot area's right and bottom
        // edges.
        const QPoint gap(plot.x() + plot.width() - (legend.x() + legend.width()),
                         plot.y() + plot.height() - (legend.y() + legend.height()));
        QCOMPARE(gap, QPoint(10, 10));
    }

    // Panning and zooming stop at the view's limits.
    void limits_bound_panning_and_zooming()
    {
        GraphWidget graph;
        graph.update_graph(capture("adc_current", 100, 1e6, 0x800, 2000)); // 0..100 us, 0..1.05 A
        graph.xAxis->setRange(50e-6, 150e-6);                              // pan right beyond the data
        // Asking for 50..150 µs is pulled back inside the data, to 0..100 µs.
        QVERIFY(qFuzzyCompare(graph.xAxis->range().upper, 100e-6));
        QVERIFY(qAbs(graph.xAxis->range().lower) < 1e-12);
        // A 0.5 µs span is smaller than the least span allowed, so the range is widened to
        // min_span.
        graph.xAxis->setRange(10e-6, 10.5e-6); // zoom in below the least span
        QVERIFY(qFuzzyCompare(graph.xAxis->range().size(), graph.x_limits().min_span));
        graph.yAxis->setRange(-5.0, 50.0); // zoom out beyond the view
        QCOMPARE(graph.yAxis->range().lower, 0.0);
        // The y range is clamped to the view, from 0 to the 1.05 A headroom.
        QVERIFY(qFuzzyCompare(graph.yAxis->range().upper, 1.05));
    }

    void cursor_readout_data()
    {
        QTest::addColumn<bool>("with_voltage");
        QTest::addColumn<double>("mx_fraction");
        QTest::addColumn<double>("my_fraction");
        QTest::addColumn<int>("alignment");
        QTest::newRow("left low, two lines") << false << 0.2 << 0.2 << int(Qt::AlignLeft | Qt::AlignTop);
        QTest::newRow("right high, three lines") << true << 0.9 << 0.9 << int(Qt::AlignRight | Qt::AlignBottom);
        QTest::newRow("right low") << true << 0.8 << 0.1 << int(Qt::AlignRight | Qt::AlignTop);
    }
    void cursor_readout()
    {
        QFETCH(bool, with_voltage);
        QFETCH(double, mx_fraction);
        QFETCH(double, my_fraction);
        QFETCH(int, alignment);
        GraphWidget graph;
        graph.resize(880, 760);
        graph.update_graph(capture("adc_current", 100, 1e6, 0x0C0, 2000)); // 0.09375 A
        if (with_voltage)
            graph.update_graph(capture("adc_battery", 100, 1e6, 0x99A, 20000)); // 12.0 V
        graph.replot();

        const QCPRange xr = graph.xAxis->range();
        const QCPRange yr = graph.yAxis->range();
        // Turns the row's fractions into data coordinates; they are then passed as pixels to the
        // mouse handler.
        const double mx = xr.lower + mx_fraction * xr.size();
        const double my = yr.lower + my_fraction * yr.size();
        graph.on_mouse_moved(QPointF(graph.xAxis->coordToPixel(mx), graph.yAxis->coordToPixel(my)));

        QVERIFY(graph.cursor_label()->visible());
        QVERIFY(graph.cursor_line()->visible());
        // The line is expected at mx rounded to whole microseconds, the spacing of a 1 MHz
        // capture's samples.
        const double t = std::round(mx * 1e6) * 1e-6;
        QVERIFY(qFuzzyCompare(graph.cursor_line()->point1->coords().x(), t));
        const QStringList lines = graph.cursor_label()->text().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), with_voltage ? 3 : 2);
        QCOMPARE(lines.at(0), QStringLiteral("Time=") + format_engineering(t, QStringLiteral("s"), false));
        // 0.09375 A shown with three significant digits is 93.8 mA.
        QCOMPARE(lines.at(1), U(u"Current=93.8 mA"));
        if (with_voltage)
            QCOMPARE(lines.at(2), QStringLiteral("Voltage=12 V"));
        QCOMPARE(int(graph.cursor_label()->positionAlignment()), alignment);
        // The label must sit where place_cursor_text puts it for the same view.
        const CursorPlacement place = place_cursor_text(mx, my, xr.lower, xr.upper, yr.lower, yr.upper);
        QVERIFY(qFuzzyCompare(graph.cursor_label()->position->coords().x(), place.x));
        QVERIFY(qFuzzyCompare(graph.cursor_label()->position->coords().y(), place.y));

        // Outside the plot area the cursor goes away.
        graph.on_mouse_moved(QPointF(1, 1));
        QVERIFY(!graph.cursor_label()->visible());
        QVERIFY(graph.cursor_label()->text().isEmpty());
    }

    void no_readout_without_a_current_series()
    {
        GraphWidget graph;
        graph.resize(880, 760);
        graph.update_graph(capture("adc_voltage", 100, 1e6));
        graph.replot();
        // With only a voltage series, even the centre of the plot shows no readout.
        graph.on_mouse_moved(graph.axisRect()->rect().center());
        QVERIFY(!graph.cursor_label()->visible());
        QVERIFY(!graph.cursor_line()->visible());
    }

    void placement_rules_data()
    {
        QTest::addColumn<double>("mx");
        QTest::addColumn<double>("my");
        QTest::addColumn<int>("ax");
        QTest::addColumn<int>("ay");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        // View 0..100 by 0..10.
        QTest::newRow("middle") << 50.0 << 5.0 << 0 << 0 << 52.0 << 5.5;
        QTest::newRow("top right") << 90.0 << 9.0 << 1 << 1 << 88.0 << 8.5;
        QTest::newRow("clamped right") << 99.9 << 2.0 << 1 << 0 << 97.9 << 2.5;
        QTest::newRow("clamped top") << 10.0 << 7.4 << 0 << 0 << 12.0 << 7.9;
        QTest::newRow("clamped into view at the edge") << 100.0 << 10.0 << 1 << 1 << 98.0 << 9.5;
        // Points left of or below the view are pulled back to 1.0 and 0.2 instead of -3 and -0.5.
        QTest::newRow("clamped left and bottom") << -5.0 << -1.0 << 0 << 0 << 1.0 << 0.2;
    }
    void placement_rules()
    {
        QFETCH(double, mx);
        QFETCH(double, my);
        QFETCH(int, ax);
        QFETCH(int, ay);
        QFETCH(double, x);
        QFETCH(double, y);
        const CursorPlacement p = place_cursor_text(mx, my, 0.0, 100.0, 0.0, 10.0);
        QCOMPARE(p.anchor_x, ax);
        QCOMPARE(p.anchor_y, ay);
        QVERIFY2(qFuzzyCompare(p.x, x), qPrintable(QString::number(p.x)));
        QVERIFY2(qFuzzyCompare(p.y, y), qPrintable(QString::number(p.y)));
    }

    void engineering_values_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("russian");
        QTest::addColumn<QString>("text");
        QTest::newRow("milliamps") << 0.0123 << "A" << false << "12.3 mA";
        // The Russian rows expect prefix and unit in the escaped form shown.
        QTest::newRow("milliamps ru") << 0.0123 << "A" << true << U(u"12.3 \u043C\u0410");
        QTest::newRow("zero") << 0.0 << "s" << false << "0 s";
        QTest::newRow("microseconds") << 2e-06 << "s" << false << U(u"2 \u00B5s");
        QTest::newRow("microseconds ru") << 2e-06 << "s" << true << U(u"2 \u043C\u043A\u0441");
        // Rounded to three digits, 0.99996 would read 1000 mA, so it moves up to the next prefix
        // and reads 1 A.
        QTest::newRow("rounds up to next prefix") << 0.99996 << "A" << false << "1 A";
        // Three significant digits: -14.25 becomes -14.3.
        QTest::newRow("negative volts") << -14.25 << "V" << false << "-14.3 V";
        QTest::newRow("kilo") << 1500.0 << "V" << false << "1.5 kV";
    }
    void engineering_values()
    {
        QFETCH(double, value);
        QFETCH(QString, unit);
        QFETCH(bool, russian);
        QFETCH(QString, text);
        QCOMPARE(format_engineering(value, unit, russian), text);
    }

    void axis_titles_follow_range_and_language()
    {
        GraphWidget graph;
        QCOMPARE(graph.xAxis->label(), QStringLiteral("Time (ms)"));
        QCOMPARE(graph.yAxis->label(), QStringLiteral("Current (A)"));
        // A range reaching only 0.5 A switches the title's unit to mA, and the tick labels follow:
        // a tick reads "200" for 0.2 A.
        graph.yAxis->setRange(0.0, 0.5);
        QCOMPARE(graph.yAxis->label(), QStringLiteral("Current (mA)"));
        graph.resize(880, 760);
        graph.replot();
        QVERIFY(graph.yAxis->tickVectorLabels().contains(QStringLiteral("200")));
        // The time axis ticks are in milliseconds, as the "Time (ms)" title says.
        QVERIFY(graph.xAxis->tickVectorLabels().contains(QStringLiteral("2")));

        graph.set_language(QStringLiteral("ru"));
        // The unit passed as "A" is shown with the prefix of the chosen language.
        graph.setLabel(QStringLiteral("left"), U(u"\u0422\u043E\u043A"), QStringLiteral("A"));
        QCOMPARE(graph.yAxis->label(), U(u"\u0422\u043E\u043A (\u043C\u0410)"));
        QCOMPARE(graph.resistance_axis()->label(), U(u"Resistance (\u041E\u043C)"));
        graph.set_language(QStringLiteral("en"));
        // Back in English only the unit changes; the title text stays as it was set.
        QCOMPARE(graph.yAxis->label(), U(u"\u0422\u043E\u043A (mA)"));
        graph.setLabel(QStringLiteral("bottom"), QStringLiteral("Count"), QString());
        // An empty unit leaves the title without parentheses.
        QCOMPARE(graph.xAxis->label(), QStringLiteral("Count"));
    }

    // The drawn line keeps every column's extremes; the readout keeps every sample.
    void reduction_keeps_extremes_per_column()
    {
        // A fixed seed makes the noise the same on every run.
        std::mt19937 random(7);
        std::uniform_real_distribution<double> noise(-1.0, 1.0);
        std::vector<double> xs(100000), ys(100000);
        for (std::size_t i = 0; i < xs.size(); ++i) {
            xs[i] = double(i);
            ys[i] = noise(random);
        }
        // Column edges fall on exact binary fractions so both sides agree on every boundary.
        const int columns = 512;
        // 512 columns over 65536 give a width of 128, and the .5 offset keeps every column edge
        // off the integer sample positions.
        const double lower = 16384.5, upper = lower + 65536.0;
        std::vector<double> rx, ry;
        reduce_min_max(xs, ys, lower, upper, columns, rx, ry);
        // At most two points per column, plus four.
        QVERIFY(rx.size() <= 2 * columns + 4);
        QVERIFY(std::is_sorted(rx.begin(), rx.end()));
        // The output reaches one point past each side of the range, so the line runs to the view's
        // edges.
        QVERIFY(rx.front() < lower && rx.back() > upper);
        std::vector<double> lo(columns, 1e9), hi(columns, -1e9), rlo(columns, 1e9), rhi(columns, -1e9);
        auto col = [&](double x) { return int(std::floor((x - lower) / 128.0)); };
        for (std::size_t i = 0; i < xs.size(); ++i)
            if (int c = col(xs[i]); c >= 0 && c < columns)
                lo[c] = std::min(lo[c], ys[i]), hi[c] = std::max(hi[c], ys[i]);
        for (std::size_t i = 0; i < rx.size(); ++i)
            if (int c = col(rx[i]); c >= 0 && c < columns)
                rlo[c] = std::min(rlo[c], ry[i]), rhi[c] = std::max(rhi[c], ry[i]);
        // For every column, the kept points must have the same minimum and maximum as the full
        // data.
        QCOMPARE(rlo, lo);
        QCOMPARE(rhi, hi);
    }

    // Dense traces filled as boxes must look like the same traces stroked: a smooth curve with
    // troughs (where a shared fill could bridge the two sides) and a band of noise.
    void filled_dense_traces_look_stroked()
    {
        std::mt19937 random(3);
        std::uniform_int_distribution<int> reading(0x400, 0xc00);
        std::string smooth, noise;
        auto group = [](int value) { return QStringLiteral("%1").arg(value, 3, 16, QLatin1Char('0')).toStdString(); };
        for (int i = 0; i < 100000; ++i)
            smooth += group(int(2048 + 1800 * std::sin(2 * M_PI * 3.0 * i / 100000)));
        for (int i = 0; i < 10000; ++i)
            noise += group(reading(random));
        GraphWidget graph;
        graph.resize(880, 760);
        for (const auto &[type, data] : {std::pair{"adc_current", smooth}, std::pair{"adc_voltage", noise}}) {
            DeviceMessage m = DeviceMessage::object();
            m["type"] = type;
            m["data"] = data;
            m["rise"] = 2000;
            m["frequency"] = 1000000;
            graph.update_graph(m);
        }
        // Sets the fill mode, redraws at once and grabs the widget as RGB32 so both pictures can
        // be compared pixel by pixel.
        auto picture = [&graph](bool fill) {
            graph.set_fill_dense_traces(fill);
            graph.replot(QCustomPlot::rpImmediateRefresh);
            return graph.grab().toImage().convertToFormat(QImage::Format_RGB32);
        };
        const QImage filled = picture(true);
        const QImage stroked = picture(false);
        QCOMPARE(filled.size(), stroked.size());
        qsizetype differing = 0, trace_pixels = 0;
        for (int y = 0; y < filled.height(); ++y)
            for (int x = 0; x < filled.width(); ++x) {
                differing += filled.pixel(x, y) != stroked.pixel(x, y);
                // Counts pure red and pure green pixels in the stroked picture, as a measure of
                // how much trace was drawn.
                trace_pixels += stroked.pixel(x, y) == qRgb(255, 0, 0) || stroked.pixel(x, y) == qRgb(0, 255, 0);
            }
        QVERIFY(trace_pixels > 10000);
        // Edges may fall a pixel apart; a bridge or a thicker line differs by far more.
        QVERIFY2(differing * 20 < trace_pixels,
                 qPrintable(QStringLiteral("%1 of %2").arg(differing).arg(trace_pixels)));
    }

    void nearest_sample_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("index");
        QTest::newRow("before the first") << -1.0 << 0;
        QTest::newRow("after the last") << 9.0 << 3;
        // At 1.5 the two neighbours are equally near, and the earlier one, index 1, is taken.
        QTest::newRow("tie takes the first") << 1.5 << 1;
        QTest::newRow("nearer to the next") << 1.6 << 2;
        QTest::newRow("exact") << 3.0 << 3;
    }
    void nearest_sample()
    {
        QFETCH(double, x);
        QFETCH(int, index);
        QCOMPARE(int(nearest_sample_index({0.0, 1.0, 2.0, 3.0}, x)), index);
    }

    // Mouse moves are delivered at most 60 times a second, with the latest position.
    void mouse_moves_are_rate_limited()
    {
        GraphWidget graph;
        graph.resize(880, 760);
        graph.update_graph(capture("adc_current", 100, 1e6));
        // The widget is shown so QTest's mouse events reach it.
        graph.show();
        graph.replot();
        const QRect area = graph.axisRect()->rect();
        const QPoint first = area.center() - QPoint(100, 0);
        const QPoint latest = area.center() + QPoint(100, 0);
        // The first move is applied at once.
        QTest::mouseMove(&graph, first);
        const double first_x = graph.cursor_line()->point1->coords().x();
        QVERIFY(graph.cursor_line()->visible());
        QTest::mouseMove(&graph, area.center());
        QTest::mouseMove(&graph, latest);
        // Moves that follow within the same sixtieth of a second are held back.
        QCOMPARE(graph.cursor_line()->point1->coords().x(), first_x); // held back
        // Spins the event loop until the held-back move is delivered.
        QTRY_VERIFY(graph.cursor_line()->point1->coords().x() > first_x);
        const std::size_t i = nearest_sample_index(graph.series_x("current"), graph.xAxis->pixelToCoord(latest.x()));
        // The line ends at the sample nearest the latest position, not the centre move made in
        // between.
        QCOMPARE(graph.cursor_line()->point1->coords().x(), graph.series_x("current")[i]);
    }
};

QTEST_MAIN(TestGraph)
#include "test_graph.moc"
