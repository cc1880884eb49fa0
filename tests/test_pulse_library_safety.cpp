#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include "pulse_library_model.h"
#include "pulse_window_fixture.h"
#include "session_play.h"

// The pulse library must never lose a technician's edit nor overwrite a pulse on the instrument.
// First a table of short scripted sequences, each one way this went wrong; then random sequences
// of user actions and instrument events checked against an instrument with its own pulse store.

namespace {

QByteArray dump(const DeviceMessage &m)
{
    return QByteArray::fromStdString(m.dump());
}

void rename_to(PulseWindowFixture &f, const char *name)
{
    f.window->ui().edit_name->setText(QString::fromLatin1(name));
    Q_EMIT f.window->ui().edit_name->editingFinished();
}

// Closing asks before unsaved work is thrown away; "Cancel" keeps the window open.
bool closing_asks(PulseWindowFixture &f)
{
    f.window->show();
    f.prompts.shown.clear();
    f.prompts.choice_answers = {1};
    f.window->ui().btn_cancel->click();
    return f.window->isVisible() && f.prompts.shown.size() == 1 &&
           f.prompts.shown[0].title == QStringLiteral("Unsaved Changes");
}

// 1. A "saved" reply marks the record saved only when it still holds what that save sent.
void edit_while_saving(PulseWindowFixture &f)
{
    f.answer_gets();
    f.window->select_pulse_by_name(QStringLiteral("a"));
    f.editor(0)->ui().spin_time->setValue(200);
    f.window->ui().btn_save->click();
    f.editor(0)->ui().spin_time->setValue(300);
    f.reply(R"({"action": "saved", "name": "a"})");
    QCOMPARE(f.list_texts(), (QStringList{"* a", "b"}));
    QVERIFY(f.window->ui().btn_save->isEnabled());
    QVERIFY(closing_asks(f));
    f.worker->clear_sent();
    f.window->ui().btn_save->click();
    QCOMPARE(f.pulse_commands("save").value(0)["steps"][0]["length"], 300);
    f.reply(R"({"action": "saved", "name": "a"})");
    QCOMPARE(f.list_texts(), (QStringList{"a", "b"}));
}

void rename_while_saving(PulseWindowFixture &f)
{
    f.answer_gets();
    f.window->select_pulse_by_name(QStringLiteral("a"));
    f.editor(0)->ui().spin_time->setValue(200);
    f.window->ui().btn_save->click();
    rename_to(f, "c");
    f.reply(R"({"action": "saved", "name": "a"})");
    QCOMPARE(f.list_texts(), (QStringList{"* c", "b"}));
    QVERIFY(closing_asks(f));
    f.worker->clear_sent();
    f.window->ui().btn_save->click();
    QCOMPARE(dump(f.pulse_commands("save").value(0)),
             QByteArray(R"({"action":"save","name":"a","steps":[{"mode":1,"length":200,"current":2.0}],)"
                        R"("new_name":"c"})"));
    f.reply(R"({"action": "saved", "name": "a"})");
    QCOMPARE(f.list_texts(), (QStringList{"c", "b"}));
}

// 2. A pulse the instrument never stored is saved under its own name, renaming nothing.
void rename_never_saved(PulseWindowFixture &f)
{
    f.reply("[]");
    f.window->ui().btn_add->click(); // pulse 1
    rename_to(f, "alpha");
    // The instrument's own "pulse 1" shows up in a later name list.
    f.reply(R"(["pulse 1"])");
    f.answer_gets();
    QCOMPARE(f.window->library()->order(), (QStringList{"pulse 1", "alpha"}));
    f.window->select_pulse_by_name(QStringLiteral("alpha"));
    f.worker->clear_sent();
    f.window->ui().btn_save_all->click();
    QCOMPARE(f.worker->sent_texts(),
             QStringList{R"({"pulse":{"action":"save","name":"alpha","steps":[{"mode":1,"length":100,)"
                         R"("current":0.0}]}})"});
    f.reply(R"({"action": "saved", "name": "alpha"})");
    QCOMPARE(f.list_texts(), (QStringList{"pulse 1", "alpha"}));
}

// 3. Steps that never arrived cannot be built on, and a late answer never replaces edits.
void fetch_timed_out(PulseWindowFixture &f)
{
    QCOMPARE(f.got_names(), QStringList{"a"});
    f.fetch_times_out(); // "a" did not answer; "b" is asked for next
    f.answer_gets();
    QCOMPARE(*f.window->current_pulse_name(), QStringLiteral("a"));
    QVERIFY(f.window->ui().missing_steps_row->isVisibleTo(f.window));
    QVERIFY(f.window->ui().btn_fetch_again->isEnabled());
    for (QWidget *w : QList<QWidget *>{f.window->ui().btn_add_step, f.window->ui().edit_name, f.window->ui().btn_save,
                                       f.window->ui().btn_single, f.window->ui().btn_run})
        QVERIFY(!w->isEnabled());
    f.window->add_step();
    QVERIFY(f.window->library()->pulses()["a"].steps.isEmpty());
    QVERIFY(!f.window->library()->pulses()["a"].is_modified);

    f.worker->clear_sent();
    f.window->ui().btn_fetch_again->click();
    QCOMPARE(f.got_names(), QStringList{"a"});
    f.reply(R"({"name": "a", "steps": [{"mode": 6, "length": 50, "current": 1.0}]})");
    QVERIFY(!f.window->ui().missing_steps_row->isVisibleTo(f.window));
    QVERIFY(f.window->ui().btn_add_step->isEnabled());
    QCOMPARE(f.editor(0)->to_ui_dict().length, 50);
}

void late_reply_after_edit(PulseWindowFixture &f)
{
    f.fetch_times_out();
    f.answer_gets();
    f.window->ui().btn_fetch_again->click();
    // The answer to the first request arrives now and is taken; the second one comes after an edit.
    f.reply(R"({"name": "a", "steps": [{"mode": 6, "length": 50, "current": 1.0}]})");
    f.editor(0)->ui().spin_time->setValue(777);
    f.reply(R"({"name": "a", "steps": [{"mode": 6, "length": 50, "current": 1.0}]})");
    QCOMPARE(f.window->library()->pulses()["a"].steps.value(0).length, 777);
    QCOMPARE(f.editor(0)->to_ui_dict().length, 777);
    QCOMPARE(f.list_texts(), (QStringList{"* a", "b"}));
}

// 4. Steps the editor cannot show go back to the instrument exactly as they came.
const char *KEPT_STEPS[] = {
    R"({"mode":17,"length":300,"current":2500})",         // a mode never offered
    R"({"mode":42,"length":300,"current":1.5,"x":true})", // a mode the editor does not know
    R"({"mode":16,"length":300,"current":1.0})",          // Debug, outside service mode
    R"({"mode":1,"length":200000,"current":1.0})",        // longer than the editor allows
};

void kept_step(PulseWindowFixture &f, int which, const QString &path)
{
    const QByteArray kept(KEPT_STEPS[which]);
    DeviceMessage pulse = DeviceMessage::parse(R"({"name": "k", "steps": []})");
    pulse["steps"].push_back(DeviceMessage::parse(kept.toStdString()));
    pulse["steps"].push_back(DeviceMessage::parse(R"({"mode": 1, "length": 100, "current": 2.0})"));
    f.reply(R"(["k"])");
    f.reply(pulse);
    f.window->ui().chk_voltage_graph->setChecked(true);
    f.worker->clear_sent();
    QByteArray sent;
    if (path == QLatin1String("export")) {
        const QString file = f.dir.filePath(QStringLiteral("kept.json"));
        f.prompts.path_answers = {file};
        f.window->ui().btn_export->click();
        QFile in(file);
        QVERIFY2(in.open(QIODevice::ReadOnly), "file written");
        sent = dump(DeviceMessage::parse(in.readAll().toStdString())["pulses"][0]["steps"][0]);
    } else if (path == QLatin1String("run")) {
        f.window->ui().btn_single->click();
        sent = dump(f.pulse_commands("cycle").value(0)["steps"][0]);
    } else {
        f.editor(1)->ui().spin_time->setValue(150); // a real edit of the other step
        (path == QLatin1String("save") ? f.window->ui().btn_save : f.window->ui().btn_save_all)->click();
        const DeviceMessage save = f.pulse_commands("save").value(0);
        QCOMPARE(save["steps"][1]["length"], 150);
        sent = dump(save["steps"][0]);
    }
    QCOMPARE(sent, kept);
    // Shown, but as a step that cannot be edited here.
    QVERIFY(f.editor(0)->is_read_only());
    QVERIFY(f.editor(0)->ui().lbl_kept->isVisibleTo(f.editor(0)));
    QVERIFY(!f.editor(0)->ui().spin_time->isVisibleTo(f.editor(0)));
    QVERIFY(!f.editor(1)->is_read_only());
}

void mode_17_saved(PulseWindowFixture &f)
{
    kept_step(f, 0, QStringLiteral("save"));
}
void unknown_mode_run(PulseWindowFixture &f)
{
    kept_step(f, 1, QStringLiteral("run"));
}
void debug_saved_all(PulseWindowFixture &f)
{
    kept_step(f, 2, QStringLiteral("save all"));
}
void long_step_exported(PulseWindowFixture &f)
{
    kept_step(f, 3, QStringLiteral("export"));
}

// 5. However long the name list, it never drops unsaved local pulses.
void long_list_keeps_local_work(PulseWindowFixture &f)
{
    f.reply("[]");
    f.window->ui().btn_add->click();
    f.editor(0)->ui().spin_time->setValue(321);
    DeviceMessage names = DeviceMessage::array();
    for (int i = 0; i < kMaxPulses; ++i)
        names.push_back("p" + std::to_string(i));
    f.reply(names);
    f.answer_gets();
    QCOMPARE(f.window->library()->order().size(), kMaxPulses + 1);
    QCOMPARE(f.window->library()->order().last(), QStringLiteral("pulse 1"));
    QCOMPARE(f.list_texts().last(), QStringLiteral("* pulse 1"));
    QCOMPARE(f.window->library()->pulses()["pulse 1"].steps.value(0).length, 321);
    QVERIFY(!f.window->ui().btn_add->isEnabled());
}

// 6. Deleting a pulse that only exists here removes exactly that one.
void delete_local_pulse(PulseWindowFixture &f)
{
    f.reply("[]");
    for (int i = 0; i < 3; ++i)
        f.window->ui().btn_add->click();
    f.window->select_pulse_by_name(QStringLiteral("pulse 2"));
    f.worker->clear_sent();
    f.window->ui().btn_delete->click();
    QVERIFY(f.worker->sent.isEmpty());
    QCOMPARE(f.window->library()->order(), (QStringList{"pulse 1", "pulse 3"}));
    QCOMPARE(QSet<QString>(f.window->library()->pulses().keyBegin(), f.window->library()->pulses().keyEnd()),
             (QSet<QString>{"pulse 1", "pulse 3"}));
    QCOMPARE(*f.window->current_pulse_name(), QStringLiteral("pulse 3"));
    QCOMPARE(f.list_texts(), (QStringList{"* pulse 1", "* pulse 3"}));
}

// Found by the random sequences below.

// A name queued by "Save All" may belong to another record by the time its turn comes.
void queued_name_taken_over(PulseWindowFixture &f)
{
    f.window->ui().btn_add->click();
    f.window->ui().btn_add->click(); // pulse 1, pulse 2, before the instrument's name list arrives
    f.window->ui().btn_save_all->click();
    f.window->ui().btn_delete->click(); // pulse 2, only here
    f.reply(R"(["pulse 2"])");
    f.reply(R"({"action": "saved", "name": "pulse 1"})");
    QCOMPARE(f.pulse_commands("save").size(), 1);
    f.answer_gets();
    QCOMPARE(f.list_texts(), (QStringList{"pulse 2", "pulse 1"}));
}

// An answer to an earlier "Reset" may be older than a save still on its way.
void stale_reset_answer(PulseWindowFixture &f)
{
    f.answer_gets();
    f.editor(0)->ui().spin_time->setValue(200);
    f.window->ui().btn_reset->click();
    f.fetch_times_out();
    f.window->ui().btn_save->click();
    f.window->ui().btn_reset->click();
    f.reply(R"({"name": "a", "steps": [{"mode": 1, "length": 100, "current": 2.0}]})");
    QCOMPARE(f.list_texts(), (QStringList{"* a", "b"}));
}

// A delete asked for while a rename is being saved names the pulse as the instrument knows it
// once that save is answered.
void delete_during_rename_save(PulseWindowFixture &f)
{
    f.answer_gets();
    rename_to(f, "c");
    f.window->ui().btn_save->click();
    f.window->ui().btn_delete->click();
    QVERIFY(f.pulse_commands("delete").isEmpty());
    f.reply(R"({"action": "saved", "name": "a"})");
    QCOMPARE(f.pulse_commands("delete").size(), 1);
    QCOMPARE(f.pulse_commands("delete").value(0)["name"], "c");
    f.reply(R"({"action": "deleted", "name": "c"})");
    QCOMPARE(f.window->library()->order(), QStringList{"b"});
}

// The answer to a save of a pulse deleted here settles nothing, also when a name list brings the
// instrument's pulse of that name back.
void answer_for_deleted_pulse(PulseWindowFixture &f)
{
    f.reply("[]");
    f.window->ui().btn_add->click();
    f.window->ui().btn_save->click();
    // Deleted while its first save is on its way: the instrument is about to hold it, so the
    // delete follows that save's answer rather than leaving the pulse there.
    f.window->ui().btn_delete->click();
    QCOMPARE(f.pulse_commands("delete").size(), 0);
    QVERIFY(!f.window->ui().btn_delete->isEnabled());
    QVERIFY(!f.window->ui().btn_delete->toolTip().isEmpty());
    f.reply(R"(["pulse 1"])");
    QVERIFY(f.got_names().isEmpty()); // its own save, not another pulse to fetch
    f.reply(R"({"action": "saved", "name": "pulse 1"})");
    QCOMPARE(f.pulse_commands("delete").size(), 1);
    QCOMPARE(f.pulse_commands("delete")[0]["name"], "pulse 1");
    f.reply(R"({"action": "deleted", "name": "pulse 1"})");
    QVERIFY(f.list_texts().isEmpty());
}

// Names the instrument still holds another pulse under are not given to a new one.
void held_names_stay_taken(PulseWindowFixture &f)
{
    f.answer_gets();
    rename_to(f, "c"); // the instrument still holds it as "a"
    f.window->ui().btn_add->click();
    QCOMPARE(f.window->library()->order().last(), QStringLiteral("pulse 1"));
    rename_to(f, "a");
    QCOMPARE(f.prompts.shown.value(0).text, QStringLiteral("A pulse with this name already exists."));
    const QString file = f.dir.filePath(QStringLiteral("in.json"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(R"({"pulses": [{"name": "a", "steps": [{"mode": 1, "length": 9, "current": 1}]},
                             {"name": "d", "steps": [{"mode": 1, "length": 9, "current": 1}]}]})");
    out.close();
    f.prompts.path_answers = {file};
    f.window->ui().btn_import->click();
    QCOMPARE(f.window->library()->order(), (QStringList{"c", "b", "pulse 1", "d"}));
}

// A pulse replaced by an imported one is still the instrument's pulse of its former name.
void import_over_held_pulse(PulseWindowFixture &f)
{
    f.answer_gets();
    rename_to(f, "c");
    const QString file = f.dir.filePath(QStringLiteral("in.json"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(R"({"pulses": [{"name": "c", "steps": [{"mode": 1, "length": 9, "current": 1}]},
                             {"name": "b", "steps": [{"mode": 1, "length": 9, "current": 1}]}]})");
    out.close();
    f.prompts.path_answers = {file};
    f.prompts.choice_answers = {0}; // Override
    f.worker->clear_sent();
    f.window->ui().btn_import->click();
    QCOMPARE(f.pulse_commands("save").value(0)["name"], "a");
    QCOMPARE(f.pulse_commands("save").value(0)["new_name"], "c");
    // "b" was replaced too; renamed now, its save renames the instrument's "b".
    f.window->select_pulse_by_name(QStringLiteral("b"));
    rename_to(f, "d");
    QCOMPARE(f.window->library()->pulses()["d"].old_name, QStringLiteral("b"));
}

// ---- A pulse made here never takes over the instrument's pulse of the same name.

const char *kOneStep = R"([{"mode": 6, "length": 50, "current": 1.0}])";

QString write_file(PulseWindowFixture &f, const QByteArray &content)
{
    const QString file = f.dir.filePath(QStringLiteral("in.json"));
    QFile out(file);
    if (out.open(QIODevice::WriteOnly))
        out.write(content);
    return file;
}

// What a local pulse kept under a new name must show: the instrument's pulse fetched as it is,
// the local one with its own steps, and "Save All" touching only the local one.
void local_kept_apart(PulseWindowFixture &f, const QString &listed, const QString &moved_to, int local_length)
{
    QCOMPARE(f.got_names(), QStringList{listed});
    DeviceMessage pulse = DeviceMessage::object();
    pulse["name"] = listed.toStdString();
    pulse["steps"] = DeviceMessage::parse(kOneStep);
    f.reply(pulse);
    QCOMPARE(f.window->library()->order(), (QStringList{listed, moved_to}));
    QCOMPARE(f.list_texts(), (QStringList{listed, "* " + moved_to}));
    QCOMPARE(f.window->library()->pulses()[listed].steps.value(0).length, 50);
    QCOMPARE(f.window->library()->pulses()[moved_to].steps.value(0).length, local_length);
    QVERIFY(f.prompts.shown.size() >= 1);
    QCOMPARE(f.prompts.shown.last().title, QStringLiteral("Names Taken"));
    QVERIFY(f.prompts.shown.last().text.contains(moved_to));
    f.worker->clear_sent();
    f.window->ui().btn_save_all->click();
    QCOMPARE(f.pulse_commands("save").size(), 1);
    QCOMPARE(f.pulse_commands("save")[0]["name"], moved_to.toStdString());
    QVERIFY(!f.pulse_commands("save")[0].contains("new_name"));
}

void added_before_the_list(PulseWindowFixture &f)
{
    f.window->ui().btn_add->click(); // "pulse 1", before the instrument has named its pulses
    f.editor(0)->ui().spin_time->setValue(321);
    f.reply(R"(["pulse 1"])");
    QCOMPARE(*f.window->current_pulse_name(), QStringLiteral("pulse 2"));
    local_kept_apart(f, QStringLiteral("pulse 1"), QStringLiteral("pulse 2"), 321);
}

void renamed_to_a_listed_name(PulseWindowFixture &f)
{
    f.reply("[]");
    f.window->ui().btn_add->click();
    rename_to(f, "alpha");
    f.reply(R"(["alpha"])");
    QCOMPARE(f.window->ui().edit_name->text(), QStringLiteral("alpha 2"));
    local_kept_apart(f, QStringLiteral("alpha"), QStringLiteral("alpha 2"), 100);
}

void imported_offline(PulseWindowFixture &f)
{
    session_play::disconnect_link(f.mw->session());
    f.prompts.path_answers = {write_file(f, R"({"pulses": [{"name": "x", "steps": [{"mode": 1, "length": 70,
                                              "current": 1.0}]}]})")};
    f.window->ui().btn_import->click();
    QVERIFY(f.pulse_commands("save").isEmpty()); // offline: nothing sent
    f.set_ready();
    f.reply(R"(["x"])");
    local_kept_apart(f, QStringLiteral("x"), QStringLiteral("x 2"), 70);
}

// A pulse renamed here keeps the instrument's pulse of its former name, and gives up the new one
// when the instrument turns out to hold another pulse under it.
void renamed_held_pulse_meets_listed_name(PulseWindowFixture &f)
{
    f.answer_gets();
    rename_to(f, "c");
    f.reply(R"(["a", "b", "c"])");
    f.answer_gets(kOneStep);
    QCOMPARE(f.window->library()->order(), (QStringList{"c 2", "b", "c"}));
    QCOMPARE(f.window->library()->pulses()["c 2"].old_name, QStringLiteral("a"));
    QCOMPARE(f.window->library()->pulses()["c"].steps.value(0).length, 50);
    f.worker->clear_sent();
    f.window->ui().btn_save_all->click();
    QCOMPARE(dump(f.pulse_commands("save").value(0)),
             QByteArray(R"({"action":"save","name":"a","steps":[{"mode":1,"length":100,"current":2.0}],)"
                        R"("new_name":"c 2"})"));
}

// ---- An export holds only what is known; an import never invents steps.

void export_leaves_out_unknown_steps(PulseWindowFixture &f)
{
    f.reply(R"({"name": "a", "steps": [{"mode": 1, "length": 5, "current": 1.0}]})");
    f.fetch_times_out(); // "b" never arrives
    session_play::disconnect_link(f.mw->session());
    const QString file = f.dir.filePath(QStringLiteral("out.json"));
    f.prompts.path_answers = {file};
    f.window->ui().btn_export->click(); // offline: written at once
    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const DeviceMessage written = DeviceMessage::parse(in.readAll().toStdString());
    QCOMPARE(written["pulses"].size(), std::size_t(1));
    QCOMPARE(written["pulses"][0]["name"], "a");
    QCOMPARE(f.prompts.shown.value(0).title, QStringLiteral("Export Pulses"));
    QVERIFY(f.prompts.shown.value(0).text.contains(
        QStringLiteral("• “b”: its steps have not arrived from the instrument")));
    QVERIFY(f.prompts.shown.value(0).text.contains(QDir::toNativeSeparators(file)));
}

void import_without_steps_refused(PulseWindowFixture &f)
{
    f.answer_gets();
    f.prompts.path_answers = {write_file(f, R"({"pulses": [{"name": "a", "steps": []},
                                                           {"name": "n", "steps": ["bad"]}]})")};
    f.prompts.choice_answers = {0}; // Override
    f.worker->clear_sent();
    f.window->ui().btn_import->click();
    QVERIFY(f.pulse_commands("save").isEmpty());
    QCOMPARE(f.window->library()->pulses()["a"].steps.value(0).length, 100);
    QCOMPARE(f.list_texts(), (QStringList{"a", "b"}));
    QCOMPARE(f.prompts.shown.last().title, QStringLiteral("Not Imported"));
    QVERIFY(f.prompts.shown.last().text.contains(QStringLiteral("“a”: invalid: it holds no steps")));
    QVERIFY(f.prompts.shown.last().text.contains(QStringLiteral("“n”, step 1: the step cannot be read")));
}

// ---- An import is never undone by a reply it raced.

void list_arrives_while_choosing_the_file(PulseWindowFixture &f)
{
    f.answer_gets();
    f.prompts.path_answers = {write_file(f, R"({"pulses": [{"name": "a", "steps": [{"mode": 1, "length": 777,
                                              "current": 1.0}]}]})")};
    f.prompts.meanwhile = {[&f] { f.reply(R"(["a", "b", "d"])"); }}; // "d" is fetched now
    f.prompts.choice_answers = {0};
    f.window->ui().btn_import->click();
    QCOMPARE(f.prompts.shown.value(0).title, QStringLiteral("Import Pulses"));
    f.answer_gets();
    QCOMPARE(f.window->library()->pulses()["a"].steps.value(0).length, 100);
    QCOMPARE(f.list_texts(), (QStringList{"a", "b", "d"}));
}

void list_arrives_during_the_conflict_question(PulseWindowFixture &f)
{
    f.answer_gets();
    f.prompts.path_answers = {write_file(f, R"({"pulses": [{"name": "a", "steps": [{"mode": 1, "length": 777,
                                              "current": 1.0}]}]})")};
    f.prompts.meanwhile = {{}, [&f] { f.reply(R"(["a", "b", "d"])"); }};
    f.prompts.choice_answers = {0};
    f.window->ui().btn_import->click();
    QCOMPARE(f.prompts.shown.value(0).title, QStringLiteral("Name Conflict"));
    QCOMPARE(f.prompts.shown.value(1).title, QStringLiteral("Import Pulses"));
    QCOMPARE(f.window->library()->pulses()["a"].steps.value(0).length, 100);
}

void reply_to_a_record_changed_since(PulseWindowFixture &f)
{
    QCOMPARE(f.window->library()->fetching(), std::optional<QString>(QStringLiteral("a")));
    pulse_files::ImportEntry entry{QStringLiteral("a"), true, DeviceMessage::parse(kOneStep)};
    f.window->library()->import_entries({entry}, pulse_files::ConflictStrategy::Override);
    f.reply(R"({"name": "a", "steps": [{"mode": 1, "length": 100, "current": 2.0}]})");
    QCOMPARE(f.window->library()->pulses()["a"].steps.value(0).length, 50);
    QVERIFY(f.window->library()->pulses()["a"].is_modified);
}

// ---- Import says what it left out; the conflict question names the pulses and defaults to Skip.

void import_tells_what_it_left_out(PulseWindowFixture &f)
{
    f.answer_gets();
    rename_to(f, "c"); // the instrument still holds it as "a"
    f.prompts.path_answers = {
        write_file(f, R"({"pulses": [{"name": "b", "steps": [{"mode": 1, "length": 9, "current": 1.0}]},
                          {"name": "a\u0007b", "steps": [{"mode": 1, "length": 9, "current": 1.0}]},
                          {"name": "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklm",
                           "steps": [{"mode": 1, "length": 9, "current": 1.0}]},
                          {"name": "a", "steps": [{"mode": 1, "length": 9, "current": 1.0}]},
                          {"name": "ok", "steps": [{"mode": 1, "length": 9, "current": 1.0}]}]})")};
    f.window->ui().btn_import->click(); // Return on the question
    QCOMPARE(f.prompts.shown.value(0).title, QStringLiteral("Name Conflict"));
    QVERIFY(f.prompts.shown.value(0).text.contains(QStringLiteral("• b")));
    QCOMPARE(f.window->library()->pulses()["b"].steps.value(0).length, 100); // skipped
    QCOMPARE(f.window->library()->order(), (QStringList{"c", "b", "ok"}));
    QCOMPARE(f.prompts.shown.value(1).title, QStringLiteral("Not Imported"));
    const QString told = f.prompts.shown.value(1).text;
    QVERIFY(told.contains(QStringLiteral("b”: the name holds characters that cannot be shown")));
    QVERIFY(told.contains(QStringLiteral("klm”: the name is longer than 64 characters")));
    QVERIFY(told.contains(QStringLiteral("“a”: the instrument holds another pulse under this name")));
    QVERIFY(!told.contains(QStringLiteral("“b”")));
}

// ---- Step members survive a round trip.

const QByteArray kTwoChannelWithBoost(R"({"mode":12,"length":50,"pwm":50.0,"boost":3})");

void members_kept(PulseWindowFixture &f, const QString &path)
{
    DeviceMessage pulse = DeviceMessage::parse(R"({"name": "k", "steps": []})");
    pulse["steps"].push_back(DeviceMessage::parse(kTwoChannelWithBoost.toStdString()));
    pulse["steps"].push_back(DeviceMessage::parse(R"({"mode": 1, "length": 100, "current": 2.0, "boost": 1})"));
    f.reply(R"(["k"])");
    f.reply(pulse);
    QVERIFY(!f.editor(0)->is_read_only()); // an ordinary step, shown for editing
    f.worker->clear_sent();
    const auto first_step = [&](const char *action) { return dump(f.pulse_commands(action).value(0)["steps"][0]); };
    if (path == QLatin1String("run")) {
        f.window->ui().btn_run->click();
        QCOMPARE(first_step("cycle"), kTwoChannelWithBoost);
        QCOMPARE(dump(f.pulse_commands("cycle").value(0)["steps"][1]),
                 QByteArray(R"({"mode":1,"length":100,"current":2.0,"boost":1})"));
        // The box, once set, chooses the channels; the other members stay.
        f.window->ui().chk_voltage_graph->setChecked(true);
        f.window->ui().btn_single->click();
        QCOMPARE(dump(f.pulse_commands("cycle").value(1)["steps"][1]),
                 QByteArray(R"({"mode":9,"length":100,"current":2.0,"boost":1})"));
        f.window->ui().chk_voltage_graph->setChecked(false);
        f.window->ui().btn_single->click();
        QCOMPARE(dump(f.pulse_commands("cycle").value(2)["steps"][0]),
                 QByteArray(R"({"mode":4,"length":50,"pwm":50.0,"boost":3})"));
        return;
    }
    if (path == QLatin1String("export")) {
        const QString file = f.dir.filePath(QStringLiteral("kept.json"));
        f.prompts.path_answers = {file};
        f.window->ui().btn_export->click();
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(dump(DeviceMessage::parse(in.readAll().toStdString())["pulses"][0]["steps"][0]), kTwoChannelWithBoost);
        return;
    }
    f.editor(1)->ui().spin_time->setValue(150); // a change of the other step
    QPushButton *button = path == QLatin1String("save") ? f.window->ui().btn_save : f.window->ui().btn_save_all;
    button->click();
    QCOMPARE(first_step("save"), kTwoChannelWithBoost);
    // Changed by the user, the step takes what the editor shows and keeps what it does not show.
    QCOMPARE(dump(f.pulse_commands("save").value(0)["steps"][1]),
             QByteArray(R"({"mode":1,"length":150,"current":2.0,"boost":1})"));
    f.reply(R"({"action": "saved", "name": "k"})");
    f.editor(0)->ui().spin_time->setValue(60);
    f.worker->clear_sent();
    button->click();
    QCOMPARE(first_step("save"), QByteArray(R"({"mode":12,"length":60,"pwm":50.0,"boost":3})"));
}

void members_kept_on_save(PulseWindowFixture &f)
{
    members_kept(f, QStringLiteral("save"));
}
void members_kept_on_save_all(PulseWindowFixture &f)
{
    members_kept(f, QStringLiteral("save all"));
}
void members_kept_on_run(PulseWindowFixture &f)
{
    members_kept(f, QStringLiteral("run"));
}
void members_kept_on_export(PulseWindowFixture &f)
{
    members_kept(f, QStringLiteral("export"));
}

// ---- A delete sticks.

void delete_from_the_save_queue(PulseWindowFixture &f)
{
    f.answer_gets();
    f.editor(0)->ui().spin_time->setValue(200);
    f.window->select_pulse_by_name(QStringLiteral("b"));
    f.editor(0)->ui().spin_time->setValue(300);
    f.window->ui().btn_save_all->click(); // "a" on its way, "b" waiting
    f.window->ui().btn_delete->click();   // "b"
    f.reply(R"({"action": "saved", "name": "a"})");
    f.reply(R"({"action": "deleted", "name": "b"})");
    QStringList actions;
    for (const auto &m : f.worker->sent_with("pulse"))
        actions.append(QString::fromStdString(m["pulse"].value("action", "") + " " + m["pulse"].value("name", "")));
    QCOMPARE(actions.filter(QRegularExpression("^(save|delete)")), (QStringList{"save a", "delete b"}));
    QCOMPARE(f.list_texts(), QStringList{"a"});
}

// ---- A lost rename reply does not strand the pulse.

void lost_rename_reply(PulseWindowFixture &f, const char *list, const QByteArray &expected_save)
{
    f.answer_gets();
    rename_to(f, "c");
    f.window->ui().btn_save->click(); // "a" renamed to "c"; the answer never comes
    session_play::disconnect_link(f.mw->session());
    f.window->guard_usb_mode();
    f.worker->clear_sent();
    f.set_ready(); // ready again: the list is asked for
    QCOMPARE(f.pulse_commands("list").size(), 1);
    f.editor(0)->ui().spin_time->setValue(300);
    f.window->ui().btn_save->click();
    QVERIFY(f.pulse_commands("save").isEmpty()); // not before the list says what the instrument holds
    f.reply(list);
    f.answer_gets();
    QCOMPARE(*f.window->current_pulse_name(), QStringLiteral("c"));
    f.window->ui().btn_save->click();
    QCOMPARE(dump(f.pulse_commands("save").value(0)), expected_save);
}

void lost_rename_reply_done(PulseWindowFixture &f)
{
    lost_rename_reply(f, R"(["c", "b"])",
                      R"({"action":"save","name":"c","steps":[{"mode":1,"length":300,"current":2.0}]})");
}

void lost_rename_reply_not_done(PulseWindowFixture &f)
{
    lost_rename_reply(f, R"(["a", "b"])",
                      R"({"action":"save","name":"a","steps":[{"mode":1,"length":300,"current":2.0}],"new_name":"c"})");
}

// ---- Smaller ones.

void typed_name_survives_a_list(PulseWindowFixture &f)
{
    f.answer_gets();
    f.window->ui().edit_name->setText(QStringLiteral("typed"));
    f.reply(R"(["a", "b"])");
    f.answer_gets();
    QCOMPARE(f.window->ui().edit_name->text(), QStringLiteral("typed"));
    Q_EMIT f.window->ui().edit_name->editingFinished();
    QCOMPARE(f.window->library()->order(), (QStringList{"typed", "b"}));
}

void rename_confirmed_while_busy(PulseWindowFixture &f)
{
    f.answer_gets();
    f.window->ui().edit_name->setText(QStringLiteral("later"));
    f.reply(R"(["a", "b", "d"])"); // "d" is being fetched: the field locks and the name is confirmed
    QVERIFY(f.window->is_device_load_busy());
    Q_EMIT f.window->ui().edit_name->editingFinished();
    QCOMPARE(f.window->library()->order(), (QStringList{"a", "b", "d"}));
    f.answer_gets();
    QCOMPARE(f.window->library()->order(), (QStringList{"later", "b", "d"}));
    QCOMPARE(f.window->library()->pulses()["later"].old_name, QStringLiteral("a"));
}

// ---- Late and lost answers: each answer is its own request's.

// The first "Reset" gets its answer only after a save and a second "Reset": that answer is late
// and older than the save, so it is not shown as what the instrument holds.
void late_reset_answer_after_a_save(PulseWindowFixture &f)
{
    f.answer_gets();
    f.editor(0)->ui().spin_time->setValue(301);
    f.window->ui().btn_save->click();
    f.reply(R"({"action": "saved", "name": "a"})"); // the instrument holds 301
    f.editor(0)->ui().spin_time->setValue(250);
    f.window->ui().btn_reset->click(); // its answer is held
    f.fetch_times_out();
    f.editor(0)->ui().spin_time->setValue(302);
    f.window->ui().btn_save->click();
    f.reply(R"({"action": "saved", "name": "a"})"); // the instrument holds 302
    f.editor(0)->ui().spin_time->setValue(303);
    f.window->ui().btn_reset->click();
    QCOMPARE(f.got_names(), (QStringList{"a", "b", "a", "a"}));
    f.reply(R"({"name": "a", "steps": [{"mode": 1, "length": 301, "current": 2.0}]})"); // the first, late
    QCOMPARE(f.list_texts(), (QStringList{"* a", "b"}));
    QCOMPARE(f.editor(0)->to_ui_dict().length, 303);
    f.reply(R"({"name": "a", "steps": [{"mode": 1, "length": 302, "current": 2.0}]})");
    QCOMPARE(f.list_texts(), (QStringList{"a", "b"}));
    QCOMPARE(f.editor(0)->to_ui_dict().length, 302);
}

// A rename whose answer is lost, then another rename: nothing is sent for the pulse until a name
// list says under which name the instrument holds it.
void lost_answer_then_renamed_again(PulseWindowFixture &f, const char *list, const QByteArray &expected_save)
{
    f.answer_gets();
    rename_to(f, "Bosch B");
    f.window->ui().btn_save->click();
    f.answers_lost();
    QCOMPARE(f.pulse_commands("list").size(), 1); // what the instrument holds is asked for
    rename_to(f, "Bosch C");
    QVERIFY(!f.window->ui().btn_save->isEnabled());
    QVERIFY(!f.window->ui().btn_save->toolTip().isEmpty());
    f.window->library()->save(QStringLiteral("Bosch C"));
    f.window->ui().btn_save_all->click();
    QCOMPARE(f.pulse_commands("save").size(), 1);
    f.reply(list);
    f.answer_gets();
    QCOMPARE(*f.window->current_pulse_name(), QStringLiteral("Bosch C"));
    QVERIFY(f.window->ui().btn_save->isEnabled());
    f.window->ui().btn_save->click();
    QCOMPARE(dump(f.pulse_commands("save").value(1)), expected_save);
}

void lost_rename_answer_done(PulseWindowFixture &f)
{
    lost_answer_then_renamed_again(f, R"(["Bosch B", "b"])",
                                   R"({"action":"save","name":"Bosch B","steps":[{"mode":1,"length":100,)"
                                   R"("current":2.0}],"new_name":"Bosch C"})");
}

void lost_rename_answer_not_done(PulseWindowFixture &f)
{
    lost_answer_then_renamed_again(f, R"(["a", "b"])",
                                   R"({"action":"save","name":"a","steps":[{"mode":1,"length":100,)"
                                   R"("current":2.0}],"new_name":"Bosch C"})");
}

// A second rename while the first one's answer is late waits for that answer, and then names the
// pulse as the instrument holds it.
void slow_rename_answer_then_renamed_again(PulseWindowFixture &f)
{
    f.answer_gets();
    rename_to(f, "Bosch B");
    f.window->ui().btn_save->click();
    f.pass_ms(InstrumentSession::kDefaultTimeoutMs + 1);
    rename_to(f, "Bosch C");
    f.window->ui().btn_save->click();
    QCOMPARE(f.pulse_commands("save").size(), 1);
    // A press that sends nothing yet says what it waits for.
    QVERIFY(f.window->ui().btn_save->toolTip().contains(QLatin1String("earlier change")));
    f.reply(R"({"action": "saved", "name": "Bosch B"})");
    QCOMPARE(f.pulse_commands("save").size(), 2);
    QCOMPARE(dump(f.pulse_commands("save")[1]),
             QByteArray(R"({"action":"save","name":"Bosch B","steps":[{"mode":1,"length":100,"current":2.0}],)"
                        R"("new_name":"Bosch C"})"));
    f.reply(R"({"action": "saved", "name": "Bosch C"})");
    QCOMPARE(f.list_texts(), (QStringList{"Bosch C", "b"}));
}

// "Save All" goes on with the other pulses when one answer is lost.
void lost_save_answer_in_save_all(PulseWindowFixture &f)
{
    f.answer_gets();
    f.editor(0)->ui().spin_time->setValue(200);
    f.window->select_pulse_by_name(QStringLiteral("b"));
    f.editor(0)->ui().spin_time->setValue(300);
    f.window->ui().btn_save_all->click();
    QCOMPARE(f.pulse_commands("save").size(), 1);
    f.answers_lost();
    QCOMPARE(f.pulse_commands("save").size(), 2);
    QCOMPARE(f.pulse_commands("save")[1]["name"], "b");
    f.reply(R"({"action": "saved", "name": "b"})");
    QCOMPARE(f.list_texts(), (QStringList{"* a", "b"}));
}

// A delete whose answer is lost leaves a pulse that can be saved or deleted again once the list
// says it is still there.
void lost_delete_answer(PulseWindowFixture &f)
{
    f.answer_gets();
    f.window->ui().btn_delete->click(); // "a"
    QCOMPARE(f.pulse_commands("delete").size(), 1);
    f.answers_lost();
    QCOMPARE(f.pulse_commands("list").size(), 1);
    f.reply(R"(["a", "b"])");
    f.answer_gets();
    f.window->select_pulse_by_name(QStringLiteral("a"));
    f.editor(0)->ui().spin_time->setValue(400);
    f.window->ui().btn_save->click();
    QCOMPARE(f.pulse_commands("save").size(), 1);
    QCOMPARE(f.pulse_commands("save")[0]["name"], "a");
    f.window->ui().btn_delete->click();
    f.reply(R"({"action": "saved", "name": "a"})");
    QCOMPARE(f.pulse_commands("delete").size(), 2);
}

// A listed name is the instrument's: it is asked for exactly so, spaces included.
void names_kept_as_listed(PulseWindowFixture &f)
{
    QCOMPARE(f.got_names(), QStringList{" padded "});
    f.answer_gets();
    QCOMPARE(f.got_names(), (QStringList{" padded ", "Форсунка 1"}));
    QCOMPARE(f.list_texts(), (QStringList{" padded ", "Форсунка 1"}));
}

// ---- What the editor cannot show whole is kept whole: shown read-only, saved and exported as it came.

int prompts_titled(const PulseWindowFixture &f, const QString &title)
{
    return int(std::count_if(f.prompts.shown.cbegin(), f.prompts.shown.cend(),
                             [&](const auto &p) { return p.title == title; }));
}

void kept_whole(PulseWindowFixture &f, const char *steps_json, int shown, bool exported)
{
    const DeviceMessage steps = DeviceMessage::parse(steps_json);
    f.reply(R"(["w"])");
    DeviceMessage pulse = DeviceMessage::object();
    pulse["name"] = "w";
    pulse["steps"] = steps;
    f.reply(pulse);
    QCOMPARE(f.window->ui().step_editors.size(), shown);
    QVERIFY(!f.window->ui().lbl_kept_whole->text().isEmpty());
    QVERIFY(!f.window->ui().lbl_kept_whole->isHidden());
    for (const auto &editor : std::as_const(f.window->ui().step_editors))
        QVERIFY(!editor->ui().spin_time->isEnabled());
    QVERIFY(!f.window->ui().btn_add_step->isEnabled());
    QVERIFY(!f.window->ui().btn_single->isEnabled());
    QVERIFY(!f.window->ui().btn_run->isEnabled());

    const QString file = f.dir.filePath(QStringLiteral("whole.json"));
    f.prompts.path_answers = {file};
    f.window->ui().btn_export->click();
    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const DeviceMessage written = DeviceMessage::parse(in.readAll().toStdString());
    if (exported) {
        QCOMPARE(dump(written["pulses"][0]["steps"]), dump(steps));
    } else {
        QVERIFY(written["pulses"].empty());
        QVERIFY(f.prompts.shown.last().text.contains(QStringLiteral("“w”: invalid: it holds no steps")));
    }

    // Renamed, it is saved as it came under its new name.
    rename_to(f, "w2");
    f.worker->clear_sent();
    f.window->ui().btn_save->click();
    const DeviceMessage save = f.pulse_commands("save").value(0);
    QCOMPARE(dump(save["steps"]), dump(steps));
    QCOMPARE(save["new_name"], "w2");
}

void eight_steps_kept_whole(PulseWindowFixture &f)
{
    kept_whole(f,
               R"([{"mode":1,"length":10,"current":1.0},{"mode":6,"length":20,"current":1.0},
                   {"mode":6,"length":30,"current":1.0},{"mode":6,"length":40,"current":1.0},
                   {"mode":6,"length":50,"current":1.0},{"mode":6,"length":60,"current":1.0},
                   {"mode":6,"length":70,"current":1.0},{"mode":6,"length":80,"current":1.0}])",
               6, true);
}

void unreadable_step_kept_whole(PulseWindowFixture &f)
{
    kept_whole(f,
               R"([{"mode":1,"length":10,"current":1.0},{"mode":6,"length":null,"current":1.0},
                   {"mode":6,"length":30,"current":1.0}])",
               2, true);
}

void no_steps_kept_whole(PulseWindowFixture &f)
{
    kept_whole(f, "[]", 0, false);
}

// ---- An import takes what it can hold as it is, and refuses the rest with reasons.

void import_refuses_what_it_cannot_take(PulseWindowFixture &f)
{
    f.answer_gets();
    f.prompts.path_answers = {write_file(f, R"({"pulses": [
        {"name": "seven", "steps": [{"mode":6,"length":1,"current":1.0},{"mode":6,"length":1,"current":1.0},
            {"mode":6,"length":1,"current":1.0},{"mode":6,"length":1,"current":1.0},
            {"mode":6,"length":1,"current":1.0},{"mode":6,"length":1,"current":1.0},
            {"mode":6,"length":1,"current":1.0}]},
        {"name": "long", "steps": [{"mode": 1, "length": "long", "current": 1.0}]},
        {"name": "amps", "steps": [{"mode": 1, "length": 10, "current": 1.0}, {"mode": 6, "length": 10, "current": 45.0}]},
        {"name": "duty", "steps": [{"mode": 0, "length": 10, "pwm": 150}]},
        {"name": "slow", "steps": [{"mode": 1, "length": 200000, "current": 1.0}]},
        {"name": "\u0424\u043e\u0440\u0441\u0443\u043d\u043a\u0430 1", "steps": [{"mode": 6, "length": 10, "current": 1.5}]},
        {"name": "Bosch_CR-2.0", "steps": [{"mode": 0, "length": 10, "pwm": 25.5}]},
        {"name": "15 characters!!", "steps": [{"mode": 6, "length": 10, "current": 1.0}]},
        {"name": " padded ", "steps": [{"mode": 6, "length": 10, "current": 1.0}]}]})")};
    f.window->ui().btn_import->click();
    QCOMPARE(f.window->library()->order(),
             (QStringList{"a", "b", QStringLiteral("Форсунка 1"), "Bosch_CR-2.0", "15 characters!!", " padded "}));
    // Nothing scaled.
    QCOMPARE(f.window->library()->pulses()[QStringLiteral("Форсунка 1")].steps.value(0).current, 1.5);
    QCOMPARE(f.window->library()->pulses()["Bosch_CR-2.0"].steps.value(0).pwm, 25.5);
    QCOMPARE(f.prompts.shown.last().title, QStringLiteral("Not Imported"));
    const QString told = f.prompts.shown.last().text;
    QVERIFY2(told.contains(QStringLiteral("“seven”: it has more than 6 steps")), qPrintable(told));
    QVERIFY(told.contains(QStringLiteral("“long”, step 1: the step cannot be read")));
    QVERIFY(told.contains(QStringLiteral("“amps”, step 2: the step's current is outside 0 to 30 A")));
    QVERIFY(told.contains(QStringLiteral("“duty”, step 1: the step's duty is outside 0 to 100 %")));
    QVERIFY(told.contains(QStringLiteral("“slow”, step 1: the step's time is outside 1 to 130000 µs")));
    QCOMPARE(f.got_names().count(QStringLiteral(" padded ")), 0);
}

// ---- A pulse the instrument will not give is told of once, and an export waits for it no longer.

void one_message_per_failing_pulse(PulseWindowFixture &f)
{
    QCOMPARE(f.got_names(), QStringList{"a"});
    f.reply(R"({"action": "error", "error": "Pulse not found", "name": "a"})");
    f.answer_gets();
    QCOMPARE(prompts_titled(f, QStringLiteral("Pulse Error")), 1);
    const QString file = f.dir.filePath(QStringLiteral("out.json"));
    f.prompts.path_answers = {file};
    f.window->ui().btn_export->click();
    for (int i = 0; i < 5; ++i)
        f.window->on_parent_screen_changed(QStringLiteral("USB Mode"));
    QCOMPARE(f.got_names(), (QStringList{"a", "b"}));
    QCOMPARE(prompts_titled(f, QStringLiteral("Pulse Error")), 1);
    QVERIFY(QFile::exists(file));
    QVERIFY(
        f.prompts.shown.last().text.contains(QStringLiteral("“a”: its steps have not arrived from the instrument")));
    // Asked for again by the user, it is asked for, and a refusal is told again.
    f.window->ui().btn_fetch_again->click();
    QCOMPARE(f.got_names().count(QStringLiteral("a")), 2);
    f.reply(R"({"action": "error", "error": "Pulse not found", "name": "a"})");
    QCOMPARE(prompts_titled(f, QStringLiteral("Pulse Error")), 2);
}

// A listed name keeps its spaces: it is the name the instrument answers to.
void listed_names_keep_their_spaces(PulseWindowFixture &f)
{
    f.reply(R"([" padded ", "x"])");
    QCOMPARE(f.got_names(), QStringList{" padded "});
    QCOMPARE(f.list_texts(), (QStringList{" padded ", "x"}));
}

// A delete on its way, then an import of the same name with Override: the import waits for the
// delete's answer and then saves, so that the instrument ends up holding the imported pulse.
void import_over_a_delete_on_its_way(PulseWindowFixture &f)
{
    f.answer_gets();
    f.window->ui().btn_delete->click(); // "a"
    QCOMPARE(f.pulse_commands("delete").size(), 1);
    f.pass_ms(InstrumentSession::kDefaultTimeoutMs + 1); // slow: the answer is late
    f.prompts.path_answers = {
        write_file(f, R"({"pulses": [{"name": "a", "steps": [{"mode": 1, "length": 9, "current": 1}]}]})")};
    f.prompts.choice_answers = {0}; // Override, if asked
    f.window->ui().btn_import->click();
    QCOMPARE(f.pulse_commands("save").size(), 0); // not before the delete is answered
    f.reply(R"({"action": "deleted", "name": "a"})");
    QCOMPARE(f.pulse_commands("save").size(), 1);
    QCOMPARE(f.pulse_commands("save")[0]["name"], "a");
    QCOMPARE(f.pulse_commands("save")[0]["steps"][0]["length"], 9);
    QVERIFY(f.list_texts().contains(QStringLiteral("* a")));
    f.reply(R"({"action": "saved", "name": "a"})");
    QVERIFY(f.list_texts().contains(QStringLiteral("a")));
}

// A copy or a "deleted" naming another pulse than the request the session ties it to: that
// request's answer went astray, and this one answers the later request for the pulse it names.
void answers_that_went_astray(PulseWindowFixture &f)
{
    QCOMPARE(f.got_names(), QStringList{"a"});
    f.fetch_times_out(); // "a" does not answer; "b" is asked for next
    QCOMPARE(f.got_names(), (QStringList{"a", "b"}));
    f.reply(R"({"name": "b", "steps": [{"mode": 6, "length": 70, "current": 1.0}]})");
    QCOMPARE(f.window->library()->record(QStringLiteral("b"))->steps.value(0).length, 70);
    QVERIFY(!f.window->library()->busy());

    f.window->select_pulse_by_name(QStringLiteral("b"));
    f.window->ui().btn_delete->click();                  // its answer never comes
    f.window->select_pulse_by_name(QStringLiteral("a")); // fetched again on selection
    f.reply(R"({"name": "a", "steps": [{"mode": 6, "length": 80, "current": 1.0}]})");
    f.window->ui().btn_delete->click();
    QCOMPARE(f.pulse_commands("delete").size(), 2);
    f.reply(R"({"action": "deleted", "name": "a"})");
    QCOMPARE(f.list_texts(), QStringList{"b"});
    // Whether "b" went is not known: nothing is sent for it until a name list says.
    QCOMPARE(f.pulse_commands("list").size(), 1);
    f.window->select_pulse_by_name(QStringLiteral("b"));
    QVERIFY(!f.window->ui().btn_delete->isEnabled());
    f.reply(R"(["b"])");
    f.answer_gets();
    QVERIFY(f.window->ui().btn_delete->isEnabled());
}

using Scenario = void (*)(PulseWindowFixture &);

} // namespace

Q_DECLARE_METATYPE(Scenario)

class TestPulseLibrarySafety : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void faults_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("service");
        QTest::addColumn<Scenario>("scenario");
        const QStringList ab{"a", "b"};
        QTest::newRow("1 edit while a save waits") << ab << true << Scenario(edit_while_saving);
        QTest::newRow("1 rename while a save waits") << ab << true << Scenario(rename_while_saving);
        QTest::newRow("2 renamed pulse never saved") << QStringList{} << true << Scenario(rename_never_saved);
        QTest::newRow("3 fetch timed out") << ab << true << Scenario(fetch_timed_out);
        QTest::newRow("3 late reply after an edit") << ab << true << Scenario(late_reply_after_edit);
        QTest::newRow("4 mode 17, Save") << QStringList{} << true << Scenario(mode_17_saved);
        QTest::newRow("4 unknown mode, Single") << QStringList{} << true << Scenario(unknown_mode_run);
        QTest::newRow("4 Debug outside service mode, Save All") << QStringList{} << false << Scenario(debug_saved_all);
        QTest::newRow("4 length out of range, Export") << QStringList{} << true << Scenario(long_step_exported);
        QTest::newRow("5 long name list") << QStringList{} << true << Scenario(long_list_keeps_local_work);
        QTest::newRow("6 delete a local pulse") << QStringList{} << true << Scenario(delete_local_pulse);
        QTest::newRow("queued name taken over") << QStringList{} << true << Scenario(queued_name_taken_over);
        QTest::newRow("stale answer to a reset") << ab << true << Scenario(stale_reset_answer);
        QTest::newRow("delete while a rename is saved") << ab << true << Scenario(delete_during_rename_save);
        QTest::newRow("answer for a deleted pulse") << QStringList{} << true << Scenario(answer_for_deleted_pulse);
        QTest::newRow("held names stay taken") << ab << true << Scenario(held_names_stay_taken);
        QTest::newRow("import over a held pulse") << ab << true << Scenario(import_over_held_pulse);
        QTest::newRow("7 added before the list") << QStringList{} << true << Scenario(added_before_the_list);
        QTest::newRow("7 renamed to a listed name") << QStringList{} << true << Scenario(renamed_to_a_listed_name);
        QTest::newRow("7 imported offline") << QStringList{} << true << Scenario(imported_offline);
        QTest::newRow("7 renamed, new name listed") << ab << true << Scenario(renamed_held_pulse_meets_listed_name);
        QTest::newRow("8 export leaves out unknown steps") << ab << true << Scenario(export_leaves_out_unknown_steps);
        QTest::newRow("8 import without steps") << ab << true << Scenario(import_without_steps_refused);
        QTest::newRow("9 list while choosing the file") << ab << true << Scenario(list_arrives_while_choosing_the_file);
        QTest::newRow("9 list during the conflict question")
            << ab << true << Scenario(list_arrives_during_the_conflict_question);
        QTest::newRow("9 reply for a changed record") << ab << true << Scenario(reply_to_a_record_changed_since);
        QTest::newRow("10 import tells what it left out") << ab << true << Scenario(import_tells_what_it_left_out);
        QTest::newRow("11 members kept, Save") << QStringList{} << true << Scenario(members_kept_on_save);
        QTest::newRow("11 members kept, Save All") << QStringList{} << true << Scenario(members_kept_on_save_all);
        QTest::newRow("11 members kept, Run") << QStringList{} << true << Scenario(members_kept_on_run);
        QTest::newRow("11 members kept, Export") << QStringList{} << true << Scenario(members_kept_on_export);
        QTest::newRow("12 delete from the save queue") << ab << true << Scenario(delete_from_the_save_queue);
        QTest::newRow("13 lost rename reply, done") << ab << true << Scenario(lost_rename_reply_done);
        QTest::newRow("13 lost rename reply, not done") << ab << true << Scenario(lost_rename_reply_not_done);
        QTest::newRow("14 typed name survives a list") << ab << true << Scenario(typed_name_survives_a_list);
        QTest::newRow("14 rename confirmed while busy") << ab << true << Scenario(rename_confirmed_while_busy);
        QTest::newRow("15 late reset answer after a save") << ab << true << Scenario(late_reset_answer_after_a_save);
        QTest::newRow("15 lost rename answer, done") << ab << true << Scenario(lost_rename_answer_done);
        QTest::newRow("15 lost rename answer, not done") << ab << true << Scenario(lost_rename_answer_not_done);
        QTest::newRow("15 slow rename answer, renamed again")
            << ab << true << Scenario(slow_rename_answer_then_renamed_again);
        QTest::newRow("15 lost answer in Save All") << ab << true << Scenario(lost_save_answer_in_save_all);
        QTest::newRow("15 lost delete answer") << ab << true << Scenario(lost_delete_answer);
        QTest::newRow("16 names kept as listed")
            << QStringList{" padded ", QStringLiteral("Форсунка 1")} << true << Scenario(names_kept_as_listed);
        QTest::newRow("16 listed names keep their spaces")
            << QStringList{} << true << Scenario(listed_names_keep_their_spaces);
        QTest::newRow("17 eight steps kept whole") << QStringList{} << true << Scenario(eight_steps_kept_whole);
        QTest::newRow("17 unreadable step kept whole") << QStringList{} << true << Scenario(unreadable_step_kept_whole);
        QTest::newRow("17 no steps kept whole") << QStringList{} << true << Scenario(no_steps_kept_whole);
        QTest::newRow("18 import refuses what it cannot take")
            << ab << true << Scenario(import_refuses_what_it_cannot_take);
        QTest::newRow("20 import over a delete on its way") << ab << true << Scenario(import_over_a_delete_on_its_way);
        QTest::newRow("21 answers that went astray") << ab << true << Scenario(answers_that_went_astray);
        QTest::newRow("19 one message per failing pulse") << ab << true << Scenario(one_message_per_failing_pulse);
    }
    void faults()
    {
        QFETCH(QStringList, names);
        QFETCH(bool, service);
        QFETCH(Scenario, scenario);
        PulseWindowFixture f(true, names, service);
        scenario(f);
    }

    // Random sequences, seeds 1, 2, ...; VELORA_PULSE_MODEL_SEED replays one seed (or starts there),
    // VELORA_PULSE_MODEL_SEQUENCES sets how many (a long run also needs QTEST_FUNCTION_TIMEOUT).
    // VELORA_PULSE_MODEL_COUNT=1 runs them all and reports how many found a fault, with their seeds.
    void random_sequences()
    {
        const QByteArray replay = qgetenv("VELORA_PULSE_MODEL_SEED");
        const bool counted = qEnvironmentVariableIsSet("VELORA_PULSE_MODEL_SEQUENCES");
        const int runs =
            counted ? qEnvironmentVariableIntValue("VELORA_PULSE_MODEL_SEQUENCES") : (replay.isEmpty() ? 40 : 1);
        // The window asks the platform to raise it each time it opens; offscreen cannot.
        static QtMessageHandler previous = nullptr;
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            if (!text.contains(QLatin1String("does not support raise()")))
                previous(type, context, text);
        });
        const auto restore = qScopeGuard([] { qInstallMessageHandler(previous); });
        const quint32 first = replay.isEmpty() ? 1 : replay.toUInt();
        const bool counting = qEnvironmentVariableIntValue("VELORA_PULSE_MODEL_COUNT") != 0;
        QStringList found;
        for (int i = 0; i < runs; ++i) {
            const quint32 seed = first + static_cast<quint32>(i);
            const PulseModelRun run = run_pulse_model_sequence(seed, 80);
            if (!run.violation.isEmpty() && counting) {
                found.append(QStringLiteral("%1 (%2)").arg(seed).arg(run.violation));
                continue;
            }
            if (!run.violation.isEmpty())
                QFAIL(qPrintable(QStringLiteral("seed %1 (replay with VELORA_PULSE_MODEL_SEED=%1), step %2: %3\n%4")
                                     .arg(seed)
                                     .arg(run.step)
                                     .arg(run.violation, run.trace.join(QLatin1Char('\n')))));
        }
        if (counting) {
            qInfo("found by %lld of %d sequences", static_cast<long long>(found.size()), runs);
            for (const QString &line : std::as_const(found).first(std::min<qsizetype>(found.size(), 5)))
                qInfo("  seed %s", qPrintable(line));
            QVERIFY2(found.isEmpty(), "sequences found a fault");
        }
    }
};

QTEST_MAIN(TestPulseLibrarySafety)
#include "test_pulse_library_safety.moc"
