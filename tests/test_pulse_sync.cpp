/*
 * Checks how the pulse library window exchanges messages with the instrument, driven through
 * PulseWindowFixture. The fixture's helpers deliver replies, answer pulse requests, advance time,
 * and record what the window sent and which prompts it showed. The tests cover name lists merged
 * with unsaved work, fetching pulses one at a time with a timeout, saving in turn, renaming,
 * deleting and resetting, and the cycle messages sent for runs. They also check that merely
 * viewing, exporting, running or saving a pulse keeps values the editors round for display. A
 * final test checks the order in which replies are classified.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include "core/pulse_sync.h"
#include "pulse_window_fixture.h"
#include "session_play.h"

namespace {
// Neither value can be shown exactly in the editors. pwm 32767 reads as 32767 / 625 = 52.4272 and
// is displayed as 52.4, and current 1.234 has more decimals than its spin box shows.
const char *FINE_PULSE = R"({"name": "fine", "steps": [{"mode": 0, "length": 400, "pwm": 32767},
                                                       {"mode": 2, "length": 200, "current": 1.234}]})";

// Compact JSON text of a message, compared whole or searched for fragments.
QByteArray dump(const DeviceMessage &m)
{
    return QByteArray::fromStdString(m.dump());
}
} // namespace

class TestPulseSync : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A reply is read as a name list when it is a bare array, or an object with "list" or "names";
    // "list" wins when both are present. Any other reply leaves the old list ("old") in place.
    void name_list_shapes_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("array, names as listed")
            << QByteArray(R"(["a", " a ", "", " ", "b", "a"])") << QStringList{"a", " a ", "b"};
        // A number in the list is taken as its text, so 5 becomes "5".
        QTest::newRow("list member") << QByteArray(R"({"list": ["x", 5]})") << QStringList{"x", "5"};
        QTest::newRow("names member") << QByteArray(R"({"names": ["y"]})") << QStringList{"y"};
        QTest::newRow("list before names") << QByteArray(R"({"names": ["y"], "list": ["x"]})") << QStringList{"x"};
        QTest::newRow("status only: ignored")
            << QByteArray(R"({"status": {"state": "running"}})") << QStringList{"old"};
        QTest::newRow("text: ignored") << QByteArray(R"("a")") << QStringList{"old"};
    }
    void name_list_shapes()
    {
        QFETCH(QByteArray, payload);
        PulseWindowFixture f(true, {QStringLiteral("old")});
        // Answers the fetch of "old" first, so the list reply below arrives with no fetch waiting.
        f.answer_gets();
        f.reply(DeviceMessage::parse(payload.toStdString()));
        QTEST(f.window->library()->order(), "order");
    }

    void name_list_keeps_unsaved_work()
    {
        PulseWindowFixture f(true, {QStringLiteral("a"), QStringLiteral("b")});
        f.answer_gets();
        f.window->add_pulse(); // pulse 1, unsaved
        f.window->select_pulse_by_name(QStringLiteral("a"));
        // "a" is now modified, and "pulse 1" was never saved.
        f.editor(0)->ui().spin_time->setValue(555);
        f.reply(R"(["b", "a"])");
        // The instrument's order comes first, and the unsaved local pulse is appended after it.
        QCOMPARE(f.window->library()->order(), (QStringList{"b", "a", "pulse 1"}));
        QCOMPARE(f.window->library()->pulses()["a"].steps[0].length, 555);
        QCOMPARE(*f.window->current_pulse_name(), QStringLiteral("a"));
        // The first two names were fetched at startup. Of the new list, only the unmodified "b" is
        // fetched again, because "a" keeps its local edit.
        QCOMPARE(f.got_names().mid(2), QStringList{"b"}); // only the unmodified one is fetched again

        f.answer_gets();
        f.reply("[]");
        // An empty list removes the unmodified "b" but keeps the modified "a" and the unsaved
        // "pulse 1".
        QCOMPARE(f.window->library()->order(), (QStringList{"a", "pulse 1"}));
    }

    void empty_list_clears_editor()
    {
        PulseWindowFixture f(true, {QStringLiteral("a")});
        f.answer_gets();
        f.reply("[]");
        // With nothing modified, an empty list clears the library, the selection, the step editors
        // and the name field.
        QVERIFY(f.window->library()->order().isEmpty());
        QVERIFY(!f.window->current_pulse_name());
        QVERIFY(f.window->ui().step_editors.isEmpty());
        QVERIFY(f.window->ui().edit_name->text().isEmpty());
    }

    void long_list_shown_in_full()
    {
        PulseWindowFixture f(true);
        DeviceMessage names = DeviceMessage::array();
        for (int i = 0; i < 35; ++i)
            names.push_back("p" + std::to_string(i));
        f.reply(names);
        f.answer_gets();
        QCOMPARE(f.window->library()->order().size(), 35);
        // All 35 names are kept, and the add button stays disabled with this many pulses.
        QVERIFY(!f.window->ui().btn_add->isEnabled());
    }

    void fetching_one_by_one_under_lock()
    {
        PulseWindowFixture f(true);
        f.reply(R"(["a", "b", "c"])");
        // Only the first name is requested. The next request waits until this one is answered or
        // times out.
        QCOMPARE(f.got_names(), QStringList{"a"});
        QVERIFY(f.mw->session()->is_open(f.window->library()->fetch_request()));
        // Adding is disabled while a fetch is open.
        QVERIFY(!f.window->ui().btn_add->isEnabled());
        // Not yet at its 1000 ms, the fetch still waits; then it is given up and the next goes.
        f.pass_ms(PulseLibrary::kGetTimeoutMs - 1);
        QCOMPARE(f.window->library()->fetching(), std::optional<QString>(QStringLiteral("a")));
        f.pass_ms(2);
        QCOMPARE(f.got_names(), (QStringList{"a", "b"}));
        // A refusal answers the oldest request still open, the late one for "a"; it is shown, and
        // the fetch of "b" still waits for its own answer.
        f.reply(R"({"action": "error", "error": "Pulse not found", "name": "a"})");
        QCOMPARE(f.prompts.shown.size(), 1);
        QCOMPARE(f.prompts.shown[0].title, QStringLiteral("Pulse Error"));
        QCOMPARE(f.prompts.shown[0].text, QStringLiteral("Pulse not found"));
        QCOMPARE(f.window->library()->fetching(), std::optional<QString>(QStringLiteral("b")));
        // A refused fetch leaves "a" marked as not loaded from the device.
        QVERIFY(!f.window->library()->pulses()["a"].loaded_from_device);
        f.reply(R"({"name": "b", "steps": [{"mode": 1, "length": 10, "current": 1}]})");
        QCOMPARE(f.got_names(), (QStringList{"a", "b", "c"}));
        QVERIFY(f.window->library()->pulses()["b"].loaded_from_device);
        // The pulse list stays disabled until the last fetch, "c", is answered.
        QVERIFY(!f.window->ui().list_pulses->isEnabled());
        f.reply(R"({"name": "c", "steps": []})");
        QVERIFY(!f.window->is_device_load_busy());
        QVERIFY(f.window->ui().list_pulses->isEnabled());
        // No steps: none made up.
        QVERIFY(f.window->library()->pulses()["c"].steps.isEmpty());
        // An empty step list is stored as it came, with no default step added.
        QVERIFY(f.window->library()->pulses()["c"].kept_whole());
        f.window->library()->request_pulse(QStringLiteral("c")); // a refusal answers a request
        f.reply(R"({"action": "error", "name": "x"})");
        // A refusal without an "error" text shows the fixed text "Unknown pulse error".
        QCOMPARE(f.prompts.shown.last().text, QStringLiteral("Unknown pulse error"));
    }

    void pulse_reply_keeps_six_steps()
    {
        PulseWindowFixture f(true, {QStringLiteral("a")});
        DeviceMessage r = DeviceMessage::parse(R"({"name": "a", "steps": []})");
        for (int i = 0; i < 8; ++i)
            r["steps"].push_back({{"mode", 6}, {"length", 10 + i}, {"current", 2500}});
        f.reply(r);
        const PulseRecord &rec = f.window->library()->pulses()["a"];
        QCOMPARE(rec.steps.size(), 6);
        // Only the first six steps are kept, so the last one kept has length 10 + 5 = 15.
        QCOMPARE(rec.steps[5].length, 15);
        // The reply's 2500 is stored as 2.5.
        QCOMPARE(rec.steps[0].current, 2.5);
        QVERIFY(rec.loaded_from_device && !rec.is_modified);
        QCOMPARE(f.window->ui().step_editors.size(), 6);
    }

    void save_all_sends_valid_pulses_in_turn()
    {
        PulseWindowFixture f(true);
        f.reply("[]"); // nothing is saved before the instrument has named its pulses
        f.window->add_pulse();
        f.window->add_pulse();
        f.window->add_pulse();
        f.window->select_pulse_by_name(QStringLiteral("pulse 2"));
        // Deleting pulse 2's only step leaves it with no steps, so save_all skips it.
        f.window->delete_step(0); // no steps: invalid
        f.worker->clear_sent();
        f.window->save_all();
        // Saves go one at a time: only pulse 1 is sent until its "saved" reply arrives.
        QCOMPARE(f.pulse_commands("save").size(), 1);
        QCOMPARE(f.pulse_commands("save")[0]["name"], "pulse 1");
        f.reply(R"({"action": "saved", "name": "someone else"})"); // not ours: waits
        QCOMPARE(f.pulse_commands("save").size(), 1);
        f.reply(R"({"action": "saved", "name": "pulse 1"})");
        QCOMPARE(f.pulse_commands("save").size(), 2);
        QCOMPARE(f.pulse_commands("save")[1]["name"], "pulse 3");
        f.reply(R"({"action": "saved", "name": "pulse 3"})");
        // "* " marks pulse 2, which is still unsaved.
        QCOMPARE(f.list_texts(), (QStringList{"pulse 1", "* pulse 2", "pulse 3"}));
        QVERIFY(f.window->library()->pulses()["pulse 3"].ever_saved_to_device);
        QVERIFY(f.window->library()->save_queue().isEmpty());
    }

    void rename_save_and_reset()
    {
        PulseWindowFixture f(true, {QStringLiteral("pulse 1")});
        f.reply(R"({"name": "pulse 1", "steps": [{"mode": 6, "length": 100, "current": 1.0}]})");
        f.window->ui().edit_name->setText(QStringLiteral("alpha"));
        f.window->rename_current_pulse();
        f.worker->clear_sent();
        f.window->save_current();
        // A renamed pulse is saved under the instrument's old name, with the new one in
        // "new_name".
        QCOMPARE(f.worker->sent_texts(),
                 QStringList{R"({"pulse":{"action":"save","name":"pulse 1","steps":[{"mode":6,"length":100,)"
                             R"("current":1.0}],"new_name":"alpha"}})"});
        f.reply(R"({"action": "saved", "name": "pulse 1"})");
        QCOMPARE(f.list_texts(), QStringList{"alpha"});
        // Once saved, the pulse is listed as "alpha" and no longer holds an old name.
        QVERIFY(f.window->library()->pulses()["alpha"].old_name.isEmpty());

        // Renamed again, then reset: the instrument's copy and name come back.
        f.window->ui().edit_name->setText(QStringLiteral("beta"));
        f.window->rename_current_pulse();
        QVERIFY(f.window->ui().btn_reset->isEnabled());
        f.worker->clear_sent();
        f.window->reload_current();
        // A reset requests the pulse under its instrument name "alpha", not the edited name
        // "beta".
        QCOMPARE(f.worker->sent_texts(), QStringList{R"({"pulse":{"action":"get","name":"alpha"}})"});
        f.reply(R"({"name": "alpha", "steps": [{"mode": 12, "length": 50, "pwm": 31250}]})");
        QCOMPARE(f.list_texts(), QStringList{"alpha"});
        QCOMPARE(*f.window->current_pulse_name(), QStringLiteral("alpha"));
        QCOMPARE(f.window->ui().edit_name->text(), QStringLiteral("alpha"));
        const EditorStep back = f.window->library()->pulses()["alpha"].steps.value(0);
        // Only four fields are copied, so "original" and the other members stay out of the
        // comparison. Mode 12 reads as editor mode 4, and pwm 31250 / 625 = 50.0.
        QCOMPARE(EditorStep({back.mode, back.length, back.pwm, back.current}), (EditorStep{4, 50, 50.0, 0.0}));
        // The step also keeps the instrument's exact message.
        QCOMPARE(back.original, DeviceMessage::parse(R"({"mode": 12, "length": 50, "pwm": 31250})"));
    }

    void deleting_a_renamed_pulse_uses_the_instruments_name()
    {
        PulseWindowFixture f(true, {QStringLiteral("a"), QStringLiteral("b")});
        f.answer_gets();
        f.window->ui().edit_name->setText(QStringLiteral("z"));
        f.window->rename_current_pulse();
        f.worker->clear_sent();
        f.window->delete_pulse();
        // Deleting a renamed pulse sends the name the instrument knows, "a", not "z".
        QCOMPARE(f.worker->sent_texts(), QStringList{R"({"pulse":{"action":"delete","name":"a"}})"});
        f.reply(R"({"action": "deleted", "name": "a"})");
        QCOMPARE(f.window->library()->order(), QStringList{"b"});
    }

    void error_while_deleting_reloads_the_list()
    {
        PulseWindowFixture f(true, {QStringLiteral("a")});
        f.answer_gets();
        f.window->delete_pulse();
        f.worker->clear_sent();
        f.reply(R"({"action": "error", "error": "Flash busy", "name": "a"})");
        // An error while a delete is pending asks for the whole list again, clears the pending
        // delete and keeps "a".
        QCOMPARE(f.worker->sent_texts(), QStringList{R"({"pulse":{"action":"list"}})"});
        QVERIFY(!f.window->library()->pending_delete());
        QCOMPARE(f.window->library()->order(), QStringList{"a"});
    }

    // The count and ppm come from the spin boxes; "Single" always sends count 1 at 60. Each step
    // sends mode, length and either pwm or current. With the voltage graph on, modes 1, 6 and 4 go
    // out as 9, 14 and 12, while Debug's 16 stays the same.
    void run_messages_data()
    {
        QTest::addColumn<bool>("voltage_graph");
        QTest::addColumn<bool>("single");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("run") << false << false
                             << QByteArray(
                                    R"({"pulse":{"action":"cycle","count":7,"ppm":120,"steps":[)"
                                    R"({"mode":1,"length":100,"current":0.0},{"mode":6,"length":100,"current":1.0},)"
                                    R"({"mode":4,"length":100,"pwm":0.0},{"mode":16,"length":100,"current":1.0}],)"
                                    R"("buffer":"full"}})");
        QTest::newRow("run, voltage graph")
            << true << false
            << QByteArray(R"({"pulse":{"action":"cycle","count":7,"ppm":120,"steps":[)"
                          R"({"mode":9,"length":100,"current":0.0},{"mode":14,"length":100,"current":1.0},)"
                          R"({"mode":12,"length":100,"pwm":0.0},{"mode":16,"length":100,"current":1.0}],)"
                          R"("buffer":"full"}})");
        QTest::newRow("single") << false << true
                                << QByteArray(
                                       R"({"pulse":{"action":"cycle","count":1,"ppm":60,"steps":[)"
                                       R"({"mode":1,"length":100,"current":0.0},{"mode":6,"length":100,"current":1.0},)"
                                       R"({"mode":4,"length":100,"pwm":0.0},{"mode":16,"length":100,"current":1.0}],)"
                                       R"("buffer":"full"}})");
    }
    void run_messages()
    {
        QFETCH(bool, voltage_graph);
        QFETCH(bool, single);
        PulseWindowFixture f(true);
        f.window->add_pulse();
        f.window->add_step();
        f.window->add_step();
        f.window->add_step();
        // Steps added after the first default to mode 6 with current 1.0. Only steps 2 and 3 are
        // changed here.
        f.editor(2)->ui().combo_mode->setCurrentIndex(4); // 14 V PWM
        f.editor(3)->ui().combo_mode->setCurrentIndex(8); // Debug
        f.window->ui().spin_count->setValue(7);
        f.window->ui().spin_ppm->setValue(120);
        f.window->ui().chk_voltage_graph->setChecked(voltage_graph);
        // Buttons are updated first so that the clicked button is enabled.
        f.window->update_buttons();
        f.worker->clear_sent();
        (single ? f.window->ui().btn_single : f.window->ui().btn_run)->click();
        QCOMPARE(f.worker->sent.size(), 1);
        QTEST(dump(f.worker->sent[0]), "expected");
        // Running sends the steps but leaves the pulse modified.
        QVERIFY(f.window->library()->pulses()["pulse 1"].is_modified); // running does not save
    }

    void run_refused_data()
    {
        QTest::addColumn<QString>("why");
        QTest::newRow("not ready") << "not ready";
        QTest::newRow("busy") << "busy";
        QTest::newRow("too long at rate") << "invalid";
    }
    // Steps of 130000 + 20000 = 150000 μs do not fit one period at 500 per minute, which is
    // 60000000 / 500 = 120000 μs. At 60 per minute the period is 1000000 μs, so "Single" fits.
    void run_refused()
    {
        QFETCH(QString, why);
        PulseWindowFixture f(true, {QStringLiteral("a")});
        f.answer_gets(
            R"([{"mode": 1, "length": 130000, "current": 1.0}, {"mode": 1, "length": 20000, "current": 1.0}])");
        f.window->ui().spin_ppm->setValue(500);
        if (why == QLatin1String("not ready"))
            session_play::report_screen(f.mw->session(), QStringLiteral("Main"));
        if (why == QLatin1String("busy"))
            f.reply(R"(["a", "b"])");
        f.worker->clear_sent();
        // "Single" checks the pulse at 60 pulses per minute, where this one fits.
        if (why != QLatin1String("invalid"))
            f.window->run_single();
        f.window->run_pulse();
        QVERIFY(f.pulse_commands("cycle").isEmpty());
        // Each refusal is silent: no cycle is sent and no prompt is shown.
        QVERIFY(f.prompts.shown.isEmpty());
    }

    void long_pulse_runs_at_a_low_rate()
    {
        PulseWindowFixture f(true, {QStringLiteral("a")});
        f.answer_gets(
            R"([{"mode": 1, "length": 130000, "current": 1.0}, {"mode": 1, "length": 20000, "current": 1.0}])");
        // At 300 per minute the period is 60000000 / 300 = 200000 μs, which leaves room for
        // 150000.
        f.window->ui().spin_ppm->setValue(300);
        f.window->update_buttons();
        QVERIFY(!f.window->ui().btn_single->isEnabled());
        QVERIFY(f.window->ui().btn_run->isEnabled());
        f.window->run_pulse();
        QCOMPARE(f.pulse_commands("cycle").size(), 1);
    }

    // Looking at a pulse never changes it; a real edit does.
    void viewing_keeps_fine_values_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("export") << "export";
        QTest::newRow("run") << "run";
        QTest::newRow("save") << "save";
    }
    void viewing_keeps_fine_values()
    {
        QFETCH(QString, path);
        PulseWindowFixture f(true, {QStringLiteral("other"), QStringLiteral("fine")});
        f.reply(R"({"name": "other", "steps": [{"mode": 1, "length": 100, "current": 2.0}]})");
        f.reply(FINE_PULSE); // the answer to the request for it
        f.window->select_pulse_by_name(QStringLiteral("fine"));
        // The editor shows 52.4, while the record keeps 52.4272.
        QCOMPARE(f.editor(0)->ui().spin_pwm->text(), QStringLiteral("52.4"));
        const QString file = f.dir.filePath(QStringLiteral("lib.json"));
        f.worker->clear_sent();
        if (path == QLatin1String("export")) {
            f.prompts.path_answers = {file};
            f.window->export_pulses();
            // Exactly one prompt is shown, telling where the file went, so the pulse is not seen
            // as unsaved.
            QCOMPARE(f.prompts.shown.size(), 1); // where it went, no "Unsaved" warning
            QCOMPARE(f.prompts.shown[0].title, QStringLiteral("Export Pulses"));
            QFile in(file);
            QVERIFY(in.open(QIODevice::ReadOnly));
            const QByteArray text = in.readAll();
            QVERIFY(text.contains("\"pwm\": 52.4272"));
            QVERIFY(text.contains("\"current\": 1.234"));
        } else if (path == QLatin1String("run")) {
            f.window->run_pulse();
            // The run sends the record's value, not the value shown in the editor.
            QVERIFY(dump(f.pulse_commands("cycle").value(0)).contains(R"("pwm":52.4272)"));
        } else {
            f.window->save_current();
            const QByteArray saved = dump(f.pulse_commands("save").value(0));
            QVERIFY2(saved.contains(R"("pwm":52.4272)") && saved.contains(R"("current":1.234)"), saved);
            // Answered before the edit below: a second save of a pulse waits for the first's answer.
            f.reply(R"({"action": "saved", "name": "fine"})");
        }
        const PulseRecord &rec = f.window->library()->pulses()["fine"];
        QVERIFY(!rec.is_modified);
        // An exact comparison: the stored value must be exactly 32767 / 625, unrounded.
        QCOMPARE(rec.steps[0].pwm, 32767.0 / 625.0);
        QCOMPARE(rec.steps[1].current, 1.234);
        // There is no "* " mark, so viewing did not modify the pulse.
        QCOMPARE(f.list_texts(), (QStringList{"other", "fine"}));

        // A real edit replaces the step with what is shown.
        f.editor(0)->ui().spin_pwm->setValue(52.5);
        QVERIFY(f.window->library()->pulses()["fine"].is_modified);
        f.worker->clear_sent();
        f.window->run_pulse();
        f.window->save_current();
        // After the edit, both the run and the save send 52.5.
        QVERIFY(dump(f.pulse_commands("cycle").value(0)).contains(R"("pwm":52.5)"));
        QVERIFY(dump(f.pulse_commands("save").value(0)).contains(R"("pwm":52.5)"));
        QCOMPARE(f.window->library()->pulses()["fine"].steps[1].current, 1.234); // the untouched step keeps its value
    }

    void reply_classification_order()
    {
        using pulse_sync::ReplyKind;
        // Returns only the kind of reply that classify_reply finds for the parsed JSON.
        const auto kind = [](const char *json) { return pulse_sync::classify_reply(DeviceMessage::parse(json)).kind; };
        // A "list" member outranks a "saved" action.
        QCOMPARE(kind(R"({"action": "saved", "name": "a", "list": []})"), ReplyKind::NameList);
        // A "deleted" or "saved" action outranks "steps".
        QCOMPARE(kind(R"({"action": "deleted", "name": "a", "steps": []})"), ReplyKind::Deleted);
        QCOMPARE(kind(R"({"action": "saved", "name": "a", "steps": []})"), ReplyKind::Saved);
        // An empty name, missing steps, or a reply that is not an object is ignored.
        QCOMPARE(kind(R"({"name": "", "steps": []})"), ReplyKind::Ignored);
        QCOMPARE(kind(R"({"name": "a"})"), ReplyKind::Ignored);
        QCOMPARE(kind("42"), ReplyKind::Ignored);
    }
};

QTEST_MAIN(TestPulseSync)
#include "test_pulse_sync.moc"
