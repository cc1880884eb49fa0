/*
 * Exercises the pulse library window through PulseWindowFixture, which pairs it with a main
 * window, a fake worker and scripted prompts. The fixture's first argument makes the window ready
 * to talk to the instrument. When ready, the window fetches the listed pulses and stays busy until
 * answer_gets supplies the replies. Tests edit through window methods and ui() widgets, then read
 * the library's order and records, the worker's sent commands, the prompts shown and the captured
 * log. Instrument replies and screen reports are fed back through the fixture and session_play, so
 * each test follows the order of traffic with the instrument.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

#include "log_capture.h"
#include "pulse_window_fixture.h"
#include "session_play.h"

class TestManagePulses : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The instrument knows a pulse by its name as listed, spaces included.
    void opening_keeps_names_and_drops_repeats()
    {
        // Of the five names, the empty one and the repeated "a" are dropped. " a " differs from
        // "a" by its spaces and is kept, and the first name becomes current.
        PulseWindowFixture f(
            false, {QStringLiteral("a"), QStringLiteral(" a "), QString(), QStringLiteral("a"), QStringLiteral("b")});
        QCOMPARE(f.window->library()->order(), (QStringList{"a", " a ", "b"}));
        QCOMPARE(f.window->current_pulse_name(), std::optional<QString>(QStringLiteral("a")));
        QCOMPARE(f.window->ui().edit_name->text(), QStringLiteral("a"));
        QVERIFY(f.worker->sent.isEmpty()); // not ready: nothing is fetched
        // The voltage graph box is shown by default and hidden when the fixture's third argument
        // is false.
        QVERIFY(f.window->ui().chk_voltage_graph->isVisibleTo(f.window));
        PulseWindowFixture plain(false, {}, false);
        QVERIFY(!plain.window->ui().chk_voltage_graph->isVisibleTo(plain.window));
    }

    void limits_data()
    {
        QTest::addColumn<bool>("pulse_limit");
        QTest::addColumn<QString>("warning");
        QTest::newRow("30 pulses") << true << "Maximum pulse count reached.";
        QTest::newRow("6 steps") << false << "A pulse can contain up to 6 steps.";
    }
    void limits()
    {
        QFETCH(bool, pulse_limit);
        PulseWindowFixture f(false);
        f.window->add_pulse();
        if (pulse_limit) {
            // One pulse already exists, so kMaxPulses − 1 more fill the library. The add button
            // then turns off, and a further add_pulse is refused with one warning.
            for (int i = 1; i < kMaxPulses; ++i)
                f.window->add_pulse();
            QCOMPARE(f.window->library()->order().size(), kMaxPulses);
            QVERIFY(!f.window->ui().btn_add->isEnabled());
            f.window->add_pulse();
            QCOMPARE(f.window->library()->order().size(), kMaxPulses);
        } else {
            // The step editor already holds one step, so kMaxSteps − 1 clicks fill it. A direct
            // add_step beyond that leaves the record's step count unchanged.
            for (int i = 1; i < kMaxSteps; ++i)
                (f.window->ui().btn_add_step)->click();
            QCOMPARE(f.window->ui().step_editors.size(), kMaxSteps);
            // The second editor holds the defaults for index 1.
            QCOMPARE(f.editor(1)->to_ui_dict(), default_step(1));
            QVERIFY(!f.window->ui().btn_add_step->isEnabled());
            f.window->add_step();
            QCOMPARE(f.window->current_record()->steps.size(), kMaxSteps);
        }
        QCOMPARE(f.prompts.shown.size(), 1);
        QCOMPARE(f.prompts.shown[0].title, QStringLiteral("Limit"));
        // QTEST compares against the "warning" column of the current row.
        QTEST(f.prompts.shown[0].text, "warning");
    }

    // A command the link cannot take is not dropped in silence: the log says which and why, the
    // user is told once, and a run that did not go out is not reported as run.
    void unsent_command_is_logged_and_told()
    {
        PulseWindowFixture f(true);
        f.window->add_pulse();
        // The spy counts pulse_program_ran, which must not fire for a run that never went out.
        QSignalSpy ran(f.window, &ManagePulsesWindow::pulse_program_ran);
        // While send_failure is set, the fake worker refuses every send with this reason.
        f.worker->send_failure = "the port is gone";
        LogCapture log;
        f.window->run_single();
        f.window->run_pulse();
        QVERIFY(f.prompts.shown.isEmpty()); // said after the step that sent it
        QCoreApplication::processEvents();
        QCOMPARE(ran.count(), 0);
        const QStringList said = log.texts("velora.pulses");
        // Both failed commands are logged; the first names its "cycle" command and ends with the
        // worker's reason. The user still sees only one Pulse Error box for the two.
        QCOMPARE(said.size(), 2);
        QVERIFY2(said[0].contains(QStringLiteral("\"cycle\"")) &&
                     said[0].endsWith(QStringLiteral(": the port is gone")),
                 qPrintable(said[0]));
        QCOMPARE(f.prompts.shown.size(), 1);
        QCOMPARE(f.prompts.shown[0].title, QStringLiteral("Pulse Error"));

        // After the reset the same run goes out, fires the signal once and adds no prompt.
        f.worker->send_failure.reset();
        f.window->run_single();
        QCoreApplication::processEvents();
        QCOMPARE(ran.count(), 1);
        QCOMPARE(f.prompts.shown.size(), 1);
    }

    void edit_then_select_keeps_edit()
    {
        PulseWindowFixture f(true, {QStringLiteral("a"), QStringLiteral("b")});
        // Answering the initial fetches fills the list with both names, unmarked.
        f.answer_gets();
        QCOMPARE(f.list_texts(), (QStringList{"a", "b"}));
        f.window->select_pulse_by_name(QStringLiteral("a"));
        f.editor(0)->ui().spin_time->setValue(777);
        // Editing a step marks the name with "* " in the list straight away.
        QCOMPARE(f.list_texts(), (QStringList{"* a", "b"}));
        f.window->select_pulse_by_name(QStringLiteral("b"));
        // Selecting another pulse stores the edit in the record and flags it as modified, while
        // "b" stays clean. Returning to "a" loads 777 back into the editor.
        QCOMPARE(f.window->library()->pulses()["a"].steps[0].length, 777);
        QVERIFY(f.window->library()->pulses()["a"].is_modified);
        QVERIFY(!f.window->library()->pulses()["b"].is_modified);
        QCOMPARE(f.list_texts(), (QStringList{"* a", "b"}));
        f.window->select_pulse_by_name(QStringLiteral("a"));
        QCOMPARE(f.editor(0)->to_ui_dict().length, 777);
    }

    void step_operations()
    {
        PulseWindowFixture f(false);
        f.window->add_pulse();
        f.window->add_step();
        f.window->add_step();
        // The third step's length is set to 300, and its left button swaps it with the second, so
        // index 1 now holds 300.
        f.editor(2)->ui().spin_time->setValue(300);
        (f.editor(2)->ui().btn_left)->click();
        QCOMPARE(f.window->current_record()->steps[1].length, 300);
        f.window->move_step(0, -1); // outside: nothing
        // With three steps, target 3 is out of range, so 300 stays at index 1.
        f.window->move_step(2, 3);
        QCOMPARE(f.window->current_record()->steps[1].length, 300);
        // Deleting at 1, then 0, then 0 removes all three steps in turn.
        f.window->delete_step(1);
        f.window->delete_step(0);
        f.window->delete_step(0);
        QVERIFY(f.window->current_record()->steps.isEmpty());
        // Even when ready, a pulse with no steps cannot be saved or run; adding steps stays
        // enabled.
        f.set_ready();
        f.window->update_buttons();
        QVERIFY(!f.window->ui().btn_save->isEnabled());
        QVERIFY(!f.window->ui().btn_single->isEnabled());
        QVERIFY(!f.window->ui().btn_run->isEnabled());
        QVERIFY(f.window->ui().btn_add_step->isEnabled());
    }

    void renaming_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name_after");
        QTest::addColumn<QString>("warning");
        // Typed names are trimmed before checking. A blank name is refused silently, while a name
        // with other characters, or one already taken, is refused with a warning.
        QTest::newRow("valid") << "alpha"
                               << "alpha"
                               << "";
        QTest::newRow("same with spaces") << "  pulse 1 "
                                          << "pulse 1"
                                          << "";
        QTest::newRow("empty") << "   "
                               << "pulse 1"
                               << "";
        QTest::newRow("hyphen") << "a-b"
                                << "pulse 1"
                                << "Name must contain only ASCII letters, numbers, and spaces.";
        QTest::newRow("taken") << "pulse 2"
                               << "pulse 1"
                               << "A pulse with this name already exists.";
    }
    void renaming()
    {
        QFETCH(QString, typed);
        QFETCH(QString, name_after);
        QFETCH(QString, warning);
        PulseWindowFixture f(true, {QStringLiteral("pulse 1"), QStringLiteral("pulse 2")});
        f.answer_gets();
        f.window->select_pulse_by_name(QStringLiteral("pulse 1"));
        f.window->ui().edit_name->setText(typed);
        f.window->rename_current_pulse();
        QCOMPARE(*f.window->current_pulse_name(), name_after);
        // The field is compared trimmed, since in each row its trimmed text must equal the current
        // name.
        QCOMPARE(f.window->ui().edit_name->text().trimmed(), name_after);
        QCOMPARE(f.prompts.shown.isEmpty() ? QString() : f.prompts.shown[0].text, warning);
        // A record counts as modified only when its name actually changed. "  pulse 1 " trims back
        // to the old name and stays clean.
        QCOMPARE(f.window->library()->pulses()[name_after].is_modified, name_after != QStringLiteral("pulse 1"));
    }

    void renaming_twice_keeps_first_name()
    {
        PulseWindowFixture f(true, {QStringLiteral("pulse 1")});
        // One stored pulse with a single step is loaded; it is then renamed to "alpha", then
        // "gamma", and finally "beta".
        f.answer_gets(R"([{"mode": 6, "length": 100, "current": 1.0}])");
        for (const char *n : {"alpha", "gamma"}) {
            f.window->ui().edit_name->setText(QString::fromLatin1(n));
            f.window->rename_current_pulse();
        }
        // Enter in the name field renames and presses no button.
        f.window->show();
        f.window->ui().edit_name->setFocus();
        f.window->ui().edit_name->setText(QStringLiteral("beta"));
        // Return in the name field confirms the rename without pressing a default button.
        QTest::keyClick(f.window->ui().edit_name, Qt::Key_Return);
        QCOMPARE(f.window->library()->order(), QStringList{"beta"});
        // old_name keeps the name the instrument knows, "pulse 1", across all three renames.
        QCOMPARE(f.window->library()->pulses()["beta"].old_name, QStringLiteral("pulse 1"));
        QCOMPARE(f.list_texts(), QStringList{"* beta"});
    }

    void deleting()
    {
        PulseWindowFixture f(true, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        f.answer_gets();
        // The new, unsaved pulse is removed locally without any command, and "c" becomes current.
        f.window->add_pulse();
        f.worker->clear_sent();
        f.window->delete_pulse(); // new and never saved: local only
        QVERIFY(f.worker->sent.isEmpty());
        QCOMPARE(f.window->library()->order(), (QStringList{"a", "b", "c"}));
        QCOMPARE(*f.window->current_pulse_name(), QStringLiteral("c"));

        f.window->select_pulse_by_name(QStringLiteral("b"));
        f.window->delete_pulse();
        QCOMPARE(f.worker->sent_texts(), QStringList{R"({"pulse":{"action":"delete","name":"b"}})"});
        QCOMPARE(f.window->library()->order().size(), 3); // until the instrument confirms
        // The instrument's "deleted" reply is what removes "b"; "c" then becomes current and the
        // pending delete is cleared.
        f.reply(R"({"action": "deleted", "name": "b"})");
        QCOMPARE(f.window->library()->order(), (QStringList{"a", "c"}));
        QCOMPARE(*f.window->current_pulse_name(), QStringLiteral("c"));
        QVERIFY(!f.window->library()->pending_delete());
    }

    void close_guard_data()
    {
        QTest::addColumn<QString>("change"); // none, a new pulse, or a name typed but not confirmed
        QTest::addColumn<int>("answer");     // 0 Discard, 1 Cancel
        QTest::addColumn<bool>("closed");
        QTest::newRow("nothing unsaved") << "" << -1 << true;
        QTest::newRow("unsaved, cancel") << "new pulse" << 1 << false;
        // Dismissing the box without a choice keeps the window open, just like Cancel.
        QTest::newRow("unsaved, closed box") << "new pulse" << -1 << false;
        QTest::newRow("unsaved, discard") << "new pulse" << 0 << true;
        QTest::newRow("name typed, cancel") << "typed name" << 1 << false;
        QTest::newRow("name typed, discard") << "typed name" << 0 << true;
    }
    void close_guard()
    {
        QFETCH(QString, change);
        QFETCH(int, answer);
        QFETCH(bool, closed);
        const bool unsaved = !change.isEmpty();
        const bool typed = change == QLatin1String("typed name");
        // In the typed case, one stored pulse is loaded and selected, so the only unsaved change
        // is the unconfirmed text in the name field.
        PulseWindowFixture f(true, typed ? QStringList{QStringLiteral("Bosch A")} : QStringList{});
        if (typed) {
            f.answer_gets();
            f.window->select_pulse_by_name(QStringLiteral("Bosch A"));
            QVERIFY(!f.window->library()->any_modified());
            // Typed, and the window closed before Return or a change of focus confirmed it.
            f.window->ui().edit_name->setText(QStringLiteral("Bosch B"));
        } else if (unsaved) {
            f.window->add_pulse();
        }
        f.window->show();
        QSignalSpy finished(f.window, &QDialog::finished);
        f.worker->clear_sent();
        f.prompts.choice_answers = {answer};
        (f.window->ui().btn_cancel)->click();
        QCOMPARE(f.prompts.shown.size(), unsaved ? 1 : 0);
        if (unsaved)
            QCOMPARE(f.prompts.shown[0].title, QStringLiteral("Unsaved Changes"));
        QCOMPARE(f.window->isVisible(), !closed);
        // Only an accepted close emits finished once, stops the screen guard and sends usb_exit; a
        // refused close does none of these.
        QCOMPARE(finished.count(), closed ? 1 : 0);
        QCOMPARE(f.window->screen_guard_timer()->isActive(), !closed);
        QCOMPARE(f.worker->sent_texts().contains(R"({"ui":"usb_exit"})"), closed);
    }

    void usb_mode_guard()
    {
        PulseWindowFixture f(true);
        // session_play reports a screen to the session as if the instrument had sent it.
        session_play::report_screen(f.mw->session(), QStringLiteral("Main"));
        f.worker->clear_sent();
        f.window->show();
        // On showing, the window starts a 1000 ms guard and immediately asks for USB mode, because
        // the screen is Main.
        QVERIFY(f.window->screen_guard_timer()->isActive());
        QCOMPARE(f.window->screen_guard_timer()->interval(), 1000);
        QCOMPARE(f.worker->sent_texts(), QStringList{R"({"ui":"usb_mode"})"});

        // Each return to USB Mode fetches the name list again.
        for (int round = 0; round < 2; ++round) {
            f.worker->clear_sent();
            session_play::report_screen(f.mw->session(), QStringLiteral("USB Mode")); // the report fetches
            QCOMPARE(f.worker->sent_texts(), QStringList{R"({"pulse":{"action":"list"}})"});
            // Calling the handler again with the same screen sends nothing more, because the
            // window is already ready.
            f.window->on_parent_screen_changed(f.mw->session()->screen().active_screen); // still ready: no second list
            QCOMPARE(f.worker->sent.size(), 1);
            f.worker->clear_sent();
            session_play::report_screen(f.mw->session(), QStringLiteral("Main")); // the report asks back
            QCOMPARE(f.worker->sent_texts(), QStringList{R"({"ui":"usb_mode"})"});
        }
        // Not safe to switch: the guard waits.
        f.worker->clear_sent();
        // With safe_to_switch false, a guard tick leaves the instrument on its current screen and
        // sends nothing.
        session_play::report_safe_to_switch(f.mw->session(), false);
        f.window->guard_usb_mode();
        QVERIFY(f.worker->sent.isEmpty());
    }

    void busy_locks_all_but_cancel()
    {
        PulseWindowFixture f(true, {QStringLiteral("a"), QStringLiteral("b")});
        // Just after opening with two names, the window is busy fetching them, so every listed
        // control is disabled and only Cancel works.
        QVERIFY(f.window->is_device_load_busy());
        for (QWidget *w :
             QList<QWidget *>{f.window->ui().list_pulses, f.window->ui().edit_name, f.window->ui().spin_count,
                              f.window->ui().spin_ppm, f.window->ui().btn_add, f.window->ui().btn_delete,
                              f.window->ui().btn_import, f.window->ui().btn_export, f.window->ui().btn_add_step,
                              f.window->ui().btn_single, f.window->ui().btn_run, f.window->ui().btn_save,
                              f.window->ui().btn_save_all, f.window->ui().btn_reset, f.window->ui().chk_voltage_graph})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(f.window->ui().btn_cancel->isEnabled());
        f.answer_gets();
        // Once the replies arrive, the busy state ends and the list and step editors are enabled
        // again.
        QVERIFY(!f.window->is_device_load_busy());
        QVERIFY(f.window->ui().list_pulses->isEnabled());
        QVERIFY(f.editor(0)->ui().spin_time->isEnabled());
    }

    void main_window_opens_raises_and_forgets()
    {
        PulseWindowFixture f(true);
        // The first request creates and shows the window, and a second request reuses it. Closing
        // makes the main window forget it, so the next request builds a new one.
        f.mw->request_manage_pulses_window();
        QPointer<ManagePulsesWindow> first = f.mw->manage_pulses_window();
        QVERIFY(first && first->isVisible());
        f.mw->request_manage_pulses_window();
        QCOMPARE(f.mw->manage_pulses_window(), first.data());
        first->close();
        QVERIFY(!f.mw->manage_pulses_window());
        f.mw->request_manage_pulses_window();
        QVERIFY(f.mw->manage_pulses_window() && f.mw->manage_pulses_window() != first.data());
    }

    void retranslation_keeps_state()
    {
        PulseWindowFixture f(false);
        f.window->add_pulse();
        // Mode index 4 is chosen before retranslating, and retranslate_ui must keep that choice
        // while renewing the texts.
        f.editor(0)->ui().combo_mode->setCurrentIndex(4);
        f.window->retranslate_ui();
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Manage Pulses"));
        QCOMPARE(f.window->ui().btn_add_step->text(), QStringLiteral("+"));
        QCOMPARE(f.editor(0)->to_ui_dict().mode, 4);
    }
};

// QTEST_MAIN runs the slots in order. The .moc include supports the Q_OBJECT class declared in
// this .cpp file.
QTEST_MAIN(TestManagePulses)
#include "test_manage_pulses.moc"
