/*
 * Tests the window's export and import of pulse library files, driven through PulseWindowFixture.
 * The fixture plays the instrument by answering fetches and saves with reply and fetch_times_out.
 * Its scripted prompts hand out file paths and button choices from the path_answers and
 * choice_answers queues, and record every message shown. Export writes only pulses whose steps
 * have arrived; when connected, it waits for the missing ones and retries them. Import parses and
 * checks the file, merges the pulses into the library according to the conflict choice, and, when
 * connected, saves them to the instrument one at a time. Files that cannot be bounded are refused
 * before they are read into memory.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#ifdef Q_OS_WIN
#include <windows.h>

#include <psapi.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include "core/json_input.h"
#include "core/pulse_files.h"
#include "deep_json.h"
#include "pulse_window_fixture.h"

namespace {
// A file that cannot be opened reads as empty, so a missing export simply compares unequal.
QByteArray read_all(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed open is recorded as a test failure, but QVERIFY returns only from this helper, not from
// the test.
void write_all(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Builds count steps of mode 6 with lengths from 10 up; for count 2 that is lengths 10 and 11.
QByteArray steps_json(int count)
{
    QByteArray out = "[";
    for (int i = 0; i < count; ++i)
        out += (i ? "," : "") + QByteArray(R"({"mode": 6, "length": )") + QByteArray::number(10 + i) +
               R"(, "current": 1})";
    return out + "]";
}
} // namespace

class TestPulseFiles : public QObject
{
    Q_OBJECT
    // The most memory this process has held so far.
    static long peak_resident_kib()
    {
#ifdef Q_OS_WIN
        PROCESS_MEMORY_COUNTERS counters{};
        counters.cb = sizeof(counters);
        K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
        return long(counters.PeakWorkingSetSize / 1024);
#else
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
#endif
    }

private Q_SLOTS:
    void export_written_form()
    {
        // Disconnected, with three names in the library; only two get their steps below, so
        // "Zürich" is never fetched.
        PulseWindowFixture f(false, {QStringLiteral("pulse 1"), QStringLiteral("alpha"), QString::fromUtf8("Zürich")});
        f.reply(R"({"name": "pulse 1", "steps": [{"mode": 1, "length": 100, "current": 0},
                                                  {"mode": 12, "length": 250, "pwm": 31250}]})");
        f.reply(R"({"name": "alpha", "steps": [{"mode": 10, "length": 1000, "current": 2500, "pwm": 5}]})");
        const QString path = f.dir.filePath(QStringLiteral("out.json"));
        // Existing content that must be fully replaced, since the bytes are compared with the
        // fixture file below.
        write_all(path, "old content that must be replaced");
        f.prompts.path_answers = {path};
        f.window->export_pulses(); // disconnected: written at once, the unfetched pulse left out
        // A byte-for-byte comparison pins the whole written format, including key order and number
        // form.
        QCOMPARE(read_all(path), read_all(QStringLiteral(VELORA_SOURCE_DIR "/tests/fixtures/pulse_library.json")));
        QCOMPARE(f.prompts.shown.size(), 1);
        QCOMPARE(f.prompts.shown[0].title, QStringLiteral("Export Pulses"));
        // The summary counts the two written pulses and names the one left out, with its reason.
        QCOMPARE(f.prompts.shown[0].text,
                 QStringLiteral("Pulses exported: 2\nFile: %1\n\nLeft out:\n• “Zürich”: its steps have not arrived "
                                "from the instrument")
                     .arg(QDir::toNativeSeparators(path)));
    }

    // Without a suffix the import dialog would hide the file: ".json" is added, and a file of
    // that name is not replaced without asking.
    void export_adds_suffix_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("exists");
        // Rows that never see the replace question use -1.
        QTest::addColumn<int>("answer"); // 0 Replace, 1 Cancel
        QTest::newRow("no suffix") << "lib"
                                   << "lib.json" << false << -1;
        QTest::newRow("own suffix kept") << "lib.txt"
                                         << "lib.txt" << false << -1;
        // A name that starts with a dot is treated as having no suffix, so ".json" is added.
        QTest::newRow("hidden name") << ".lib"
                                     << ".lib.json" << false << -1;
        QTest::newRow("existing, replace") << "lib"
                                           << "lib.json" << true << 0;
        QTest::newRow("existing, cancel") << "lib"
                                          << "lib.json" << true << 1;
    }
    // Types a name in the save dialog and checks which file is written and whether Replace was
    // asked.
    void export_adds_suffix()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(bool, exists);
        QFETCH(int, answer);
        PulseWindowFixture f(false, {QStringLiteral("a")});
        f.reply(R"({"name": "a", "steps": [{"mode": 1, "length": 5, "current": 1}]})");
        const QString path = f.dir.filePath(written);
        if (exists)
            write_all(path, "mine");
        f.prompts.path_answers = {f.dir.filePath(typed)};
        f.prompts.choice_answers = {answer};
        f.window->ui().btn_export->click();
        // The typed name itself must never be created when a suffix was added.
        QVERIFY(!QFile::exists(f.dir.filePath(typed)) || typed == written);
        // A new file is always written; an existing one only on Replace (answer 0).
        const bool replaced = !exists || answer == 0;
        // An exported file starts with "{", while the old content "mine" does not.
        QCOMPARE(read_all(path).startsWith("{"), replaced);
        // The first prompt is the replace question, naming the full path with the suffix added.
        if (exists)
            QCOMPARE(
                f.prompts.shown.value(0).text,
                QStringLiteral("%1 already exists. Do you want to replace it?").arg(QDir::toNativeSeparators(path)));
        // After a write, the last prompt is the export summary naming that same path.
        if (replaced) {
            QCOMPARE(f.prompts.shown.last().title, QStringLiteral("Export Pulses"));
            QVERIFY(f.prompts.shown.last().text.endsWith(QStringLiteral("File: ") + QDir::toNativeSeparators(path)));
        }
    }

    // Connected: the export waits for a pulse whose fetch was lost, and is written once the pulse
    // arrives.
    void export_waits_for_missing_pulses()
    {
        PulseWindowFixture f(true, {QStringLiteral("a"), QStringLiteral("b")});
        f.reply(R"({"name": "a", "steps": [{"mode": 1, "length": 5, "current": 1}]})");
        // The lost fetch ends the load, so the window is no longer busy.
        f.fetch_times_out(); // "b" never came
        QVERIFY(!f.window->is_device_load_busy());
        const QString path = f.dir.filePath(QStringLiteral("lib.json"));
        f.prompts.path_answers = {path};
        f.window->export_pulses();
        QCOMPARE(f.window->pending_export_path(), std::optional<QString>(path));
        // The export asks again for the missing "b", after the first two requests for "a" and "b".
        QCOMPARE(f.got_names(), (QStringList{"a", "b", "b"}));
        f.fetch_times_out(); // lost again: still pending, nothing written
        QVERIFY(!QFile::exists(path));
        // A screen report triggers one more request for "b", the fourth in all.
        f.window->on_parent_screen_changed(QStringLiteral("USB Mode")); // retried on a screen report
        QCOMPARE(f.got_names().size(), 4);
        f.reply(R"({"name": "b", "steps": [{"mode": 0, "length": 7, "pwm": 20}]})");
        // The reply for "b" completes the export: the pending path is cleared and the file
        // written, its pwm 20 written as 20.0.
        QVERIFY(!f.window->pending_export_path());
        QVERIFY(read_all(path).contains("\"pwm\": 20.0"));
    }

    // Two refusals: a connected library with an unsaved pulse, and a path whose folder does not
    // exist.
    void export_refusals()
    {
        PulseWindowFixture f(true);
        f.window->add_pulse();
        f.window->export_pulses();
        QCOMPARE(f.prompts.shown.value(0).title, QStringLiteral("Unsaved"));
        QCOMPARE(f.prompts.shown.value(0).text, QStringLiteral("Please save all pulse signals before export."));

        PulseWindowFixture offline(false);
        offline.window->add_pulse();
        offline.prompts.path_answers = {offline.dir.filePath(QStringLiteral("missing/dir/lib.json"))};
        offline.window->export_pulses();
        QCOMPARE(offline.prompts.shown.value(0).title, QStringLiteral("Error"));
        // The error wording is not pinned here; only its title and that some text is shown.
        QVERIFY(!offline.prompts.shown.value(0).text.isEmpty());
    }

    void import_data()
    {
        QTest::addColumn<QByteArray>("file");
        // -1 where no conflict arises.
        QTest::addColumn<int>("choice"); // answer to "Name Conflict": 0 Override, 1 Skip, 2 Cancel
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QStringList>("list");
        // Names are kept as written, spaces and all, and the number 12 becomes "12". The bare 5
        // and the pulse whose steps are an object stay out of the library. New pulses are listed
        // with a "* " mark.
        QTest::newRow("names as in the file")
            << QByteArray(
                   R"({"pulses": [{"name": "  new one ", "steps": [{"mode": 1, "length": 9, "current": 1}]}, {"name": "a-b", "steps": [{"mode": 1, "length": 9, "current": 1}]},
                                          {"name": "abcdefghijklmno", "steps": [{"mode": 1, "length": 9, "current": 1}]}, 5, {"name": 12, "steps": [{"mode": 1, "length": 9, "current": 1}]},
                                          {"name": "no steps", "steps": {}}]})")
            << -1 << false << QStringList{"keep", "  new one ", "a-b", "abcdefghijklmno", "12"}
            << QStringList{"keep", "*   new one ", "* a-b", "* abcdefghijklmno", "* 12"};
        // "keep" is replaced by the file's version and marked as changed; "x" is added.
        QTest::newRow("conflict, override")
            << QByteArray(
                   R"({"pulses": [{"name": "keep", "steps": [{"mode": 1, "length": 9, "current": 1}]}, {"name": "x", "steps": [{"mode": 1, "length": 9, "current": 1}]}]})")
            << 0 << true << QStringList{"keep", "x"} << QStringList{"* keep", "* x"};
        // The library's "keep" stays unmarked and keeps its own steps; "x" still comes in.
        QTest::newRow("conflict, skip")
            << QByteArray(
                   R"({"pulses": [{"name": "keep", "steps": [{"mode": 1, "length": 9, "current": 1}]}, {"name": "x", "steps": [{"mode": 1, "length": 9, "current": 1}]}]})")
            << 1 << true << QStringList{"keep", "x"} << QStringList{"keep", "* x"};
        // Cancel stops the whole import, so "x" is not added either.
        QTest::newRow("conflict, cancel")
            << QByteArray(
                   R"({"pulses": [{"name": "keep", "steps": [{"mode": 1, "length": 9, "current": 1}]}, {"name": "x", "steps": [{"mode": 1, "length": 9, "current": 1}]}]})")
            << 2 << true << QStringList{"keep"} << QStringList{"keep"};
        // "pulse" is not the "pulses" key, so nothing is imported and no conflict is asked.
        QTest::newRow("not a pulse file")
            << QByteArray(R"({"pulse": []})") << -1 << false << QStringList{"keep"} << QStringList{"keep"};
        // The whole file as deep as allowed: root, list, entry and the entry's own member.
        QTest::newRow("nested just under the limit")
            << R"({"pulses": [{"name": "deep", "steps": [{"mode": 1}], "note": )" +
                   nested_objects(json_input::kMaxDepth - 3) + "}]}"
            << -1 << false << QStringList{"keep", "deep"} << QStringList{"keep", "* deep"};
    }
    // Runs one file into a library that holds "keep" with length 321; the choice answers the
    // conflict question, if one is asked.
    void import()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, choice);
        PulseWindowFixture f(false, {QStringLiteral("keep")});
        f.reply(R"({"name": "keep", "steps": [{"mode": 1, "length": 321, "current": 1}]})");
        const QString path = f.dir.filePath(QStringLiteral("in.json"));
        write_all(path, file);
        f.prompts.path_answers = {path};
        f.prompts.choice_answers = {choice};
        f.window->import_pulses();
        QFETCH(bool, asked);
        // Only the title of the first prompt is checked; other prompts may follow.
        QCOMPARE(!f.prompts.shown.isEmpty() && f.prompts.shown[0].title == QStringLiteral("Name Conflict"), asked);
        QTEST(f.window->library()->order(), "order");
        QTEST(f.list_texts(), "list");
        // Whatever was imported, some pulse is selected afterwards.
        QVERIFY(f.window->current_pulse_name().has_value());
        // Override takes the file's length of 9; Skip, Cancel and no conflict leave the library's
        // 321.
        if (choice == 0)
            QCOMPARE(f.window->library()->pulses()["keep"].steps[0].length, 9);
        else
            QCOMPARE(f.window->library()->pulses()["keep"].steps[0].length, 321);
    }

    // Pulses that break a limit are refused with a reason rather than shortened or scaled.
    void import_steps_and_values()
    {
        PulseWindowFixture f(false);
        const QString path = f.dir.filePath(QStringLiteral("in.json"));
        // The first "dup" has a pwm of 31250, far above 100 %, and is refused; the second, with
        // the same name, is then imported.
        write_all(path, R"({"pulses": [{"name": "eight", "steps": )" + steps_json(8) +
                            R"(}, {"name": "dup", "steps": [{"mode": 8, "length": 40, "pwm": 31250}]},
                                  {"name": "dup", "steps": [{"mode": 12, "length": 60, "pwm": 50.0}]}]})");
        f.prompts.path_answers = {path};
        f.window->import_pulses();
        // Nothing cut short or scaled: a pulse that does not fit is refused, and said so.
        QVERIFY(!f.window->library()->pulses().contains(QStringLiteral("eight")));
        QCOMPARE(f.prompts.shown.size(), 1);
        QCOMPARE(f.prompts.shown[0].text, QStringLiteral("These pulses of the file were not imported:\n"
                                                         "• “eight”: it has more than 6 steps\n"
                                                         "• “dup”, step 1: the step's duty is outside 0 to 100 %"));
        // A two-channel step is shown in its single-channel mode and kept as it came.
        QCOMPARE(f.window->library()->pulses()["dup"].steps.size(), 1);
        const EditorStep dup = f.window->library()->pulses()["dup"].steps[0];
        // Mode 12 is shown as mode 4, with length, duty and a zero current kept as they came.
        QCOMPARE(EditorStep({dup.mode, dup.length, dup.pwm, dup.current}), (EditorStep{4, 60, 50.0, 0.0}));
        // The step as read from the file is kept unchanged alongside its shown form.
        QCOMPARE(dup.original, DeviceMessage::parse(R"({"mode": 12, "length": 60, "pwm": 50.0})"));
        // An imported pulse counts as both new and changed until it is saved.
        QVERIFY(f.window->library()->pulses()["dup"].is_new && f.window->library()->pulses()["dup"].is_modified);
    }

    // 29 pulses plus "n1" fill the library to 30; everything after that is refused.
    void import_stops_at_library_limit()
    {
        QStringList names;
        for (int i = 0; i < 29; ++i)
            names.append(QStringLiteral("p%1").arg(i));
        PulseWindowFixture f(false, names);
        const QString path = f.dir.filePath(QStringLiteral("in.json"));
        write_all(
            path,
            R"({"pulses": [{"name": "n1", "steps": [{"mode": 1, "length": 9, "current": 1}]}, {"name": "n2", "steps": [{"mode": 1, "length": 9, "current": 1}]},
                                       {"name": "p0", "steps": [{"mode": 1, "length": 9, "current": 1}]}]})");
        f.prompts.path_answers = {path};
        f.prompts.choice_answers = {0};
        f.window->import_pulses();
        // Only "n1" was added, and it goes to the end of the order.
        QCOMPARE(f.window->library()->order().size(), 30);
        QCOMPARE(f.window->library()->order().last(), QStringLiteral("n1"));
        // "p0" would override an existing pulse, yet it comes after the limit and is refused, even
        // with Override chosen.
        QVERIFY(!f.window->library()->pulses()["p0"].is_modified); // after the limit: ignored too
        QCOMPARE(f.prompts.shown.last().title, QStringLiteral("Not Imported"));
        QCOMPARE(f.prompts.shown.last().text,
                 QStringLiteral("These pulses of the file were not imported:\n• “n2”: the library already holds 30 "
                                "pulses\n• “p0”: the library already holds 30 pulses"));
    }

    // A file that is not a pulse file is named as such, in words, never in the parser's.
    void import_errors_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("told"); // %1: the file
        const QString not_json =
            QStringLiteral("%1 is not a pulse file: it is not written in the JSON format that pulse files use.");
        const QString no_list = QStringLiteral("%1 is not a pulse file: it holds no list of pulses.");
        QTest::newRow("broken json") << QByteArray("{\"pulses\": [") << "Invalid"
                                     << not_json + " It stops making sense at line 1, character 13.";
        QTest::newRow("text on the second line") << QByteArray("{\"pulses\": []}\nName;Steps\n") << "Invalid"
                                                 << not_json + " It stops making sense at line 2, character 1.";
        QTest::newRow("array at top") << QByteArray("[]") << "Invalid" << no_list;
        QTest::newRow("pulses not array") << QByteArray(R"({"pulses": {}})") << "Invalid" << no_list;
        // Nesting deeper than the parser allows is reported as a file with no list of pulses, not
        // as a crash.
        QTest::newRow("100,000 nested arrays")
            << R"({"pulses": [{"name": "deep", "steps": )" + nested_arrays(100000) + "}]}"
            << "Invalid" << no_list;
        QTest::newRow("100,000 nested objects")
            << R"({"pulses": [{"name": "deep", "steps": )" + nested_objects(100000) + "}]}"
            << "Invalid" << no_list;
    }
    // Each broken file gets exactly one prompt, and the library keeps only "keep".
    void import_errors()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, told);
        PulseWindowFixture f(false, {QStringLiteral("keep")});
        const QString path = f.dir.filePath(QStringLiteral("in.json"));
        write_all(path, content);
        f.prompts.path_answers = {path};
        f.window->import_pulses();
        QCOMPARE(f.prompts.shown.size(), 1);
        QTEST(f.prompts.shown[0].title, "title");
        QCOMPARE(f.prompts.shown[0].text, told.arg(QDir::toNativeSeparators(path)));
        QCOMPARE(f.window->library()->order(), QStringList{"keep"});
    }

    // A FIFO that never ends, a device, a folder: refused without reading; a regular file past
    // the limit is refused having read at most one byte more. Memory stays far below the limit.
    void import_refuses_what_it_cannot_bound_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
#ifndef Q_OS_WIN // Windows has neither FIFOs in its folders nor device files
        QTest::newRow("FIFO that never ends") << "fifo"
                                              << "This is not a regular file.";
        QTest::newRow("device") << "device"
                                << "This is not a regular file.";
#endif
        QTest::newRow("folder") << "folder"
                                << "This is not a regular file.";
        QTest::newRow("file past the limit") << "large"
                                             << "The file is too large.";
    }
    // Builds the kind of path the row names, imports it, and checks the time taken and the memory
    // used.
    void import_refuses_what_it_cannot_bound()
    {
        QFETCH(QString, kind);
        PulseWindowFixture f(false, {QStringLiteral("keep")});
        QString path = f.dir.filePath(QStringLiteral("in.json"));
        QProcess writer;
        if (kind == QLatin1String("folder")) {
            path = f.dir.path();
        } else if (kind == QLatin1String("large")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // One byte over 16 MiB. Resizing makes a sparse file, so the test writes no data.
            QVERIFY(file.resize(16 * 1024 * 1024 + 1)); // sparse: nothing is written
        }
#ifndef Q_OS_WIN
        else if (kind == QLatin1String("fifo")) {
            // A named pipe that only the writer below fills.
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
            // Writes for as long as anyone reads.
            writer.start(QStringLiteral("/bin/sh"),
                         {QStringLiteral("-c"), QStringLiteral("exec yes '{\"pulses\": [' > \"$0\""), path});
            QVERIFY(writer.waitForStarted());
        } else if (kind == QLatin1String("device")) {
            // A device that reads zeros without end.
            path = QStringLiteral("/dev/zero");
        }
#endif
        // Peak memory before the import, so only the growth during it is measured.
        const long peak_before = peak_resident_kib();
        QElapsedTimer took;
        took.start();
        f.prompts.path_answers = {path};
        f.window->import_pulses();
        // Killed only after the import returns; had the import read the pipe, it would never have
        // ended.
        writer.kill();
        writer.waitForFinished();
        // Five seconds at most, so none of these paths was read to its end.
        QVERIFY(took.elapsed() < 5000);
        QCOMPARE(f.prompts.shown.size(), 1);
        QCOMPARE(f.prompts.shown[0].title, QStringLiteral("Error"));
        QTEST(f.prompts.shown[0].text, "text");
        QCOMPARE(f.window->library()->order(), QStringList{"keep"});
        // Peak memory may grow by less than 8 MiB, half the 16 MiB file limit.
        QVERIFY2(peak_resident_kib() - peak_before < 8 * 1024,
                 qPrintable(QString::number(peak_resident_kib() - peak_before)));
    }

    void import_saves_when_ready()
    {
        // Connected to an empty library, so imported pulses go to the instrument.
        PulseWindowFixture f(true);
        f.reply("[]");
        const QString path = f.dir.filePath(QStringLiteral("in.json"));
        write_all(
            path,
            R"({"pulses": [{"name": "one", "steps": [{"mode": 1, "length": 9, "current": 1}]}, {"name": "two", "steps": [{"mode": 1, "length": 9, "current": 1}]}]})");
        f.prompts.path_answers = {path};
        f.window->import_pulses();
        // Only one save goes out at a time; the second waits for the "saved" reply to the first.
        QCOMPARE(f.pulse_commands("save").size(), 1);
        f.reply(R"({"action": "saved", "name": "one"})");
        QCOMPARE(f.pulse_commands("save").size(), 2);
        QCOMPARE(f.pulse_commands("save")[1]["name"], "two");
        f.reply(R"({"action": "saved", "name": "two"})");
        // Saved pulses lose their "* " mark.
        QCOMPARE(f.list_texts(), (QStringList{"one", "two"}));
    }

    // Export and parse are run back to back, with no window and no file involved.
    void export_then_import_round_trip()
    {
        PulseMap pulses;
        QStringList order{"a"};
        pulses.insert(
            "a", PulseRecord::imported("a", {EditorStep{0, 10, 52.4272, 0.0}, EditorStep{2, 20, 0.0, 1.234}}, true));
        const auto parsed = pulse_files::parse_bytes(pulse_files::export_bytes(pulses, order));
        QCOMPARE(parsed.status, pulse_files::ParseStatus::Ok);
        PulseMap back;
        QStringList back_order;
        pulse_files::merge_into(back, back_order, parsed.entries, pulse_files::ConflictStrategy::Override);
        QCOMPARE(back["a"].steps, pulses["a"].steps);
    }
};

QTEST_MAIN(TestPulseFiles)
#include "test_pulse_files.moc"
