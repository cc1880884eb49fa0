/*
 * Checks the export of tooltip preview pages: HTML files whose table has one row per pulse error
 * key and three columns (Estonian, English, Russian), written in a normal, an Expert and a Service
 * variant. Each test points the application's base folder at a temporary directory with
 * set_app_base_dir_for_tests, sometimes compiles translation sources into its translations folder
 * with lrelease, and calls the page writers. It then reads the written HTML back and splits it
 * into cells with regular expressions. The last test runs the standalone preview program as a
 * child process and checks its output lines and exit status.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "core/app_paths.h"
#include "core/pulse_status_model.h"
#include "core/tooltip_preview_pages.h"

namespace {

// Expected file name stem and default heading; the Expert and Service pages add " Expert" or "
// Service" to it.
const QString BASE = QStringLiteral("Velora II 1.0.x Error Tooltips v0.1");

QString read_all(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty string, so a failed write shows up as failing
    // content checks rather than an error here.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The cells of each table row, in order.
QList<QStringList> table_rows(const QString &page)
{
    QList<QStringList> rows;
    // The lazy `.*?` keeps each match to one row, and the capture must begin with `<td>`, so the
    // header row made of `<th>` cells is never counted.
    static const QRegularExpression row_pattern(QStringLiteral("<tr>(<td>.*?)</tr>"));
    // Must match the writer's wrapper markup character for character: if the inline styles change,
    // every row comes back with zero cells and the size checks fail.
    static const QRegularExpression cell_pattern(QStringLiteral(
        "<td><div style='min-width:240px;'><div style='border:1px solid #999; padding:8px; border-radius:4px; "
        "background-color:#f8f8f8;'>(.*?)</div></div></td>"));
    for (const auto &row : row_pattern.globalMatch(page)) {
        QStringList cells;
        for (const auto &cell : cell_pattern.globalMatch(row.captured(1)))
            cells.append(cell.captured(1));
        // A row is added even when no cell matched, so a markup mismatch shows up as a wrong cell
        // count instead of a silently shorter table.
        rows.append(cells);
    }
    return rows;
}

QString lrelease()
{
    // Qt's own binaries folder is searched first, so the lrelease that belongs to the Qt in use
    // wins over another on PATH. If neither search finds it, the empty program name makes
    // QProcess::execute fail.
    const QString found =
        QStandardPaths::findExecutable(QStringLiteral("lrelease"), {QLibraryInfo::path(QLibraryInfo::BinariesPath)});
    return found.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("lrelease")) : found;
}

// Builds velora_<code>.qm from this area's translation source into `folder`.
bool build_translation(const QString &code, const QString &folder)
{
    // The output is named differently from the source because the page writer looks for
    // velora_<code>.qm in the translations folder; the broken-file test relies on that name.
    const QString source = QStringLiteral(VELORA_SOURCE_DIR "/translations/pstatus_%1.ts").arg(code);
    // QProcess::execute returns the exit code, or a negative value when the program cannot start
    // or crashes, so only a clean lrelease run counts as success.
    return QProcess::execute(lrelease(), {source, QStringLiteral("-qm"),
                                          QDir(folder).filePath(QStringLiteral("velora_%1.qm").arg(code))}) == 0;
}

} // namespace

class TestTooltipPreview : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs after every test function and resets the base folder with an empty path, so no test
    // sees a temporary folder that another test has already deleted.
    void cleanup() { set_app_base_dir_for_tests(QString()); }

    // With no translations available, every column falls back to the English source text, and the
    // nested output folder does not exist yet, so the writer has to create it.
    void writes_three_pages_in_english_without_translations()
    {
        QTemporaryDir base;
        set_app_base_dir_for_tests(base.path()); // no translations folder at all
        const QStringList paths = write_all_tooltip_translation_previews(base.filePath(QStringLiteral("out/nested")));
        const QStringList names{BASE + QStringLiteral(".html"), BASE + QStringLiteral(" Expert.html"),
                                BASE + QStringLiteral(" Service.html")};
        QCOMPARE(paths.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(QFileInfo(paths[i]).fileName(), names[i]);
            const QString page = read_all(paths[i]);
            // chopped(5) drops ".html", giving the heading the page must carry, for example BASE +
            // " Expert".
            const QString heading = names[i].chopped(5);
            QVERIFY(page.startsWith(QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">")));
            QVERIFY(page.contains(QStringLiteral("<meta charset=\"utf-8\">")));
            QVERIFY(page.contains(QStringLiteral("<title>") + heading + QStringLiteral("</title>")));
            QVERIFY(page.contains(QStringLiteral("<h1>") + heading + QStringLiteral("</h1>")));
            QVERIFY(
                page.contains(QStringLiteral("th, td { border: 1px solid #ccc; padding: 8px; vertical-align: top; }")));
            QVERIFY(page.contains(QStringLiteral("<tr><th>Eesti</th><th>English</th><th>Русский</th></tr>")));
            const QList<QStringList> rows = table_rows(page);
            // One table row per error key; the header row is excluded by table_rows.
            QCOMPARE(rows.size(), pulse_error_keys().size());
            for (const QStringList &cells : rows) {
                QCOMPARE(cells.size(), 3);
                QCOMPARE(cells[0], cells[1]);
                QCOMPARE(cells[2], cells[1]);
                QVERIFY(!cells[1].contains(QStringLiteral("(1)"))); // count 1 shows the plain label
            }
            // The first row is the first error key, the 60 V power fault, and each cell holds the
            // tooltip's own html/body markup nested inside the table cell.
            QVERIFY(rows[0][1].startsWith(QStringLiteral("<html><body><b>60 V Power Fault</b>")));
        }
        // The three variants differ in their mode sections: normal has none, Expert adds one, and
        // Service has both.
        const QString normal = read_all(paths[0]), expert = read_all(paths[1]), service = read_all(paths[2]);
        QVERIFY(!normal.contains(QStringLiteral("Expert mode")) && !normal.contains(QStringLiteral("Service mode")));
        QVERIFY(expert.contains(QStringLiteral("<b>Expert mode</b>")) &&
                !expert.contains(QStringLiteral("Service mode")));
        QVERIFY(service.contains(QStringLiteral("<b>Expert mode</b>")) &&
                service.contains(QStringLiteral("<b>Service mode</b>")));
    }

    // Real Estonian and Russian catalogs are compiled here, so the outer columns must differ from
    // the English one. The pages go to the default folder, docs under the base folder.
    void each_column_uses_its_translation_file()
    {
        QTemporaryDir base;
        const QString translations = base.filePath(QStringLiteral("translations"));
        QVERIFY(QDir().mkpath(translations));
        QVERIFY(build_translation(QStringLiteral("et"), translations));
        QVERIFY(build_translation(QStringLiteral("ru"), translations));
        set_app_base_dir_for_tests(base.path());
        const QStringList paths = write_all_tooltip_translation_previews(); // default: docs/ in the base folder
        // Both sides are made absolute so that differently joined forms of the same docs path
        // still compare equal.
        QCOMPARE(QFileInfo(paths[2]).absolutePath(),
                 QFileInfo(base.filePath(QStringLiteral("docs"))).absoluteFilePath());
        const QList<QStringList> rows = table_rows(read_all(paths[2]));
        QCOMPARE(rows.size(), pulse_error_keys().size());
        // Row 0 of the Service page is the 60 V power fault.
        const QStringList &v60 = rows[0];
        QVERIFY(v60[1].startsWith(QStringLiteral("<html><body><b>60 V Power Fault</b>")));
        QVERIFY(v60[1].contains(QStringLiteral("<b>Service mode</b>")));
        QVERIFY2(v60[0].startsWith(QStringLiteral("<html><body><b>60 V toiteviga</b>")), qPrintable(v60[0]));
        // The mode heading is translated as well, so its English wording must not appear in the
        // Estonian cell.
        QVERIFY(!v60[0].contains(QStringLiteral("Service mode")));
        QVERIFY2(v60[2].startsWith(QStringLiteral("<html><body><b>Неисправность питания 60 В</b>")),
                 qPrintable(v60[2]));
        // The source texts are left English only by the English column.
        QVERIFY(!v60[2].contains(QStringLiteral("Possible causes")));
    }

    // A velora_ru.qm that exists but cannot be loaded leaves only the Russian column in English,
    // while the Estonian catalog still applies, so one bad file does not affect the other columns.
    void unreadable_translation_file_leaves_its_column_english()
    {
        QTemporaryDir base;
        const QString translations = base.filePath(QStringLiteral("translations"));
        QVERIFY(QDir().mkpath(translations));
        QVERIFY(build_translation(QStringLiteral("et"), translations));
        QFile broken(QDir(translations).filePath(QStringLiteral("velora_ru.qm")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a translation file");
        broken.close();
        set_app_base_dir_for_tests(base.path());
        const QString path =
            write_tooltip_translation_preview(base.filePath(QStringLiteral("one.html")), QStringLiteral("normal"));
        // The writer returns the exact path it was asked to write.
        QCOMPARE(path, base.filePath(QStringLiteral("one.html")));
        const QString page = read_all(path);
        // Mode "normal" with no title or heading given uses the plain base name.
        QVERIFY(page.contains(QStringLiteral("<h1>") + BASE + QStringLiteral("</h1>")));
        const QList<QStringList> rows = table_rows(page);
        QCOMPARE(rows[0][2], rows[0][1]);
        QVERIFY(rows[0][0] != rows[0][1]);
    }

    // The third and fourth arguments are the title and the heading. Both are HTML-escaped,
    // including double quotes as &quot; and single quotes as &#x27;.
    void escapes_heading_and_title()
    {
        QTemporaryDir base;
        set_app_base_dir_for_tests(base.path());
        const QString page = read_all(
            write_tooltip_translation_preview(base.filePath(QStringLiteral("x.html")), QStringLiteral("normal"),
                                              QStringLiteral("A&B <tips>"), QStringLiteral("\"Q\" & 'A'")));
        QVERIFY(page.contains(QStringLiteral("<title>A&amp;B &lt;tips&gt;</title>")));
        QVERIFY(page.contains(QStringLiteral("<h1>&quot;Q&quot; &amp; &#x27;A&#x27;</h1>")));
    }

    // Needs the built preview program and passes it the output folder. It must print one "Wrote
    // tooltip preview to <path>" line per page, with the Expert page second.
    void program_reports_each_page_and_fails_loudly()
    {
        const QString program = QStringLiteral(VELORA_BINARY_DIR "/velora-tooltip-preview");
        QVERIFY2(QFileInfo::exists(program), "build the velora-tooltip-preview target first");
        QTemporaryDir out;
        QProcess run;
        run.start(program, {out.path()});
        // Gives up after 60 s; waitForFinished returns false on timeout, which fails the test.
        QVERIFY(run.waitForFinished(60000));
        QCOMPARE(run.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(run.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        for (const QString &line : lines) {
            QVERIFY(line.startsWith(QStringLiteral("Wrote tooltip preview to ")));
            // 25 is the length of the "Wrote tooltip preview to " prefix, so the rest of the line
            // is the written path.
            QVERIFY(QFileInfo::exists(line.mid(25)));
        }
        QVERIFY(lines[1].endsWith(BASE + QStringLiteral(" Expert.html")));

        // A file where the folder should be: the run ends with an error and reports no page.
        const QString blocked = out.filePath(QStringLiteral("blocked"));
        QFile file(blocked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The same QProcess is reused once its first run has finished. blocked is a plain file, so
        // no docs folder can be made beneath it.
        run.start(program, {blocked + QStringLiteral("/docs")});
        QVERIFY(run.waitForFinished(60000));
        QVERIFY(run.exitCode() != 0);
        QVERIFY(run.readAllStandardOutput().isEmpty());
        QVERIFY(!run.readAllStandardError().isEmpty());
    }
};

// Creates a QCoreApplication without a GUI; the moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestTooltipPreview)
#include "test_tooltip_preview.moc"
