/*
 * Tests the log window shown over an instrument session: it is built on an InstrumentSession
 * wrapping a FakeDeviceWorker, whose sent_texts records the JSON commands the window sends.
 * Entries added with add_log_message are kept in messages() as "date time LEVEL text", at most 100
 * of them, and reach the text view only once pending events run, hence processEvents before each
 * view check. Timestamps are fixed through clock_source::set_for_tests, which cleanup undoes after
 * each test. Pausing, clearing, shortening of long entries, the level request and update, and
 * retranslation are covered as well.
 */
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include "core/clock.h"
#include "fake_device_worker.h"
#include "link/instrument_session.h"
#include "settings/log_window.h"

class TestLogWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs after every test function, so a fixed clock set by one test never reaches the next.
    void cleanup() { clock_source::reset_for_tests(); }

    // Building the window alone sends the logging_level query; the level label shows "-" until the
    // instrument reports one.
    void asks_for_the_level_when_made()
    {
        FakeDeviceWorker &worker = *new FakeDeviceWorker; // the session owns it
        InstrumentSession session(&worker);
        LogWindow window(&session);
        QCOMPARE(worker.sent_texts(), QStringList{R"({"settings":"logging_level"})"});
        QCOMPARE(window.windowTitle(), QString("Log Window"));
        QCOMPARE(window.ui().lbl_current_level->text(), QString("Current: -"));
        QCOMPARE(window.ui().btn_pause->text(), QString("Running"));
        QCOMPARE(window.ui().combo_level->currentText(), QString("Trace"));
    }

    void entry_has_reception_time_and_upper_level()
    {
        // 14:03:07.123456 local time: milliseconds truncated, never rounded.
        const QDateTime at(QDate(2026, 12, 16), QTime(14, 3, 7, 123));
        // The clock reports seconds as a double; 0.000456 s lies below the millisecond shown, so
        // only ".123" may appear.
        const double seconds = at.toMSecsSinceEpoch() / 1000.0 + 0.000456;
        clock_source::set_for_tests({[seconds] { return seconds; }, {}, {}});
        FakeDeviceWorker &worker = *new FakeDeviceWorker; // the session owns it
        InstrumentSession session(&worker);
        LogWindow window(&session);
        window.add_log_message("info", "Pulse run command accepted by shim");
        QCOMPARE(window.messages(), QStringList{"2026-12-16 14:03:07.123 INFO Pulse run command accepted by shim"});
        QCoreApplication::processEvents(); // the view follows once the entries arrived together are in
        QCOMPARE(window.ui().text_view->toPlainText(), window.messages().first());
    }

    void keeps_the_last_hundred()
    {
        FakeDeviceWorker &worker = *new FakeDeviceWorker; // the session owns it
        InstrumentSession session(&worker);
        LogWindow window(&session);
        for (int i = 1; i <= 101; ++i)
            window.add_log_message("debug", QString("line %1").arg(i));
        QCOMPARE(window.messages().size(), 100);
        QVERIFY(window.messages().first().endsWith("DEBUG line 2"));
        QCoreApplication::processEvents();
        const QStringList shown = window.ui().text_view->toPlainText().split('\n');
        QCOMPARE(shown.size(), 100);
        QVERIFY(shown.first().endsWith("line 2"));
        QVERIFY(shown.last().endsWith("line 101"));
    }

    // Each entry spans two lines, yet the cap counts entries: 100 are kept, 200 lines shown, the
    // first being "first 2".
    void entries_with_line_breaks_count_as_one()
    {
        FakeDeviceWorker &worker = *new FakeDeviceWorker; // the session owns it
        InstrumentSession session(&worker);
        LogWindow window(&session);
        for (int i = 1; i <= 101; ++i)
            window.add_log_message("debug", QString("first %1\nsecond").arg(i));
        QCOMPARE(window.messages().size(), 100);
        QCoreApplication::processEvents();
        QCOMPARE(window.ui().text_view->toPlainText(), window.messages().join('\n'));
        QVERIFY(window.ui().text_view->toPlainText().section('\n', 0, 0).endsWith("DEBUG first 2"));
    }

    // Three batches of 60 make 180 entries; only entries 80 to 179 remain, and the view matches
    // after each batch. An entry cleared before events run must never appear.
    void the_view_follows_batch_by_batch()
    {
        FakeDeviceWorker &worker = *new FakeDeviceWorker; // the session owns it
        InstrumentSession session(&worker);
        LogWindow window(&session);
        for (int batch = 0; batch < 3; ++batch) {
            for (int i = 0; i < 60; ++i)
                window.add_log_message("info", QString("entry %1").arg(batch * 60 + i));
            QCoreApplication::processEvents();
            QCOMPARE(window.ui().text_view->toPlainText(), window.messages().join('\n'));
        }
        QVERIFY(window.messages().first().endsWith("INFO entry 80"));
        window.add_log_message("info", "cleared before it was shown");
        window.clear_logs();
        QCoreApplication::processEvents();
        QVERIFY(window.ui().text_view->toPlainText().isEmpty());
    }

    // room is the message length that still fits within kMaxEntryChars after the 29-character
    // prefix "2026-12-16 14:03:07.123 INFO "; one character more cuts the entry to max characters
    // plus a notice.
    void long_entries_are_shortened_in_the_view_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("kept"); // characters of the whole entry shown; -1 for all of it
        const int max = int(LogWindow::kMaxEntryChars);
        const int room = max - int(QString("2026-12-16 14:03:07.123 INFO ").size());
        QTest::newRow("at the limit") << "info" << QString(room, 'm') << -1;
        QTest::newRow("one past the limit") << "info" << QString(room + 1, 'm') << max;
        QTest::newRow("a megabyte message") << "info" << QString(1 << 20, 'm') << max;
        QTest::newRow("a megabyte level") << QString(1 << 20, 'l') << "x" << max;
        // The emoji takes two UTF-16 units starting at position max - 1, so a cut at max would
        // split it; the entry is cut at max - 1 instead.
        QTest::newRow("no half character at the cut")
            << "info" << QString(room - 1, 'm') + "\U0001F600 tail" << max - 1;
    }
    void long_entries_are_shortened_in_the_view()
    {
        QFETCH(QString, level);
        QFETCH(QString, message);
        QFETCH(int, kept);
        const QDateTime at(QDate(2026, 12, 16), QTime(14, 3, 7, 123));
        clock_source::set_for_tests({[at] { return at.toMSecsSinceEpoch() / 1000.0; }, {}, {}});
        FakeDeviceWorker &worker = *new FakeDeviceWorker; // the session owns it
        InstrumentSession session(&worker);
        LogWindow window(&session);
        window.add_log_message(level, message);
        QCoreApplication::processEvents();
        // The expected entry is built by hand: time, upper-cased level, message; the shortened
        // form is the kept characters plus the notice naming log.txt.
        const QString whole = "2026-12-16 14:03:07.123 " + level.toUpper() + ' ' + message;
        const QString shown =
            kept < 0 ? whole : whole.left(kept) + QString::fromUtf8(" … (shortened; the whole entry is in log.txt)");
        QCOMPARE(window.messages(), QStringList{shown});
        QCOMPARE(window.ui().text_view->toPlainText(), shown);
    }

    // An entry added while paused is dropped, not held back, so after resuming only two entries
    // exist; the clear button empties both list and view.
    void lines_while_paused_are_dropped()
    {
        FakeDeviceWorker &worker = *new FakeDeviceWorker; // the session owns it
        InstrumentSession session(&worker);
        LogWindow window(&session);
        window.add_log_message("info", "before");
        QTest::mouseClick(window.ui().btn_pause, Qt::LeftButton);
        QVERIFY(window.paused());
        QCOMPARE(window.ui().btn_pause->text(), QString("Paused"));
        window.add_log_message("info", "while paused");
        QTest::mouseClick(window.ui().btn_pause, Qt::LeftButton);
        QCOMPARE(window.ui().btn_pause->text(), QString("Running"));
        window.add_log_message("info", "after");
        QCOMPARE(window.messages().size(), 2);
        QVERIFY(!window.ui().text_view->toPlainText().contains("while paused"));

        QTest::mouseClick(window.ui().btn_clear, Qt::LeftButton);
        QVERIFY(window.messages().isEmpty());
        QVERIFY(window.ui().text_view->toPlainText().isEmpty());
    }

    void level_sent_lower_case_and_shown_when_reported()
    {
        FakeDeviceWorker &worker = *new FakeDeviceWorker; // the session owns it
        InstrumentSession session(&worker);
        LogWindow window(&session);
        // Drops the level query sent at construction so only the update command is compared.
        worker.clear_sent();
        window.ui().combo_level->setCurrentText("Warning");
        QTest::mouseClick(window.ui().btn_update_level, Qt::LeftButton);
        QCOMPARE(worker.sent_texts(), QStringList{R"({"settings":{"logging_level":"warning"}})"});
        QCOMPARE(window.ui().lbl_current_level->text(), QString("Current: -"));
        // The label changes only when the instrument reports a level, shown capitalised whatever
        // its case: "INFO" becomes "Info".
        window.update_current_level("critical");
        QCOMPARE(window.ui().lbl_current_level->text(), QString("Current: Critical"));
        window.update_current_level("INFO");
        QCOMPARE(window.ui().lbl_current_level->text(), QString("Current: Info"));
    }

    // The window's texts follow a language change, with our own Estonian translation built by the
    // real lrelease.
    void retranslates_its_texts()
    {
        QTemporaryDir dir;
        const QString qm = dir.filePath("prefs_et.qm");
        // Builds the Estonian .qm from the source tree's .ts with lrelease at a fixed Qt 6 path; a
        // non-zero exit fails the test.
        const int rc =
            QProcess::execute("/usr/lib/qt6/bin/lrelease",
                              {"-silent", QString(VELORA_SOURCE_DIR) + "/translations/prefs_et.ts", "-qm", qm});
        QCOMPARE(rc, 0);
        QTranslator translator;
        QVERIFY(translator.load(qm));
        FakeDeviceWorker &worker = *new FakeDeviceWorker; // the session owns it
        InstrumentSession session(&worker);
        LogWindow window(&session);
        // Pausing first makes the pause button show "Paused", whose translation is checked below.
        QTest::mouseClick(window.ui().btn_pause, Qt::LeftButton);
        // The translator is installed only while the texts are made; they keep the translation
        // after it is removed.
        qApp->installTranslator(&translator);
        window.retranslate_ui();
        qApp->removeTranslator(&translator);
        QCOMPARE(window.windowTitle(), translator.translate("LogWindow", "Log Window"));
        QVERIFY(window.windowTitle() != "Log Window");
        QCOMPARE(window.ui().btn_pause->text(), translator.translate("LogWindow", "Paused"));
        QVERIFY(window.ui().lbl_log_level->text().startsWith(translator.translate("LogWindow", "Log Level")));
        QCOMPARE(window.ui().btn_update_level->text(), translator.translate("LogWindow", "Update Level"));
        // The levels are named in Estonian; the instrument still gets its own word.
        QCOMPARE(window.ui().combo_level->itemText(3), QString::fromUtf8("Hoiatus"));
        // Index 3 is the warning level: its label is Estonian, but the command still carries
        // "warning".
        window.ui().combo_level->setCurrentIndex(3);
        worker.clear_sent();
        QTest::mouseClick(window.ui().btn_update_level, Qt::LeftButton);
        QCOMPARE(worker.sent_texts(), QStringList{R"({"settings":{"logging_level":"warning"}})"});
        qApp->installTranslator(&translator);
        window.update_current_level("error");
        qApp->removeTranslator(&translator);
        QCOMPARE(window.ui().lbl_current_level->text(),
                 translator.translate("LogWindow", "Current") + QString::fromUtf8(": Viga"));
    }
};

QTEST_MAIN(TestLogWindow)
#include "test_log_window.moc"
