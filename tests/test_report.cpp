/*
 * Exercises the injector report end to end. Test sets are built in memory and written as PDF
 * through ReportDocument, then read back with the poppler command-line tools as plain text, as
 * word boxes and as rendered pixels, to check content, layout and colours. Later slots drive
 * ReportWindow, HistoryWindow, ComparisonWindow, TrendWindow and MainWindow with scripted answers
 * to their questions. They check what the windows keep in the set file and in the job database
 * beside it. The helpers in the anonymous namespace serve all slots, and Qt Test runs each *_data
 * slot first and then the matching slot once per row.
 */
#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimeZone>
#include <QTranslator>
#include <cmath>
#include <memory>

#include "app/main_window.h"
#include "core/clock.h"
#include "core/config_manager.h"
#include "core/fault_tooltips.h"
#include "core/outside_text.h"
#include "core/pulse_status_model.h"
#include "fake_device_worker.h"
#include "history/job_database.h"
#include "link/instrument_session.h"
#include "measurement/graph_widget.h"
#include "offline_config.h"
#include "report/comparison_window.h"
#include "report/history_window.h"
#include "report/report_document.h"
#include "report/report_texts.h"
#include "report/report_window.h"
#include "report/trace_overlay_plot.h"
#include "report/trend_window.h"
#include "scripted_prompts.h"
#include "session_play.h"

namespace {

// Runs SQL straight on a database file, as another program would.
bool run_sql(const QString &path, const QStringList &statements)
{
    // ok stays true only while the database is open and every statement so far has run. After the
    // first failure the rest of the list is skipped, so the statements apply up to their first
    // error.
    bool ok = true;
    {
        // A named connection keeps this raw access apart from the default connection. The inner
        // scope ends db and q before removeDatabase, which expects no live handles on that
        // connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(path);
        // If the file cannot be opened, no statement runs and the function returns false.
        ok = db.open();
        QSqlQuery q(db);
        for (const QString &statement : statements)
            if (ok && !q.exec(statement)) {
                // The failing statement and SQLite's error text go to the test log, so a failed
                // setup shows why.
                qWarning() << statement << q.lastError().text();
                ok = false;
            }
        // finish releases the query's prepared statement before the connection closes.
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    return ok;
}

// A current trace rising to `peak` amperes with a ripple, `samples` long over 5 ms.
TraceSeries current_trace(double peak, int samples, double phase)
{
    // Kind "current" in amperes; xs and ys start empty and grow in step, one pair per sample.
    TraceSeries t{QStringLiteral("current"), QStringLiteral("A"), {}, {}};
    for (int i = 0; i < samples; ++i) {
        // x runs from 0 up to 5 ms less one step; with 2000 samples the step is 2.5 μs.
        const double x = 0.005 * i / samples;
        t.xs.push_back(x);
        // A first-order rise with a 0.8 ms time constant plus a ripple of 5 % of peak. At x = 0.8
        // ms the rise is 1 − e⁻¹ ≈ 0.63 of peak, and by 5 ms it is about 0.998. The phase shifts
        // the ripple, so the curves differ.
        t.ys.push_back(peak * (1.0 - std::exp(-x / 0.0008)) + 0.05 * peak * std::sin(x * 6000.0 + phase));
    }
    return t;
}

// Four injectors as a workshop would test them; the third one is out of line and faulty.
TestSet four_injectors(int samples = 2000)
{
    TestSet set;
    // Workshop, customer and note, the three job fields the report prints. The ampersand and the
    // non-ASCII letters check escaping and encoding in the PDF.
    set.job = {QStringLiteral("Autoremont Ülo & Pojad"), QStringLiteral("VW Golf 123 ABC"),
               QStringLiteral("Engine misfires when cold")};
    // The medians of four values are the means of the middle two: 1506 mΩ, 817.5 mA and 411 μs.
    // Only the third entry is off, by +24.8 %, −14.4 % and +26.5 %, the numbers later slots
    // expect.
    const int resistance[] = {1510, 1495, 1880, 1502};
    const int current[] = {820, 815, 700, 830};
    const double time[] = {410.0, 405.5, 520.0, 412.0};
    for (int i = 0; i < 4; ++i) {
        InjectorEntry e;
        // The second name is Cyrillic, so PDF, window and CSV are checked with a non-Latin script.
        e.name = i == 1 ? QStringLiteral("Форсунка 2") : QStringLiteral("Injector %1").arg(i + 1);
        e.measurement.type = "coil";
        e.measurement.resistance = resistance[i];
        e.measurement.opening_current = current[i];
        e.measurement.opening_time = time[i];
        // Only the third entry failed its pulse test: 80 of 100 pulses good, with 12 "short" and 8
        // "OCP" faults. The others have 100 good pulses and no errors.
        e.pulse.state = i == 2 ? QStringLiteral("failed") : QStringLiteral("success");
        e.pulse.success = i == 2 ? 80 : 100;
        e.pulse.failed = i == 2 ? 20 : 0;
        e.pulse.total = 100;
        if (i == 2)
            e.pulse.errors = {{QStringLiteral("short"), 12}, {QStringLiteral("OCP"), 8}};
        // A single boost step, which the report prints as "Step 1: 14 V Boost, 400 μs, 10.00 A"
        // under the program name.
        EditorStep boost;
        boost.mode = kLowVoltageBoostCurrent;
        boost.length = 400;
        boost.current = 10.0;
        e.program = PulseProgram{QStringLiteral("PFI 1"), {boost}};
        // One trace each, with peaks of 1.0, 1.1, 1.2 and 1.3 A and phase i, so the four curves do
        // not lie on each other.
        e.traces = {current_trace(1.0 + 0.1 * i, samples, i)};
        // Every entry shares one instrument, given as serial number, firmware and hardware line.
        e.instrument = {QStringLiteral("VL2-00417"), QStringLiteral("2.3.1"), QStringLiteral("B")};
        // The entries are one minute apart from a fixed UTC time, so nothing depends on the real
        // clock.
        e.time = QDateTime(QDate(2026, 12, 17), QTime(9, 10 + i), Qt::UTC);
        set.entries.push_back(e);
    }
    return set;
}

// Returns the program's standard output as UTF-8 text. It returns an empty string when the program
// cannot start, runs past 60 s or exits non-zero, and callers treat empty as failure.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Text as compared: ligatures undone (pdftotext gives "ﬁ"), no-break spaces as spaces.
QString simplified(const QString &text)
{
    // NFKC turns compatibility characters such as "ﬁ" into plain letters. simplified() then trims
    // and collapses every run of whitespace, line breaks included, into one space, so a phrase the
    // PDF wraps over two lines still matches.
    return text.normalized(QString::NormalizationForm_KC).replace(QChar(0x00A0), QLatin1Char(' ')).simplified();
}

// Plain text of all pages, written to standard output ("-"). pdftotext ends each page with a form
// feed, which long_report_is_numbered counts.
QString pdf_text(const QString &pdf)
{
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
}

// The first page as pixels, 100 dots per inch.
QImage first_page(const QString &pdf, const QString &folder)
{
    // With -singlefile pdftoppm writes prefix.png without a page number, so the file name is known
    // in advance. If pdftoppm fails, the returned QImage is null, which callers check.
    const QString prefix = QDir(folder).filePath(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
         QStringLiteral("1"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

// Pixels of the page close to a colour; only traces and the small swatches beside the names have
// the injectors' colours.
int pixels_near(const QImage &image, const QColor &colour)
{
    // A pixel counts when each of red, green and blue is within 39 of the target. For pure red
    // (255, 0, 0), a pixel of (230, 30, 20) counts and one of (200, 0, 0) does not.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40 &&
                std::abs(c.blue() - colour.blue()) < 40)
                ++count;
        }
    return count;
}

// A rectangle of the report's 96-dpi device units on a page rendered at 100 dpi with 15 mm margins.
QRect page_pixels(const QRectF &rect)
{
    // Worked: the scale is 100/96 ≈ 1.042 and the 15 mm margin is about 59.06 px. A rect starting
    // at x = 96 units therefore lands at 59.06 + 100 ≈ 159.06 px, and toAlignedRect rounds
    // outwards to whole pixels.
    const double scale = 100.0 / 96.0;
    const double margin = 15.0 / 25.4 * 100.0;
    return QRectF(margin + rect.x() * scale, margin + rect.y() * scale, rect.width() * scale, rect.height() * scale)
        .toAlignedRect();
}

// A set of `count` injectors named "Inj A", "Inj B", …, with short traces and faults.
TestSet injectors(int count)
{
    TestSet set;
    set.job = {QStringLiteral("Workshop"), QStringLiteral("Car"), QString()};
    // One base set with 60-sample traces is built once. Entry i copies injector i mod 4, so every
    // fourth entry is the faulty third injector with its faults.
    const TestSet four = four_injectors(60);
    for (int i = 0; i < count; ++i) {
        InjectorEntry e = four.entries[std::size_t(i % 4)];
        // The first 26 are named "Inj A" to "Inj Z"; after that the index itself is used, as in
        // "Inj 26" up to "Inj 39" for forty entries.
        e.name = QStringLiteral("Inj %1").arg(i < 26 ? QString(QChar(u'A' + i)) : QString::number(i));
        set.entries.push_back(e);
    }
    return set;
}

// The words of a PDF with their boxes, in points from the page's top-left corner.
struct PdfWord
{
    int page = 0; // from 1
    // In points, with the origin at the top-left, as pdftotext's -bbox output gives it.
    QRectF box;
    // With HTML entities already decoded back into characters.
    QString text;
};
struct PdfLayout
{
    // The size of the last page tag read; the margin test uses it for every page.
    QSizeF page_size;
    QList<PdfWord> words;
};
PdfLayout pdf_words(const QString &pdf)
{
    PdfLayout layout;
    // With -bbox, pdftotext writes HTML with one tag per page and one per word, coordinates in
    // points.
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                                           QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    static const QRegularExpression page(QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">)re"));
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    int page_number = 0;
    qsizetype at = 0;
    // Each turn looks for the next page tag and the next word tag from the same position and takes
    // whichever starts first, so each word gets the page it follows. The loop ends when neither is
    // found, which on empty output is at once.
    while (true) {
        const auto next_page = page.match(html, at);
        const auto next_word = word.match(html, at);
        if (next_page.hasMatch() && (!next_word.hasMatch() || next_page.capturedStart() < next_word.capturedStart())) {
            // Pages count from 1, so a word before any page tag would keep page 0.
            ++page_number;
            layout.page_size = QSizeF(next_page.captured(1).toDouble(), next_page.captured(2).toDouble());
            at = next_page.capturedEnd();
        } else if (next_word.hasMatch()) {
            layout.words.append({page_number,
                                 QRectF(QPointF(next_word.captured(1).toDouble(), next_word.captured(2).toDouble()),
                                        QPointF(next_word.captured(3).toDouble(), next_word.captured(4).toDouble())),
                                 QTextDocumentFragment::fromHtml(next_word.captured(5)).toPlainText()});
            at = next_word.capturedEnd();
        } else {
            break;
        }
    }
    return layout;
}

// Every page as pixels, 50 dots per inch.
QList<QImage> all_pages(const QString &pdf, const QString &folder)
{
    const QString prefix = QDir(folder).filePath(QStringLiteral("all"));
    // pdftoppm writes one file per page, named from the prefix with the page number, as
    // all-<n>.png.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"), pdf, prefix});
    QList<QImage> pages;
    // Sorted by name to follow page order; callers compare the count with page_count.
    QStringList files = QDir(folder).entryList({QStringLiteral("all-*.png")}, QDir::Files, QDir::Name);
    for (const QString &file : files)
        pages.append(QImage(QDir(folder).filePath(file)));
    return pages;
}

// For HTML sources such as tooltip parts: tags are dropped, then the text is compared the same way
// as PDF text.
QString plain(const QString &html)
{
    return simplified(QTextDocumentFragment::fromHtml(html).toPlainText());
}

} // namespace

// Each slot makes its own temporary folder, so no slot reads files another one wrote.
class TestReport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Nearly every slot reads PDFs back with these two tools, so the run stops here at once
        // instead of failing slot by slot.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QFAIL("poppler-utils is missing: run scripts/deps.sh");
    }

    // What the customer reads: the job, every injector with its values and deviations, the
    // faults explained in words, the program that ran.
    void pdf_holds_the_job_values_and_fault_texts()
    {
        // QTemporaryDir deletes the folder and everything written in it when the slot returns.
        QTemporaryDir dir;
        const TestSet set = four_injectors();
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        // A fixed report time keeps the printed date independent of when the test runs; "en"
        // selects English texts.
        ReportDocument document(set, QStringLiteral("en"), QDateTime(QDate(2026, 12, 17), QTime(10, 0), Qt::UTC));
        // write_pdf returns no value on success and an error otherwise, as
        // unwritable_pdf_is_reported shows.
        QCOMPARE(document.write_pdf(path, QPageSize(QPageSize::A4)), std::nullopt);
        const QString text = simplified(pdf_text(path));
        QVERIFY2(!text.isEmpty(), "pdftotext read nothing");
        // The expected strings also go through simplified, so their spacing matches the PDF text.
        for (const QString &expected : {QStringLiteral("Injector test report"), set.job.workshop, set.job.customer,
                                        set.job.note, QStringLiteral("VL2-00417"),
                                        QStringLiteral("Step 1: 14 V Boost, 400 μs, 10.00 A"), QStringLiteral("PFI 1")})
            QVERIFY2(text.contains(simplified(expected)), qPrintable(expected + QStringLiteral("\n---\n") + text));
        for (std::size_t i = 0; i < set.entries.size(); ++i) {
            const InjectorEntry &e = set.entries[i];
            QVERIFY2(text.contains(e.name), qPrintable(e.name));
            // For every injector and compared value, the report's own text helpers give the
            // expected strings. The test checks that the PDF prints them, not any particular
            // number format.
            for (const ComparedValue v :
                 {ComparedValue::Resistance, ComparedValue::OpeningCurrent, ComparedValue::OpeningTime}) {
                const QString value = simplified(ReportTexts::value_text(e, v, QStringLiteral("en")));
                QVERIFY2(text.contains(value), qPrintable(value));
                const QString deviation = simplified(ReportTexts::deviation_text(entry_deviation(set, i, v)));
                QVERIFY2(text.contains(deviation), qPrintable(deviation));
            }
        }
        // The third injector is 24.8 % over the median resistance (1506 mΩ).
        QVERIFY2(text.contains(QStringLiteral("1.88 Ω")) && text.contains(QStringLiteral("(+24.8 %)")),
                 qPrintable(text));
        // For both faults of the third injector, the first part of its tooltip, as plain text,
        // must be in the report. A count badge from the pulse test must also be there.
        for (const QString &key : {QStringLiteral("short"), QStringLiteral("OCP")}) {
            const QStringList parts = fault_tooltip_specs().value(key).parts;
            QVERIFY(!parts.isEmpty());
            const QString description = simplified(plain(parts.first()));
            QVERIFY2(text.contains(description), qPrintable(description));
            QVERIFY(text.contains(pulse_error_badge_text(key, 12)) || text.contains(pulse_error_badge_text(key, 8)));
        }
        // No markup from the tooltip texts leaks into the PDF as literal tags.
        QVERIFY(!text.contains(QStringLiteral("<b>")));
        // The "Page 1 of" footer appears only when the report runs to more than one page.
        QCOMPARE(document.page_count() > 1, text.contains(QStringLiteral("Page 1 of")));

        // The verdict in words, in the table and in each injector's block, agrees with the marks;
        // the faults are named as the pulse test's.
        QVERIFY2(text.contains(QStringLiteral("⚠ 1.88 Ω (+24.8 %)")), qPrintable(text));
        QVERIFY2(
            text.contains(QStringLiteral("Verdict: outside tolerance: resistance +24.8 %, opening current −14.4 %, "
                                         "opening time +26.5 %")),
            qPrintable(text));
        // The three injectors without deviations or faults each have their verdict line and their
        // "no faults" sentence exactly once, and the shorter "No faults" wording is never used.
        QCOMPARE(text.count(QStringLiteral("Verdict: within tolerance")), 3);
        QVERIFY(text.contains(QStringLiteral("Pulse test faults:")));
        QCOMPARE(text.count(QStringLiteral("The pulse test reported no faults.")), 3);
        QVERIFY(!text.contains(QStringLiteral("No faults")));
    }

    // A fault key from the file is the instrument's text: a place marker in it stays text.
    void fault_key_is_not_a_format_data()
    {
        // Each row is a fault key as the instrument might send it: QString::arg place markers with
        // and without the L flag, and one followed by markup.
        QTest::addColumn<QString>("key");
        QTest::newRow("%1") << QStringLiteral("%1");
        QTest::newRow("%2") << QStringLiteral("%2");
        QTest::newRow("%L1") << QStringLiteral("%L1");
        QTest::newRow("%2 and markup") << QStringLiteral("%2<b>k</b>");
    }
    void fault_key_is_not_a_format()
    {
        QFETCH(QString, key);
        InjectorEntry entry;
        entry.pulse.state = QStringLiteral("failed");
        entry.pulse.failed = 3;
        entry.pulse.errors = {{key, 3}, {QStringLiteral("short"), 2}};
        // The odd key comes first with its count of 3, followed by the "short" badge, in the order
        // the errors are listed. If the key were used as an arg format, its marker would be
        // replaced and the texts would differ.
        QCOMPARE(ReportTexts::faults_text(entry),
                 isolated(key) + QStringLiteral(" (3), ") + pulse_error_badge_text("short", 2));
        QCOMPARE(pulse_error_badge_text(key, 1), isolated(key));
    }

    // The graph is drawn into the page (as vectors) and is not blank; without traces it is.
    void graph_area_is_drawn_data()
    {
        QTest::addColumn<bool>("with_traces");
        QTest::newRow("traces") << true;
        QTest::newRow("no traces") << false;
    }
    void graph_area_is_drawn()
    {
        QFETCH(bool, with_traces);
        QTemporaryDir dir;
        TestSet set = four_injectors();
        // Clearing every trace leaves the rest of the set unchanged, so the graph area must still
        // be laid out and hold no entry colour.
        if (!with_traces)
            for (InjectorEntry &e : set.entries)
                e.traces.clear();
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        ReportDocument document(set, QStringLiteral("en"), QDateTime::currentDateTimeUtc());
        QCOMPARE(document.write_pdf(path, QPageSize(QPageSize::A4)), std::nullopt);
        // Rendered at 100 dpi to match page_pixels.
        const QImage page = first_page(path, dir.path());
        QVERIFY(!page.isNull());
        QVERIFY(document.graph_area());
        // graph_area gives the page index from 0 and the rect in the report's 96-dpi units.
        QCOMPARE(document.graph_area()->page, 0);
        const QRect area = page_pixels(document.graph_area()->rect);
        // Over 200 px tall (about 51 mm at 100 dpi) and inside the rendered page, so the copy
        // below takes real page pixels.
        QVERIFY2(
            area.height() > 200 && page.rect().contains(area),
            qPrintable(QStringLiteral("%1 %2 %3 %4").arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height())));
        const QImage graph = page.copy(area);
        QVERIFY(pixels_near(graph, Qt::black) > 500); // axes, ticks and their labels
        for (std::size_t i = 0; i < set.entries.size(); ++i) {
            // With traces, each entry colour needs over 300 near pixels inside the graph area;
            // without traces, it needs none.
            const int n = pixels_near(graph, TraceOverlayPlot::entry_colour(i));
            if (with_traces)
                QVERIFY2(n > 300, qPrintable(QStringLiteral("colour %1: %2 pixels").arg(i).arg(n)));
            else
                QVERIFY2(n == 0, qPrintable(QStringLiteral("colour %1: %2 pixels").arg(i).arg(n)));
        }
        if (!with_traces)
            QVERIFY(simplified(pdf_text(path)).contains(QStringLiteral("No traces in this set")));
    }

    // Nothing is drawn over the footer or outside the printable area, whatever the count of
    // injectors or the length of a name: read back word by word, and rendered.
    void pages_keep_their_margins_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("name_length"); // of the second injector's name; 0: as it is
        // Counts from one to forty, with two long-name rows; the footer check below handles both
        // single-page and numbered reports.
        QTest::newRow("1 injector") << 1 << 0;
        QTest::newRow("4 injectors") << 4 << 0;
        QTest::newRow("13 injectors") << 13 << 0;
        QTest::newRow("14 injectors") << 14 << 0;
        QTest::newRow("40 injectors") << 40 << 0;
        // A positive length makes one word of letters with no space; a negative one makes "word0
        // word1 …" of the same length.
        QTest::newRow("347-character name") << 4 << 347;
        QTest::newRow("347-character name in words") << 4 << -347;
    }
    void pages_keep_their_margins()
    {
        QFETCH(int, count);
        QFETCH(int, name_length);
        QTemporaryDir dir;
        TestSet set = injectors(count);
        QString long_name;
        if (name_length != 0) {
            // Without a space it can only be cut anywhere; with spaces at word boundaries.
            for (int i = 0; long_name.size() < std::abs(name_length); ++i)
                long_name += name_length > 0 ? QString(QChar(u'a' + i % 26)) : QStringLiteral("word%1 ").arg(i);
            // left cuts to exactly |name_length| characters, and trimmed drops a trailing space in
            // the word form.
            long_name = long_name.left(std::abs(name_length)).trimmed();
            set.entries[1].name = long_name;
        }
        const QString pdf = dir.filePath(QStringLiteral("layout.pdf"));
        ReportDocument document(set, QStringLiteral("en"), QDateTime::currentDateTimeUtc());
        QCOMPARE(document.write_pdf(pdf, QPageSize(QPageSize::A4)), std::nullopt);
        const PdfLayout layout = pdf_words(pdf);
        QVERIFY(!layout.words.isEmpty());
        // 15 mm in points: 15 / 25.4 × 72 ≈ 42.52 pt.
        const double margin = 15.0 / 25.4 * 72.0;
        // At 72/96 points per unit, 24 units are 18 pt.
        const double footer = 24.0 * 0.75; // 24 device units at 96 dpi
        // On A4, about 595 × 842 pt, the body ends near 842 − 42.5 − 18 ≈ 781.4 pt and the footer
        // band reaches down to about 799.4 pt.
        const double body_bottom = layout.page_size.height() - margin - footer;
        const double right = layout.page_size.width() - margin;
        const double bottom = layout.page_size.height() - margin;
        // One point of slack absorbs rounding in pdftotext's boxes.
        const double slack = 1.0;
        QMap<int, QStringList> footers;
        for (const PdfWord &w : layout.words) {
            const QString where = QStringLiteral("\"%1\" on page %2 at %3,%4-%5,%6")
                                      .arg(w.text)
                                      .arg(w.page)
                                      .arg(w.box.left())
                                      .arg(w.box.top())
                                      .arg(w.box.right())
                                      .arg(w.box.bottom());
            // Every word on every page must lie within the left and right margins and between the
            // top and bottom margins.
            QVERIFY2(w.box.left() >= margin - slack && w.box.right() <= right + slack, qPrintable(where));
            const bool within = w.box.top() >= margin - slack && w.box.bottom() <= bottom + slack;
            QVERIFY2(within, qPrintable(where));
            // A word reaching below the body must lie wholly in the footer band, not across its
            // top line; such words are gathered per page.
            if (w.box.bottom() > body_bottom + slack) {
                QVERIFY2(w.box.top() >= body_bottom - slack, qPrintable(where)); // not across the line
                footers[w.page].append(w.text);
            }
        }
        const int pages = document.page_count();
        // The last word lies on the last page, so the PDF has as many pages as page_count says.
        QCOMPARE(layout.words.last().page, pages);
        // Each page's footer band holds exactly "Page p of N" when there are several pages, and
        // nothing when there is one.
        for (int p = 1; p <= pages; ++p)
            QCOMPARE(footers.value(p).join(u' '),
                     pages > 1 ? QStringLiteral("Page %1 of %2").arg(p).arg(pages) : QString());

        // Rendered: the margins and the footer band left of the page number hold no ink.
        const QList<QImage> images = all_pages(pdf, dir.path());
        QCOMPARE(images.size(), pages);
        for (int p = 0; p < pages; ++p) {
            const QImage &image = images[p];
            // Pixels per point; at 50 dpi this is 50/72 ≈ 0.694, so an A4 page is about 413 px
            // wide.
            const double scale = image.width() / layout.page_size.width();
            // Counts pixels darker than grey 235 in a rectangle given in points. Starts are
            // rounded up and ends truncated, so only pixels wholly inside are read, and the loops
            // stop at the image edge.
            const auto ink = [&](double x0, double y0, double x1, double y1) {
                int n = 0;
                for (int y = int(std::ceil(y0 * scale)); y < int(y1 * scale) && y < image.height(); ++y)
                    for (int x = int(std::ceil(x0 * scale)); x < int(x1 * scale) && x < image.width(); ++x)
                        if (qGray(image.pixel(x, y)) < 235)
                            ++n;
                return n;
            };
            const double w = layout.page_size.width();
            const double h = layout.page_size.height();
            const QString page = QStringLiteral("page %1").arg(p + 1);
            // Each band stops 2 pt short of the printable area, so anti-aliasing along content at
            // its edge is not counted as ink.
            QVERIFY2(ink(0, 0, w, margin - 2) == 0, qPrintable(page + ", top margin"));
            QVERIFY2(ink(0, bottom + 2, w, h) == 0, qPrintable(page + ", bottom margin"));
            QVERIFY2(ink(0, 0, margin - 2, h) == 0, qPrintable(page + ", left margin"));
            QVERIFY2(ink(right + 2, 0, w, h) == 0, qPrintable(page + ", right margin"));
            // From 2 pt below the body to the bottom margin, and up to 100 pt left of the right
            // margin where the page number sits, the footer band must be blank.
            QVERIFY2(ink(0, body_bottom + 2, right - 100, bottom) == 0, qPrintable(page + ", footer band"));
        }

        if (long_name.isEmpty())
            return;
        // The table and the legend cut the name; the details give it whole, wrapped.
        QString joined;
        // The words are joined with no separator, since the wrapped name is broken into several
        // words over lines.
        for (const PdfWord &w : layout.words)
            joined += w.text;
        QString whole = long_name;
        // Spaces are taken out of the expected name to match the joined words.
        whole.remove(QLatin1Char(' '));
        QVERIFY(joined.contains(whole));
        // At least two ellipses: one from the table's cut name and one from the legend's.
        QVERIFY(joined.count(QStringLiteral("…")) >= 2);
    }

    // Eight faulty injectors run over a page: every page is numbered and nothing is lost.
    void long_report_is_numbered()
    {
        QTemporaryDir dir;
        TestSet set = four_injectors(200);
        TestSet more = four_injectors(200);
        // The second four get " B" names and three other fault kinds, so the report has eight
        // blocks with differing fault texts.
        for (InjectorEntry &e : more.entries) {
            e.name += QStringLiteral(" B");
            e.pulse.errors = {{QStringLiteral("60V"), 1}, {QStringLiteral("HiZ"), 2}, {QStringLiteral("timing"), 3}};
        }
        set.entries.insert(set.entries.end(), more.entries.begin(), more.entries.end());
        const QString path = dir.filePath(QStringLiteral("long.pdf"));
        ReportDocument document(set, QStringLiteral("en"), QDateTime::currentDateTimeUtc());
        // Letter this time, so page numbering is checked on the other common size too.
        QCOMPARE(document.write_pdf(path, QPageSize(QPageSize::Letter)), std::nullopt);
        QVERIFY(document.page_count() > 1);
        const QString text = pdf_text(path);
        // pdftotext writes one form feed per page, so their count must equal page_count.
        QCOMPARE(text.count(QLatin1Char('\f')), document.page_count());
        for (int p = 1; p <= document.page_count(); ++p)
            QVERIFY(text.contains(QStringLiteral("Page %1 of %2").arg(p).arg(document.page_count())));
        for (const InjectorEntry &e : set.entries)
            QVERIFY2(simplified(text).contains(e.name), qPrintable(e.name));
    }

    void unwritable_pdf_is_reported()
    {
        QTemporaryDir dir;
        const TestSet set = four_injectors(10);
        ReportDocument document(set, QStringLiteral("en"), QDateTime::currentDateTimeUtc());
        // An error comes back because the folder "missing" does not exist, and no file is left
        // behind.
        QVERIFY(document.write_pdf(dir.filePath(QStringLiteral("missing/report.pdf")), QPageSize(QPageSize::A4)));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("missing/report.pdf"))));
    }

    void page_size_follows_the_locale()
    {
        // Letter for the United States, A4 for the other two locales checked.
        QCOMPARE(ReportDocument::default_page_size(QLocale(QLocale::English, QLocale::UnitedStates)).id(),
                 QPageSize::Letter);
        QCOMPARE(ReportDocument::default_page_size(QLocale(QLocale::Estonian, QLocale::Estonia)).id(), QPageSize::A4);
        QCOMPARE(ReportDocument::default_page_size(QLocale(QLocale::Russian, QLocale::Russia)).id(), QPageSize::A4);
    }

    // The report is in the program's language, with the panel's units.
    void report_follows_the_language_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("et") << "et";
        QTest::newRow("ru") << "ru";
    }
    void report_follows_the_language()
    {
        QFETCH(QString, language);
        QTranslator translator;
        // VELORA_BINARY_DIR is a string macro joined with the literal; the built .qm file must
        // exist or the load fails.
        QVERIFY(translator.load(QStringLiteral(VELORA_BINARY_DIR "/translations/velora_%1.qm").arg(language)));
        QCoreApplication::installTranslator(&translator);
        QTemporaryDir dir;
        const TestSet set = four_injectors();
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        ReportDocument document(set, language, QDateTime(QDate(2026, 12, 17), QTime(10, 0), Qt::UTC));
        QCOMPARE(document.write_pdf(path, QPageSize(QPageSize::A4)), std::nullopt);
        // Looked up while the translator is installed, so the title, the fault label and the value
        // are the translated ones.
        const QString title = ReportDocument::tr("Injector test report");
        const QString fault = pulse_error_label(QStringLiteral("short"));
        const QString value = ReportTexts::value_text(set.entries[0], ComparedValue::Resistance, language);
        // The table's words on page 1, each whole: its headings, and the verdict of the injector
        // outside, the longest cell.
        QString table_text = ReportTexts::verdict_text(set, 2);
        for (int c = 0; c < ReportTexts::ColumnCount; ++c)
            table_text += u' ' + ReportTexts::column_title(ReportTexts::Column(c));
        const QStringList table_words = simplified(table_text).split(u' ');
        // Removed before any check, since a failing check returns at once and would leave later
        // slots translated.
        QCoreApplication::removeTranslator(&translator);
        // Proves the translation took effect; otherwise the checks would pass in English.
        QVERIFY(title != QStringLiteral("Injector test report"));
        const QString text = simplified(pdf_text(path));
        for (const QString &expected : {title, fault, value})
            QVERIFY2(text.contains(simplified(expected)), qPrintable(expected + QStringLiteral("\n---\n") + text));
        QStringList first_page_words;
        for (const PdfWord &word : pdf_words(path).words)
            if (word.page == 1)
                first_page_words += simplified(word.text);
        for (const QString &word : table_words)
            QVERIFY2(first_page_words.contains(simplified(word)), qPrintable(word + QStringLiteral(" is broken")));
        // If VELORA_KEEP_REPORTS names a folder, each language's PDF is copied there to look at by
        // hand.
        if (const QByteArray keep = qgetenv("VELORA_KEEP_REPORTS"); !keep.isEmpty())
            QFile::copy(path, QStringLiteral("%1/report_%2.pdf").arg(QString::fromLocal8Bit(keep), language));
    }

    // At the narrowest the window gets (beside the main window's keypad on a laptop), in every
    // language, the name field has room for a name and no button's text is cut.
    void window_rows_fit_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("et") << "et";
        QTest::newRow("ru") << "ru";
    }
    void window_rows_fit()
    {
        QFETCH(QString, language);
        QTranslator translator;
        // English is the untranslated text and needs no translator.
        if (language != QLatin1String("en")) {
            QVERIFY(translator.load(QStringLiteral(VELORA_BINARY_DIR "/translations/velora_%1.qm").arg(language)));
            QCoreApplication::installTranslator(&translator);
        }
        ScriptedPrompts prompts;
        QTemporaryDir dir;
        // An empty source, so the window only shows the set file.
        ReportWindow window({}, dir.filePath(QStringLiteral("test_set.json")));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // What a 1366 pixel wide screen leaves beside the main window's column, without the frame.
        const int laptop_width = std::max(window.minimumSizeHint().width(), 960);
        window.resize(laptop_width, window.height());
        // QTRY waits for the window system to apply the resize before the widths are read.
        QTRY_COMPARE(window.width(), laptop_width);
        const QLineEdit *name = window.ui().edit_entry_name;
        const int name_width = name->width();
        // Room for about 20 average-width characters.
        const bool name_fits = name_width >= name->fontMetrics().averageCharWidth() * 20;
        QStringList cut;
        // A visible button narrower than its size hint would cut its text.
        for (const QPushButton *button : window.findChildren<QPushButton *>())
            if (button->isVisible() && button->width() < button->sizeHint().width())
                cut << button->text();
        // Removed before the checks, for the same reason as in report_follows_the_language.
        QCoreApplication::removeTranslator(&translator);
        QVERIFY2(name_fits, qPrintable(QString::number(name_width)));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u", ")));
    }

    // A four-digit year in every language, on screen and on paper.
    void dates_have_four_digit_years_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        QTest::newRow("English") << "en"
                                 << "17 Dec 2026 10:29";
        QTest::newRow("Estonian") << "et"
                                  << "17.12.2026 10:29";
        QTest::newRow("Russian") << "ru"
                                 << "17.12.2026 10:29";
    }
    void dates_have_four_digit_years()
    {
        QFETCH(QString, language);
        QFETCH(QString, expected);
        // A local time: date_text receives it as UTC and must print it back in local time, so
        // 10:29 is expected in any time zone.
        const QDateTime local(QDate(2026, 12, 17), QTime(10, 29));
        QCOMPARE(ReportTexts::date_text(local.toUTC(), language), expected);
    }

    // An injector's name is written in its trace's hue, never too pale to read on white.
    void names_are_readable_on_white()
    {
        ScriptedPrompts prompts;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("set.json"));
        TestSet set = four_injectors(10);
        // Copies of the first four make eight rows, 0 to 7, one for each palette colour.
        for (int i = 0; i < 4; ++i) // eight entries: every colour of the palette
            set.entries.push_back(set.entries[std::size_t(i)]);
        QCOMPARE(save_test_set(path, set), std::nullopt);
        ReportWindow window({}, path);
        for (int row = 0; row < 8; ++row) {
            const QColor shown = window.ui().table->item(row, ReportTexts::Name)->foreground().color();
            // The table's name colour must reach a contrast of at least 4.5 against white.
            QVERIFY2(TraceOverlayPlot::contrast_to_white(shown) >= 4.5, qPrintable(shown.name()));
            const QColor line = TraceOverlayPlot::entry_colour(std::size_t(row));
            // A grey has no hue (hsvHue gives −1), so hues are compared only for coloured lines,
            // within 2 degrees.
            if (line.saturation() > 0)
                QVERIFY(std::abs(shown.hsvHue() - line.hsvHue()) <= 2);
        }
        // The palette's orange and sky blue are the pale ones, and were darkened.
        QVERIFY(TraceOverlayPlot::contrast_to_white(TraceOverlayPlot::entry_colour(4)) < 4.5);
        QVERIFY(TraceOverlayPlot::text_colour(4) != TraceOverlayPlot::entry_colour(4));
    }

    // ---- the window ----

    // Add, rename, replace and remove; the set is kept after each and read back by a new window.
    void window_keeps_the_set()
    {
        // The test answers the window's questions through button_answers and reads the messages
        // shown from shown.
        ScriptedPrompts prompts;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("test_set.json"));
        const TestSet sample = four_injectors(50);
        std::size_t next = 0;
        // Each call hands out the next sample entry in turn, wrapping after four; the report
        // language is "en".
        const ReportSource source{[&] { return sample.entries[next++ % sample.entries.size()]; },
                                  [] { return QStringLiteral("en"); }};
        {
            ReportWindow window(source, path);
            // Typed key by key so the field's edit handling runs, as when a user types.
            QTest::keyClicks(window.ui().edit_workshop, QStringLiteral("Ülo"));
            // A formula-like customer must be kept exactly as typed.
            QTest::keyClicks(window.ui().edit_customer, QStringLiteral("=cmd"));
            // The first Add takes sample entry 0, which keeps its own name.
            window.ui().btn_add->click();
            QCOMPARE(window.test_set().entries.back().name, QStringLiteral("Injector 1"));
            window.ui().edit_entry_name->setText(QStringLiteral("Left bank 2"));
            // Return in the name field adds the next result under the typed name.
            QTest::keyClick(window.ui().edit_entry_name, Qt::Key_Return);
            window.ui().btn_add->click();
            QCOMPARE(window.test_set().entries.size(), std::size_t(3));
            QCOMPARE(window.test_set().entries[1].name, QStringLiteral("Left bank 2"));
            // With no name typed, the third result keeps its own name.
            QCOMPARE(window.test_set().entries[2].name, QStringLiteral("Injector 3"));

            // Renamed in the table (F2 or the button), replaced after a question, removed after one.
            window.ui().table->item(0, ReportTexts::Name)->setText(QStringLiteral("Cyl 1"));
            window.ui().table->selectRow(1);
            // Answered Yes, row 1 takes the next result (sample 3) but keeps its name, as the
            // checks show.
            prompts.button_answers = {QMessageBox::Yes};
            window.ui().btn_replace->click();
            QCOMPARE(window.test_set().entries[1].name, QStringLiteral("Left bank 2"));
            QVERIFY(window.test_set().entries[1].measurement.resistance == sample.entries[3].measurement.resistance);
            window.ui().table->selectRow(2);
            // No keeps the row and Yes removes it: three entries, then two.
            prompts.button_answers = {QMessageBox::No};
            window.ui().btn_remove->click();
            QCOMPARE(window.test_set().entries.size(), std::size_t(3));
            prompts.button_answers = {QMessageBox::Yes};
            window.ui().btn_remove->click();
            QCOMPARE(window.test_set().entries.size(), std::size_t(2));
            window.close();
        }
        // A new window on the same path reads back the set as it was kept.
        ReportWindow reopened(source, path);
        QVERIFY(!reopened.load_problem());
        QCOMPARE(reopened.test_set().job.workshop, QStringLiteral("Ülo"));
        QCOMPARE(reopened.test_set().job.customer, QStringLiteral("=cmd"));
        QCOMPARE(reopened.test_set().entries.size(), std::size_t(2));
        QCOMPARE(reopened.test_set().entries[0].name, QStringLiteral("Cyl 1"));
        QCOMPARE(reopened.ui().table->rowCount(), 2);
        // One graph per entry, since each entry has one trace.
        QCOMPARE(reopened.ui().plot->graphCount(), 2);

        // Finishing the job asks first; the next job keeps the workshop and forgets the rest,
        // and the finished one stays in the history as it was.
        prompts.button_answers = {QMessageBox::No};
        // Answered No, finishing changes nothing.
        reopened.ui().btn_finish_job->click();
        QCOMPARE(reopened.test_set().entries.size(), std::size_t(2));
        prompts.button_answers = {QMessageBox::Yes};
        reopened.ui().btn_finish_job->click();
        QVERIFY(reopened.test_set().entries.empty());
        QCOMPARE(reopened.test_set().job.workshop, QStringLiteral("Ülo"));
        QVERIFY(reopened.test_set().job.customer.isEmpty());
        // The new job is empty, so there is nothing to finish.
        QVERIFY(!reopened.ui().btn_finish_job->isEnabled());
        JobDatabase::Opening opening;
        // The job database lives beside the set file, at the path database_path_beside gives.
        auto database = JobDatabase::open(ReportWindow::database_path_beside(path), opening);
        QVERIFY(database);
        QString error;
        JobQuery finished;
        // Only finished jobs, so the new, empty current job is left out.
        finished.finished_only = true;
        // The first page of results: offset 0, at most 10 jobs.
        const std::vector<JobSummary> jobs = database->search(finished, 0, 10, error);
        QCOMPARE(jobs.size(), std::size_t(1));
        QCOMPARE(jobs[0].job.customer, QStringLiteral("=cmd"));
        QCOMPARE(jobs[0].entry_count, 2);
        // The workshop is carried into the current job in the database too.
        QCOMPARE(database->load_job(*database->current_job(error), error)->set.job.workshop, QStringLiteral("Ülo"));
    }

    // Return in the name field, then another name and Return, must not file one result twice.
    void adding_the_same_result_again_asks_data()
    {
        QTest::addColumn<bool>("same");     // the second result is the first one again
        QTest::addColumn<bool>("reopened"); // the window is opened again in between
        QTest::addColumn<int>("answer");    // 0 "Add Once More", 1 "Do Not Add"
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("entries");
        // A different result is added without asking. The same result again asks, and the answer
        // decides the count, also after the window is reopened.
        QTest::newRow("another result") << false << false << 1 << false << 2;
        QTest::newRow("same result, Do Not Add") << true << false << 1 << true << 1;
        QTest::newRow("same result, Add Once More") << true << false << 0 << true << 2;
        QTest::newRow("same result after reopening") << true << true << 1 << true << 1;
    }
    void adding_the_same_result_again_asks()
    {
        QFETCH(bool, same);
        QFETCH(bool, reopened);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(int, entries);
        ScriptedPrompts prompts;
        // The one question is answered with the button index in answer.
        prompts.choice_answers = {answer};
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("set.json"));
        const TestSet sample = four_injectors(50);
        int calls = 0;
        const ReportSource source{[&] {
                                      // Added later: the time differs, the result does not.
                                      InjectorEntry e = sample.entries[same ? 0 : std::size_t(calls)];
                                      // calls counts the results handed out; each is a minute
                                      // later than the last, so the duplicate check must look past
                                      // the time.
                                      e.time = e.time.addSecs(60 * calls++);
                                      return e;
                                  },
                                  [] { return QStringLiteral("en"); }};
        // Held by unique_ptr so a new window on the same files can replace it midway.
        auto window = std::make_unique<ReportWindow>(source, path);
        window->ui().edit_entry_name->setText(QStringLiteral("Cyl 1"));
        QTest::keyClick(window->ui().edit_entry_name, Qt::Key_Return);
        if (reopened)
            window = std::make_unique<ReportWindow>(source, path);
        window->ui().edit_entry_name->setText(QStringLiteral("Cyl 2"));
        QTest::keyClick(window->ui().edit_entry_name, Qt::Key_Return);

        QCOMPARE(prompts.shown.size(), asked ? 1 : 0);
        if (asked)
            QVERIFY2(prompts.shown.first().text.contains(QStringLiteral("“Cyl 1”")),
                     qPrintable(prompts.shown.first().text));
        QCOMPARE(int(window->test_set().entries.size()), entries);
        // A fresh window on the file shows the same count, so the outcome was saved.
        QCOMPARE(int(ReportWindow({}, path).test_set().entries.size()), entries); // kept, as read again
        // A name not used is kept for the next result.
        QCOMPARE(window->ui().edit_entry_name->text(), entries == 1 ? QStringLiteral("Cyl 2") : QString());
    }

    // A field typed just before the program closes is kept, though its delayed save had not run.
    void job_typed_before_closing_is_kept()
    {
        ScriptedPrompts prompts;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("set.json"));
        {
            // Created on the heap and deleted right away, so only the window's destruction can
            // save the typed text.
            auto *window = new ReportWindow({}, path);
            QTest::keyClicks(window->ui().edit_customer, QStringLiteral("Audi A4"));
            delete window;
        }
        QCOMPARE(ReportWindow({}, path).test_set().job.customer, QStringLiteral("Audi A4"));
    }

    void window_refuses_an_empty_result()
    {
        ScriptedPrompts prompts;
        QTemporaryDir dir;
        // The source returns a default InjectorEntry, with no measurement and no traces.
        ReportWindow window({[] { return InjectorEntry{}; }, {}}, dir.filePath(QStringLiteral("set.json")));
        // add_current does what the Add button does.
        window.add_current();
        QVERIFY(window.test_set().entries.empty());
        QCOMPARE(prompts.shown.size(), 1);
        QCOMPARE(prompts.shown.first().title, QStringLiteral("No Result"));
        // With no entries there is no report, so saving a PDF is disabled.
        QVERIFY(!window.ui().btn_pdf->isEnabled());
    }

    // A damaged set file is set aside and the technician is told where it went.
    void window_sets_a_damaged_file_aside()
    {
        ScriptedPrompts prompts;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("test_set.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A JSON text cut off inside the entries array, so it cannot be parsed.
        file.write("{\"format\": \"velora-test-set\", \"entries\": [");
        file.close();
        ReportWindow window({[] { return four_injectors(10).entries[0]; }, {}}, path);
        // QTRY because the message may come only after the constructor returns.
        QTRY_COMPARE(prompts.shown.size(), 1);
        QCOMPARE(prompts.shown.first().title, QStringLiteral("Test Set Damaged"));
        // The damaged file is kept beside the set under the name test_set.damaged-*.json, and the
        // message names that file.
        const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("test_set.damaged-*.json")});
        QCOMPARE(aside.size(), 1);
        QVERIFY2(prompts.shown.first().text.contains(aside.first()), qPrintable(prompts.shown.first().text));
        // The next Add writes a new set that reads back with one entry, and no second damaged copy
        // appears.
        window.add_current();
        QCOMPARE(ReportWindow({}, path).test_set().entries.size(), std::size_t(1));
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("test_set.damaged-*.json")}).size(), 1);
    }

    // An entry the database refuses stays in the window, marked, and the technician is told at
    // the Add; the next change writes it.
    void entry_not_saved_stays_and_is_saved_later()
    {
        ScriptedPrompts prompts;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("set.json"));
        const TestSet sample = four_injectors(10);
        std::size_t next = 0;
        // next hands out the samples in turn: the first Add gets Injector 1, the second Injector
        // 2.
        ReportWindow window({[&] { return sample.entries[next++]; }, {}}, path);
        const QString database = ReportWindow::database_path_beside(path);
        // The trigger can only be made after the window has created the database and its entries
        // table; it aborts every insert with the message "disk full".
        QVERIFY(run_sql(database, {QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON entries BEGIN "
                                                  "SELECT RAISE(ABORT, 'disk full'); END")}));
        window.ui().btn_add->click();
        QCOMPARE(prompts.shown.size(), 1);
        QCOMPARE(prompts.shown.first().title, QStringLiteral("Not Saved"));
        QVERIFY2(prompts.shown.first().text.contains(QStringLiteral("disk full")),
                 qPrintable(prompts.shown.first().text));
        // The entry stays in the window, counted as unsaved and marked in its tooltip.
        QCOMPARE(window.test_set().entries.size(), std::size_t(1));
        QCOMPARE(window.unsaved_count(), 1);
        QCOMPARE(window.ui().table->item(0, ReportTexts::Name)->toolTip(), QStringLiteral("Not saved"));
        // Closing would lose it: the window asks, and stays on No.
        window.show();
        // Closing with an unsaved entry asks first; answered No, the window stays and close()
        // returns false.
        prompts.button_answers = {QMessageBox::No};
        QVERIFY(!window.close());
        QCOMPARE(prompts.shown.last().title, QStringLiteral("Not Saved"));

        // With the trigger gone, the next Add writes the held entry and the new one, in that
        // order.
        QVERIFY(run_sql(database, {QStringLiteral("DROP TRIGGER refuse")}));
        window.ui().btn_add->click();
        QCOMPARE(window.unsaved_count(), 0);
        ReportWindow reopened({}, path);
        QCOMPARE(reopened.test_set().entries.size(), std::size_t(2));
        QCOMPARE(reopened.test_set().entries[0].name, QStringLiteral("Injector 1"));
        QCOMPARE(reopened.test_set().entries[1].name, QStringLiteral("Injector 2"));
    }

    // A database of a newer program is left as it is; the window says so, and at each Add.
    void newer_database_is_refused_and_adds_are_not_silent()
    {
        ScriptedPrompts prompts;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("set.json"));
        const QString database = ReportWindow::database_path_beside(path);
        {
            // A first window creates the database at the current schema and is gone when the scope
            // ends.
            ReportWindow first({}, path);
        }
        // Sets the stored schema version to 99, higher than this program writes.
        QVERIFY(run_sql(database, {QStringLiteral("UPDATE meta SET value = '99' WHERE key = 'schema_version'")}));
        ReportWindow window({[] { return four_injectors(10).entries[0]; }, {}}, path);
        QTRY_COMPARE(prompts.shown.size(), 1);
        QCOMPARE(prompts.shown.first().title, QStringLiteral("Job Database"));
        QVERIFY2(prompts.shown.first().text.contains(QStringLiteral("newer version")),
                 qPrintable(prompts.shown.first().text));
        QVERIFY(window.load_problem());
        // The database file is still there and was not set aside as damaged.
        QVERIFY(QFileInfo::exists(database));
        QVERIFY(QDir(dir.path()).entryList({QStringLiteral("*damaged*")}).isEmpty());
        // The entry is still added to the window, and the window says it was not saved.
        window.add_current();
        QCOMPARE(prompts.shown.size(), 2);
        QCOMPARE(prompts.shown.last().title, QStringLiteral("Not Saved"));
        QCOMPARE(window.test_set().entries.size(), std::size_t(1));
        QCOMPARE(window.unsaved_count(), 1);
    }

    // Two windows on the same database (as two running programs): each keeps the other's entries
    // and shows them after its own next change.
    void two_windows_keep_each_others_entries()
    {
        ScriptedPrompts prompts;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("set.json"));
        const TestSet sample = four_injectors(10);
        std::size_t first_next = 0;
        // The first window's source hands out sample 0, then sample 2; the second's always gives
        // sample 1.
        ReportWindow first({[&] { return sample.entries[first_next++ * 2]; }, {}}, path);
        ReportWindow second({[&] { return sample.entries[1]; }, {}}, path);
        first.ui().edit_entry_name->setText(QStringLiteral("From first"));
        first.ui().btn_add->click();
        second.ui().edit_entry_name->setText(QStringLiteral("From second"));
        // The second window's own Add also brings in the first window's entry, so it shows two.
        second.ui().btn_add->click();
        QCOMPARE(second.test_set().entries.size(), std::size_t(2));
        first.ui().btn_add->click();
        // At its next Add the first window shows all three, the second window's entry between its
        // own two.
        QCOMPARE(first.test_set().entries.size(), std::size_t(3));
        QCOMPARE(first.test_set().entries[1].name, QStringLiteral("From second"));
        // No message at all: a second window on the database is not treated as a conflict.
        QVERIFY(prompts.shown.isEmpty());
    }

    // A name stops at the same length in the table (F2) as in the name field, and a longer one
    // from the file is cut with an ellipsis in the table and the legend.
    void name_limit_holds_in_the_table()
    {
        ScriptedPrompts prompts;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("set.json"));
        TestSet set = four_injectors(10);
        // 347 characters, longer than the limit for a typed name.
        const QString from_file = QString(347, QLatin1Char('n'));
        set.entries[3].name = from_file;
        // save_test_set writes the name whole, and the window must not shorten what the file
        // holds.
        QCOMPARE(save_test_set(path, set), std::nullopt);
        ReportWindow window({}, path);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.ui().edit_entry_name->maxLength(), ReportTexts::kMaxNameLength);

        window.ui().table->selectRow(0);
        // Rename opens the table's editor on the selected row; the test finds it as a QLineEdit
        // child of the table.
        window.ui().btn_rename->click();
        auto *editor = window.ui().table->findChild<QLineEdit *>();
        QVERIFY(editor);
        // Waits until the editor has focus, so the typed keys reach it.
        QTRY_VERIFY(editor->hasFocus());
        QCOMPARE(editor->maxLength(), ReportTexts::kMaxNameLength);
        editor->selectAll();
        // Typing past the limit stops at kMaxNameLength characters.
        QTest::keyClicks(editor, QString(347, QLatin1Char('x')));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(window.test_set().entries[0].name, QString(ReportTexts::kMaxNameLength, QLatin1Char('x')));

        // Kept whole in the set; cut in the table and the legend, whole in the tooltip.
        QTRY_COMPARE(window.ui().table->item(3, ReportTexts::Name)->toolTip(), from_file);
        QCOMPARE(window.test_set().entries[3].name, from_file);
        // The name column stays under half the table's width despite the long name.
        QVERIFY(window.ui().table->columnWidth(ReportTexts::Name) < window.ui().table->width() / 2);
        // short_name keeps kShortNameLength − 1 characters and adds an ellipsis (U+2026),
        // kShortNameLength in all.
        QCOMPARE(ReportTexts::short_name(from_file),
                 QString(ReportTexts::kShortNameLength - 1, QLatin1Char('n')) + QChar(0x2026));
        bool legend_cut = false;
        // One graph per entry; one of them must carry the cut name as its legend text.
        for (int i = 0; i < window.ui().plot->graphCount(); ++i)
            legend_cut |= window.ui().plot->graph(i)->name() == ReportTexts::short_name(from_file);
        QVERIFY(legend_cut);
    }

    // The outlier is highlighted; a wider tolerance takes the mark away.
    void table_marks_values_outside_the_tolerance()
    {
        ScriptedPrompts prompts;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("set.json"));
        QCOMPARE(save_test_set(path, four_injectors(10)), std::nullopt);
        ReportWindow window({}, path);
        // A cell counts as marked when its background has any brush.
        const auto marked = [&](int row, int column) {
            return window.ui().table->item(row, column)->background().style() != Qt::NoBrush;
        };
        QVERIFY(marked(2, ReportTexts::Resistance));
        QVERIFY(marked(2, ReportTexts::OpeningCurrent));
        QVERIFY(marked(2, ReportTexts::OpeningTime));
        QVERIFY(!marked(0, ReportTexts::Resistance));
        QVERIFY(!marked(2, ReportTexts::Name));
        const auto cell = [&](int row, int column) { return simplified(window.ui().table->item(row, column)->text()); };
        // Recognisable without colour: a mark, bold, and the verdict in words.
        const auto bold = [&](int row, int column) { return window.ui().table->item(row, column)->font().bold(); };
        // Worked: 1880 mΩ shows as 1.88 Ω, 24.8 % over the 1506 mΩ median. 1510 mΩ is +0.3 %, and
        // 700 mA against 817.5 mA is −14.4 %.
        QCOMPARE(cell(2, ReportTexts::Resistance), QStringLiteral("⚠ 1.88 Ω (+24.8 %)"));
        QCOMPARE(cell(0, ReportTexts::Resistance), QStringLiteral("1.51 Ω (+0.3 %)"));
        QCOMPARE(cell(2, ReportTexts::OpeningCurrent), QStringLiteral("⚠ 700.0 mA (−14.4 %)"));
        QVERIFY(bold(2, ReportTexts::Resistance) && !bold(0, ReportTexts::Resistance));
        QCOMPARE(
            cell(2, ReportTexts::Verdict),
            QStringLiteral("outside tolerance: resistance +24.8 %, opening current −14.4 %, opening time +26.5 %"));
        QVERIFY(bold(2, ReportTexts::Verdict) && !bold(0, ReportTexts::Verdict));
        QCOMPARE(cell(0, ReportTexts::Verdict), QStringLiteral("within tolerance"));
        QCOMPARE(window.ui().table->horizontalHeaderItem(ReportTexts::Faults)->text(),
                 QStringLiteral("Pulse test faults"));
        // At 25 % only the opening time, 26.5 % over, stays outside.
        window.ui().spin_tolerance->setValue(25.0);
        QVERIFY(!marked(2, ReportTexts::Resistance));
        QVERIFY(marked(2, ReportTexts::OpeningTime)); // 26.5 % over, still outside 25
        QCOMPARE(cell(2, ReportTexts::Resistance), QStringLiteral("1.88 Ω (+24.8 %)"));
        QCOMPARE(cell(2, ReportTexts::Verdict), QStringLiteral("outside tolerance: opening time +26.5 %"));
        // Back at 10 %, the 24.8 % resistance deviation is marked again.
        window.ui().spin_tolerance->setValue(10.0);
        QVERIFY(marked(2, ReportTexts::Resistance));
    }

    // Values no instrument measures read "out of range" in the table and the PDF; a tolerance
    // from the file is used as the box shows it.
    void absurd_numbers_are_shown_as_such_data()
    {
        QTest::addColumn<QString>("resistance"); // the third injector's, as JSON
        QTest::addColumn<QString>("shown");      // its cell, as the table shows it
        // A deviation out of range is outside any tolerance, so the value carries the mark.
        QTest::newRow("1e308") << "1e308"
                               << "⚠ out of range (out of range)";
        QTest::newRow("-1e308") << "-1e308"
                                << "⚠ out of range (out of range)";
        // A string that is not a number gives no value, shown as "-".
        QTest::newRow("NaN as text") << "\"NaN\""
                                     << "-";
        // A number written as a string is read as the number.
        QTest::newRow("1e308 as text") << "\"1e308\""
                                       << "⚠ out of range (out of range)";
    }
    void absurd_numbers_are_shown_as_such()
    {
        QFETCH(QString, resistance);
        QFETCH(QString, shown);
        ScriptedPrompts prompts;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("set.json"));
        TestSet set = four_injectors(10);
        // DeviceMessage::parse reads the row's JSON text, so a number or a string can be set as
        // the value.
        set.entries[2].measurement.resistance = DeviceMessage::parse(resistance.toStdString());
        // 3.0 % in the file, 1e308 when it was written by hand.
        set.tolerance_percent = 3.0;
        QCOMPARE(save_test_set(path, set), std::nullopt);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray json = file.readAll();
        file.close();
        // The replace below needs this exact written form, so its presence is checked first.
        QVERIFY(json.contains("\"tolerance_percent\": 3.0"));
        json.replace("\"tolerance_percent\": 3.0", "\"tolerance_percent\": 1e308");
        // The whole file is rewritten; a short write fails the test.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(json) == json.size());
        file.close();

        ReportWindow window({}, path);
        QVERIFY(!window.load_problem());
        // The file's 1e308 shows as 100 in the box, and the set takes that same value.
        QCOMPARE(window.ui().spin_tolerance->value(), 100.0);
        QCOMPARE(window.test_set().tolerance_percent, 100.0);
        QCOMPARE(simplified(window.ui().table->item(2, ReportTexts::Resistance)->text()), shown);
        // The opening time of the third injector is 26.5 % over: inside 100 %, so not marked.
        QCOMPARE(window.ui().table->item(2, ReportTexts::OpeningTime)->background().style(), Qt::NoBrush);

        const QString pdf = dir.filePath(QStringLiteral("absurd.pdf"));
        ReportDocument document(window.test_set(), QStringLiteral("en"), QDateTime::currentDateTimeUtc());
        QCOMPARE(document.write_pdf(pdf, QPageSize(QPageSize::A4)), std::nullopt);
        const QString text = simplified(pdf_text(pdf));
        QVERIFY(!text.isEmpty());
        // No run of twelve digits, as 1e308 written out in full would give, and no "inf" anywhere
        // in the PDF.
        QVERIFY(!text.contains(QRegularExpression(QStringLiteral("[0-9]{12}"))));
        QVERIFY(!text.contains(QRegularExpression(QStringLiteral("\\binf\\b"))));
        // A "-" row has no value, so it owes no "out of range" text.
        if (shown != QLatin1String("-"))
            QVERIFY(text.contains(QStringLiteral("out of range")));
    }

    // Direction controls in the instrument's texts, a note and a name act on that text alone:
    // the program's own words around it read in order in the PDF.
    void outside_text_keeps_the_words_around_it_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("right-to-left override") << QStringLiteral("\u202E");
        QTest::newRow("left-to-right isolate") << QStringLiteral("\u2066");
        QTest::newRow("right-to-left isolate") << QStringLiteral("\u2067");
        QTest::newRow("first-strong isolate") << QStringLiteral("\u2068");
        // An isolate end with nothing open, followed by an override.
        QTest::newRow("stray isolate end") << QStringLiteral("\u2069\u202E");
    }
    void outside_text_keeps_the_words_around_it()
    {
        QFETCH(QString, control);
        QTemporaryDir dir;
        TestSet set = four_injectors(50);
        // The control leads each outside text: the note, the third name, one fault key, and every
        // entry's serial number and firmware. The hardware line "line2" has no control, so it must
        // read as written.
        set.job.note = control + QStringLiteral("evil note");
        set.entries[2].name = control + QStringLiteral("nameA");
        set.entries[2].pulse.errors = {{control + QStringLiteral("keyB"), 3}};
        for (InjectorEntry &e : set.entries)
            e.instrument = {control + QStringLiteral("serialC"), control + QStringLiteral("line1"),
                            QStringLiteral("line2")};
        const QString pdf = dir.filePath(QStringLiteral("bidi.pdf"));
        ReportDocument document(set, QStringLiteral("en"), QDateTime::currentDateTimeUtc());
        QCOMPARE(document.write_pdf(pdf, QPageSize(QPageSize::A4)), std::nullopt);
        const QString text = simplified(pdf_text(pdf));
        QVERIFY(!text.isEmpty());
        // The program's own labels survive whole around the controlled texts.
        for (const char *words : {"Serial number", "firmware", "hardware line2", "Instrument:", "Pulse test faults"})
            QVERIFY2(text.contains(QLatin1String(words)), words);
        // An override still turns its own text ("Claires"), and only that.
        QVERIFY2(QRegularExpression(QStringLiteral("Serial number [^,]+, firmware [^,]+, hardware line2"))
                     .match(text)
                     .hasMatch(),
                 qPrintable(text));
        // The fault key may read forwards or turned, but it must be followed by its count "(3)".
        QVERIFY2(QRegularExpression(QStringLiteral("(keyB|Byek) \\(3\\)")).match(text).hasMatch(), qPrintable(text));
        // The program's own words never appear spelled backwards.
        QVERIFY(!text.contains(QStringLiteral("erawdrah")));
        QVERIFY(!text.contains(QStringLiteral("rebmun laireS")));
    }

    // Print hands the same pages to the printer the dialog set up.
    void print_draws_the_same_pages()
    {
        ScriptedPrompts prompts;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("set.json"));
        QCOMPARE(save_test_set(path, four_injectors(100)), std::nullopt);
        ReportWindow window({}, path);
        const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
        int asked = 0;
        // Replaces the print dialog: it counts the calls, sends the printer to a PDF file, and
        // accepts only on the second call.
        window.set_print_dialog([&](QPrinter *printer, QWidget *) {
            ++asked;
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(printed);
            return asked == 2; // the first dialog is cancelled
        });
        window.ui().btn_print->click();
        // Cancelled, so nothing is printed.
        QVERIFY(!QFile::exists(printed));
        window.ui().btn_print->click();
        const QString text = simplified(pdf_text(printed));
        QVERIFY(text.contains(QStringLiteral("Injector test report")));
        QVERIFY(text.contains(QStringLiteral("Форсунка 2")));
        // The printed first page carries the first entry's trace colour, so the graph reaches the
        // printer too.
        QVERIFY(pixels_near(first_page(printed, dir.path()), TraceOverlayPlot::entry_colour(0)) > 300);
    }

    void save_pdf_and_table_csv_from_the_window()
    {
        ScriptedPrompts prompts;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("set.json"));
        TestSet set = four_injectors(10);
        // A formula-like name.
        set.entries[0].name = QStringLiteral("=SUM(A1)");
        QCOMPARE(save_test_set(path, set), std::nullopt);
        ReportWindow window({}, path);
        // Paths are given without extensions; the window adds ".pdf" and ".csv".
        prompts.path_answers = {dir.filePath(QStringLiteral("out")), dir.filePath(QStringLiteral("table"))};
        window.ui().btn_pdf->click();
        // The PDF shows the name exactly as it is.
        QVERIFY(simplified(pdf_text(dir.filePath(QStringLiteral("out.pdf")))).contains(QStringLiteral("=SUM(A1)")));
        QCOMPARE(prompts.shown.last().title, QStringLiteral("Report Saved"));
        window.ui().btn_csv->click();
        QFile csv(dir.filePath(QStringLiteral("table.csv")));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QByteArray bytes = csv.readAll();
        // The file starts with the UTF-8 byte order mark.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        // Lines end in CRLF, so the split leaves an empty string after the last one.
        const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 6); // header, four rows, the last line end
        QVERIFY2(lines[0].startsWith(QStringLiteral("Injector,Type,Resistance (mΩ),Resistance deviation (%),")),
                 qPrintable(lines[0]));
        // In the CSV the name gets a leading apostrophe, so a spreadsheet reads it as text;
        // resistance is written in whole mΩ.
        QVERIFY2(lines[1].startsWith(QStringLiteral("'=SUM(A1),Coil,1510,")), qPrintable(lines[1]));
        // The third row: values in mΩ, mA and μs, deviations to two places (24.83, −14.37, 26.52),
        // then "yes".
        QVERIFY2(lines[3].startsWith(QStringLiteral("Injector 3,Coil,1880,24.83,700,-14.37,520,26.52,yes,")),
                 qPrintable(lines[3]));
    }

    // ---- the job history ----

    // Jobs are listed newest first, a page at a time, and searched; a finished job is shown
    // read-only and saved as PDF and CSV again.
    void history_lists_searches_and_reprints()
    {
        ScriptedPrompts prompts;
        QTemporaryDir dir;
        // Only the database is used here, at the path a window would use for that set file.
        const QString path = ReportWindow::database_path_beside(dir.filePath(QStringLiteral("set.json")));
        {
            JobDatabase::Opening opening;
            auto db = JobDatabase::open(path, opening);
            QString error;
            // Every job, the first too, is made at the test's time.
            const double start =
                double(QDateTime(QDate(2026, 11, 1), QTime(8, 0), Qt::UTC).toMSecsSinceEpoch()) / 1000.0;
            // set_for_tests makes the lambda the time source, in seconds since the epoch, so the
            // first current job opened below gets this time.
            clock_source::set_for_tests({[start] { return start; }, {}, {}});
            qint64 job = *db->current_job(error);
            const TestSet sample = four_injectors(10);
            // kPageSize + 5 finished jobs, each an hour later. Six of them (n = 3, 13, …, 53) get
            // the four sample entries and a customer text with "Golf" and n; the rest are "Car n"
            // with no entries.
            for (int n = 0; n < HistoryWindow::kPageSize + 5; ++n) {
                const double seconds = double(QDateTime(QDate(2026, 11, 1), QTime(8, 0), Qt::UTC)
                                                  .addSecs(qint64(n) * 3600)
                                                  .toMSecsSinceEpoch()) /
                                       1000.0;
                clock_source::set_for_tests({[seconds] { return seconds; }, {}, {}});
                const bool golf = n % 10 == 3;
                if (golf)
                    for (const InjectorEntry &e : sample.entries)
                        QCOMPARE(db->add_entry(job, e), std::nullopt);
                // Every job is filed with a tolerance of 10.0.
                QCOMPARE(
                    db->update_job(job,
                                   JobInfo{QStringLiteral("Ülo"),
                                           golf ? QStringLiteral("VW Golf %1").arg(n) : QStringLiteral("Car %1").arg(n),
                                           QString()},
                                   10.0),
                    std::nullopt);
                qint64 next = 0;
                // finish_job returns in next the id of the new current job.
                QCOMPARE(db->finish_job(job, next), std::nullopt);
                job = next;
            }
            // Back to the real clock for later slots.
            clock_source::reset_for_tests();
        }
        HistoryWindow window(path, [] { return QStringLiteral("en"); });
        QVERIFY(!window.open_problem());
        // 55 finished jobs plus the current one make 56, shown 50 to a page.
        QCOMPARE(window.match_count(), HistoryWindow::kPageSize + 6); // and the current job
        QCOMPARE(int(window.shown_jobs().size()), HistoryWindow::kPageSize);
        QCOMPARE(window.ui().lbl_page->text(), QStringLiteral("Jobs 1 to 50 of 56"));
        QVERIFY(!window.ui().btn_previous->isEnabled());
        // The second page holds jobs 51 to 56, the oldest, "Car 0", last.
        window.ui().btn_next->click();
        QCOMPARE(window.ui().lbl_page->text(), QStringLiteral("Jobs 51 to 56 of 56"));
        QVERIFY(!window.ui().btn_next->isEnabled());
        QCOMPARE(window.shown_jobs().back().job.customer, QStringLiteral("Car 0"));

        // Typed search; QTRY because the filtered count may arrive later.
        QTest::keyClicks(window.ui().edit_customer, QStringLiteral("golf"));
        // Six jobs match. The view returns to page 0 with the newest match, n = 53, first.
        QTRY_COMPARE(window.match_count(), 6);
        QCOMPARE(window.page(), 0);
        QCOMPARE(window.shown_jobs().front().job.customer, QStringLiteral("VW Golf 53"));
        // Every matching job includes the faulty third injector, so all six stay; filter index 3
        // matches none.
        window.ui().combo_verdict->setCurrentIndex(2); // outside the tolerance: the third injector
        QCOMPARE(window.match_count(), 6);
        window.ui().combo_verdict->setCurrentIndex(3);
        QCOMPARE(window.match_count(), 0);
        window.ui().combo_verdict->setCurrentIndex(0);

        // Row 1 is the second newest match, n = 43, with its four entries.
        window.ui().jobs->selectRow(1);
        QVERIFY(window.selected_job());
        QCOMPARE(window.selected_job()->set.job.customer, QStringLiteral("VW Golf 43"));
        QCOMPARE(window.ui().entries->rowCount(), 4);
        QVERIFY(window.ui().entries->editTriggers() == QAbstractItemView::NoEditTriggers);
        // The same base name twice; the window adds ".pdf" and ".csv".
        prompts.path_answers = {dir.filePath(QStringLiteral("again")), dir.filePath(QStringLiteral("again"))};
        window.ui().btn_pdf->click();
        const QString text = simplified(pdf_text(dir.filePath(QStringLiteral("again.pdf"))));
        QVERIFY2(text.contains(QStringLiteral("VW Golf 43")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Форсунка 2")));
        window.ui().btn_csv->click();
        // Over 100 bytes, enough for a header and four rows.
        QVERIFY(QFile(dir.filePath(QStringLiteral("again.csv"))).size() > 100);
    }

    // Two jobs linked as before and after cleaning compare per injector, print as a report, and
    // an injector's values are followed across the jobs.
    void before_and_after_compare_and_trend()
    {
        ScriptedPrompts prompts;
        QTemporaryDir dir;
        const QString path = ReportWindow::database_path_beside(dir.filePath(QStringLiteral("set.json")));
        {
            JobDatabase::Opening opening;
            auto db = JobDatabase::open(path, opening);
            QString error;
            const double start =
                double(QDateTime(QDate(2026, 12, 10), QTime(8, 0), Qt::UTC).toMSecsSinceEpoch()) / 1000.0;
            clock_source::set_for_tests({[start] { return start; }, {}, {}});
            qint64 job = *db->current_job(error);
            // Round 0 files the before job and round 1 the after job a day later, with opening
            // times at 95 % of round 0's.
            for (int round = 0; round < 2; ++round) {
                const double seconds =
                    double(QDateTime(QDate(2026, 12, 10 + round), QTime(9, 0), Qt::UTC).toMSecsSinceEpoch()) / 1000.0;
                clock_source::set_for_tests({[seconds] { return seconds; }, {}, {}});
                TestSet set = four_injectors(10);
                for (std::size_t i = 0; i < set.entries.size(); ++i) {
                    // After cleaning the opening times are 5 % shorter.
                    if (round == 1)
                        set.entries[i].measurement.opening_time =
                            set.entries[i].measurement.opening_time.get<double>() * 0.95;
                    // Entry times are a minute apart within each round.
                    set.entries[i].time = QDateTime(QDate(2026, 12, 10 + round), QTime(9, int(i)), Qt::UTC);
                    QCOMPARE(db->add_entry(job, set.entries[i]), std::nullopt);
                }
                QCOMPARE(db->update_job(job, set.job, 10.0), std::nullopt);
                qint64 next = 0;
                QCOMPARE(db->finish_job(job, next), std::nullopt);
                job = next;
            }
            clock_source::reset_for_tests();
        }
        HistoryWindow window(path, [] { return QStringLiteral("en"); });
        // Three jobs: the two finished ones and the empty current one, newest first.
        QCOMPARE(window.match_count(), 3);
        // Rows: the current job, after (11th), before (10th).
        QVERIFY(!window.ui().btn_link->isEnabled());
        // Selects the after job, then adds the before job to the selection; with no selection,
        // Link was disabled.
        window.ui().jobs->selectRow(1);
        window.ui().jobs->selectionModel()->select(window.ui().jobs->model()->index(2, 0),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QVERIFY(window.ui().btn_link->isEnabled());
        // Linking asks first; with Yes the newer job becomes after cleaning and the older one
        // before cleaning.
        prompts.button_answers = {QMessageBox::Yes};
        window.ui().btn_link->click();
        QCOMPARE(window.shown_jobs()[1].stage, JobStage::AfterCleaning);
        QCOMPARE(window.shown_jobs()[2].stage, JobStage::BeforeCleaning);
        QCOMPARE(window.shown_jobs()[1].follows_job, window.shown_jobs()[2].id);
        // Column 6 of the jobs table shows the stage in words.
        QCOMPARE(window.ui().jobs->item(1, 6)->text(), QStringLiteral("After cleaning"));

        // The after job alone compares with the job it follows.
        window.ui().jobs->selectRow(1);
        // With only the after job selected, Compare is enabled, since the job it follows is known.
        QVERIFY(window.ui().btn_compare->isEnabled());
        window.ui().btn_compare->click();
        // The comparison opens as a child of the history window.
        auto *comparison = window.findChild<ComparisonWindow *>();
        QVERIFY(comparison);
        QCOMPARE(comparison->rows().size(), std::size_t(4));
        QCOMPARE(comparison->ui().table->rowCount(), 4);
        // Injector, then resistance before, after, change; current; opening time before, after, change.
        QCOMPARE(simplified(comparison->cell_text(0, 3)), QStringLiteral("0.0 %"));
        // Worked: 410 μs before and 389.5 μs after is −5.0 %, while resistance is unchanged at 0.0
        // %.
        QCOMPARE(simplified(comparison->cell_text(0, 9)), QStringLiteral("−5.0 %"));
        // The third injector's opening time before cleaning, 520 μs.
        QCOMPARE(simplified(comparison->cell_text(2, 7)), QStringLiteral("520.0 μs"));
        prompts.path_answers = {dir.filePath(QStringLiteral("comparison"))};
        comparison->ui().btn_pdf->click();
        const QString text = simplified(pdf_text(dir.filePath(QStringLiteral("comparison.pdf"))));
        for (const QString &expected :
             {QStringLiteral("before and after cleaning"), QStringLiteral("VW Golf 123 ABC"),
              QStringLiteral("Форсунка 2"), QStringLiteral("−5.0 %"), QStringLiteral("Autoremont Ülo & Pojad")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral("\n---\n") + text));
        // As in report_follows_the_language, an optional copy for looking at by hand.
        if (const QByteArray keep = qgetenv("VELORA_KEEP_REPORTS"); !keep.isEmpty())
            QFile::copy(dir.filePath(QStringLiteral("comparison.pdf")),
                        QString::fromLocal8Bit(keep) + QStringLiteral("/comparison.pdf"));

        // The trend of the second injector: one point per job, oldest first.
        QVERIFY(!window.ui().btn_trend->isEnabled());
        // Row 1 of the entries table is the second injector of the selected job.
        window.ui().entries->selectRow(1);
        QVERIFY(window.ui().btn_trend->isEnabled());
        window.ui().btn_trend->click();
        auto *trend = window.findChild<TrendWindow *>();
        QVERIFY(trend);
        // Index 2 shows the opening time, one point per job, oldest first: 405.5, then 405.5 ×
        // 0.95 = 385.225.
        trend->ui().combo_value->setCurrentIndex(2);
        QCOMPARE(trend->shown_points().size(), std::size_t(2));
        QCOMPARE(*trend->shown_points()[0].value, 405.5);
        QCOMPARE(*trend->shown_points()[1].value, 405.5 * 0.95);
        QCOMPARE(trend->ui().points->rowCount(), 2);
        QCOMPARE(trend->ui().plot->graph(0)->dataCount(), 2);
    }

    // The new windows open within a 1366 x 768 screen (with room for a taskbar) in the language
    // whose words run longest.
    void history_windows_fit_a_laptop_screen()
    {
        ScriptedPrompts prompts;
        QTranslator russian;
        QVERIFY(russian.load(QStringLiteral(VELORA_BINARY_DIR "/translations/velora_ru")));
        // Installed before the windows are built, so their layouts use the Russian texts.
        QApplication::installTranslator(&russian);
        QTemporaryDir dir;
        const QString set_path = dir.filePath(QStringLiteral("set.json"));
        const QString path = ReportWindow::database_path_beside(set_path);
        ReportWindow report({}, set_path);
        HistoryWindow history(path, [] { return QStringLiteral("ru"); });
        JobDatabase::Opening opening;
        auto db = JobDatabase::open(path, opening);
        // Trend and comparison windows over an empty database and empty jobs, so only their texts
        // set their size.
        TrendWindow trend(*db, QStringLiteral("Audi"), QStringLiteral("Cyl 1"), QStringLiteral("ru"));
        ComparisonWindow comparison(StoredJob{}, StoredJob{}, QStringLiteral("ru"));
        for (QWidget *w : std::initializer_list<QWidget *>{&report, &history, &trend, &comparison}) {
            const QSize hint = w->minimumSizeHint();
            // 728 leaves 40 px of the 768 px screen for a taskbar.
            QVERIFY2(
                hint.width() <= 1366 && hint.height() <= 728,
                qPrintable(w->objectName() + QStringLiteral(" needs %1 x %2").arg(hint.width()).arg(hint.height())));
            // The size each window opens at must fit as well, not only its minimum.
            QVERIFY2(w->width() <= 1366 && w->height() <= 728, qPrintable(w->objectName()));
        }
        QApplication::removeTranslator(&russian);
    }

    // ---- the main window's side ----

    // The current result is what the panel, the status badges, the graph and the session show.
    void main_window_gives_the_current_result()
    {
        QTemporaryDir dir;
        ConfigManager config(dir.filePath(QStringLiteral("config.json")));
        mark_update_checks_done(config);
        QTranslator translator;
        ScriptedPrompts prompts;
        // FakeDeviceWorker gives the window a device worker with no hardware behind it.
        MainWindow window(&translator, &config, new FakeDeviceWorker);
        window.set_test_set_path(dir.filePath(QStringLiteral("set.json")));
        // Sets the session up as linked on the named port to an instrument with serial "VL2-7",
        // which the result then carries.
        session_play::connect_link(window.session(), QStringLiteral("ttyACM0"), QStringLiteral("VL2-7"));
        // A measurement, a current capture and a pulse status are delivered as messages from the
        // instrument would be.
        window.session()->deliver(DeviceMessage::parse(
            R"({"injector": {"type": "coil", "resistance": 1500, "opening current": 800, "opening time": 400}})"));
        window.session()->deliver(
            DeviceMessage::parse(R"({"capture": {"type": "adc_current", "data": "0a00ff7ff", "frequency": 1000}})"));
        window.session()->deliver(DeviceMessage{
            {"pulse",
             {{"status", DeviceMessage::parse(R"({"state":"failed","success":3,"failed":1,"error":{"OCP":1}})")}}}});
        // current_result gathers the latest of each into one entry.
        const InjectorEntry entry = window.current_result();
        QVERIFY(entry.measurement.resistance == DeviceMessage(1500));
        QCOMPARE(entry.pulse.error_count(QStringLiteral("OCP")), 1);
        QCOMPARE(entry.instrument.serial_number, QStringLiteral("VL2-7"));
        QCOMPARE(entry.traces.size(), std::size_t(1));
        QCOMPARE(entry.traces[0].kind, QStringLiteral("current"));
        // The trace holds exactly the values the graph shows.
        QCOMPARE(entry.traces[0].ys, window.ui().plot_widget->series_y(QStringLiteral("current")));

        window.ui().btn_report->click();
        QVERIFY(window.report_window());
        window.report_window()->ui().btn_add->click();
        QCOMPARE(window.report_window()->test_set().entries.size(), std::size_t(1));
        // A single entry is its own median, so the deviation is 0.0 %; 1500 mΩ shows as 1.50 Ω.
        QCOMPARE(simplified(window.report_window()->ui().table->item(0, ReportTexts::Resistance)->text()),
                 QStringLiteral("1.50 Ω (0.0 %)"));

        // Save Raw Data offers CSV of what the graph shows.
        const QString csv_path = dir.filePath(QStringLiteral("raw"));
        // A path without extension and the CSV filter chosen; the window adds ".csv".
        prompts.path_answers = {csv_path};
        prompts.selected_filters = {QStringLiteral("CSV Files (*.csv)")};
        window.save_raw_data();
        QFile csv(csv_path + QStringLiteral(".csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QByteArray bytes = csv.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QString text = QString::fromUtf8(bytes.mid(3));
        const QString header =
            QStringLiteral("Time (s),%1 (A)\r\n").arg(window.ui().plot_widget->series_title(QStringLiteral("current")));
        QVERIFY2(text.startsWith(header), qPrintable(text));
        // One line per sample plus the header, each ending in CRLF.
        QCOMPARE(text.count(QStringLiteral("\r\n")), int(entry.traces[0].xs.size()) + 1);
    }
};

// QTEST_MAIN creates the application and runs the slots in order; the moc include builds the
// meta-object code that Q_OBJECT needs in a .cpp file.
QTEST_MAIN(TestReport)
#include "test_report.moc"
