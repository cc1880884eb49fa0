/*
 * Unit tests for the pulse model's free functions and PulseRecord, with no window or instrument
 * involved. They cover mode mapping, reading loose instrument values as duty percent or current,
 * turning instrument step messages into editor steps and back, how a received step list fits the
 * editor, default steps and free names, validity limits, record flags across renames and saves,
 * name rules, and merging values the editors show. Each slot ending in _data fills a table that
 * QtTest feeds, one row per run, to the slot of the same name without the suffix.
 */
#include <QtTest>

#include "core/pulse_model.h"

namespace {
// Builds a record named "p" with one step per given length, each in kLowVoltageConstantCurrent
// mode with pwm 0 and current 1.0, so the validity rows differ only in their lengths.
PulseRecord record_of(const QList<int> &lengths)
{
    PulseRecord r;
    r.name = QStringLiteral("p");
    for (int l : lengths)
        r.steps.append(EditorStep{kLowVoltageConstantCurrent, l, 0.0, 1.0});
    return r;
}
} // namespace

class TestPulseModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void mode_maps()
    {
        // The rows show the two-channel form adding 8 to a low mode (4 becomes 12) and leaving 16
        // alone, and the single-channel form taking 8 off (9 becomes 1) while 3 stays 3.
        QCOMPARE(to_2ch_mode(16), 16);
        QCOMPARE(to_2ch_mode(4), 12);
        QCOMPARE(to_single_channel_mode(9), 1);
        QCOMPARE(to_single_channel_mode(3), 3);
        // Modes 0, 4, 8 and 12 count as PWM; 1, 6, 16 and 17 do not.
        for (int m : {0, 4, 8, 12})
            QVERIFY(is_pwm_mode(DeviceMessage(m)));
        for (int m : {1, 6, 16, 17})
            QVERIFY(!is_pwm_mode(DeviceMessage(m)));
        // Text that reads as a number counts as that mode, while other text is never a PWM mode.
        QVERIFY(!is_pwm_mode(DeviceMessage("zero")));
        QVERIFY(is_pwm_mode(DeviceMessage("4")));
    }

    // A duty of 100 or less is read as a percent; above 100 it is a raw count divided by 625 and
    // capped at 100. A current of 30 or less is read as amps; above 30 it is milliamps divided by
    // 1000 and capped at 30. Negative, null and non-numeric input give 0.
    void coerce_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("is_pwm");
        QTest::addColumn<double>("expected");
        QTest::newRow("duty 100") << QByteArray("100") << true << 100.0;
        // Raw duty 31250 / 625 = 50 percent.
        QTest::newRow("duty raw half") << QByteArray("31250") << true << 50.0;
        QTest::newRow("duty raw full") << QByteArray("62500") << true << 100.0;
        QTest::newRow("duty raw over") << QByteArray("80000") << true << 100.0;
        // 101 is just over the percent range, so it is read as raw: 101 / 625 is about 0.16
        // percent.
        QTest::newRow("duty 101 raw") << QByteArray("101") << true << 101.0 / 625.0;
        QTest::newRow("duty negative") << QByteArray("-5") << true << 0.0;
        QTest::newRow("duty text") << QByteArray("\"abc\"") << true << 0.0;
        QTest::newRow("duty numeric text") << QByteArray("\"52.5\"") << true << 52.5;
        QTest::newRow("current 30") << QByteArray("30") << false << 30.0;
        QTest::newRow("current mA") << QByteArray("2500") << false << 2.5;
        // 31 is just over the amp range, so it is read as milliamps: 0.031 A.
        QTest::newRow("current 31 mA") << QByteArray("31") << false << 0.031;
        QTest::newRow("current mA over") << QByteArray("50000") << false << 30.0;
        QTest::newRow("current negative") << QByteArray("-1") << false << 0.0;
        QTest::newRow("current null") << QByteArray("null") << false << 0.0;
    }
    // Picks the duty or current reading by the row's is_pwm flag.
    void coerce()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, is_pwm);
        QFETCH(double, expected);
        const DeviceMessage v = DeviceMessage::parse(json.toStdString());
        const double got = is_pwm ? coerce_percent_from_device(v) : coerce_current_from_device(v);
        // Compared within 1e-9 because divisions such as 101 / 625 have no exact double; the
        // message prints the value actually read.
        QVERIFY2(qAbs(got - expected) < 1e-9, qPrintable(QString::number(got)));
    }

    // When a step reads, the rows show a missing mode becoming 6 and a missing length becoming
    // 100, and two-channel modes coming back as their single-channel form.
    void device_to_editor_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("length");
        QTest::addColumn<double>("pwm");
        QTest::addColumn<double>("current");
        // A step the editor cannot show, a two-channel one and one with members the editor does not
        // know keep the instrument's form.
        QTest::addColumn<bool>("kept");
        // Mode 12 becomes 4, the length defaults to 100 and raw duty 31250 becomes 50 percent.
        QTest::newRow("2ch pwm raw, no length")
            << QByteArray(R"({"mode": 12, "pwm": 31250})") << true << 4 << 100 << 50.0 << 0.0 << true;
        // With no mode the step takes mode 6, and current 2500 is read as milliamps, giving 2.5.
        QTest::newRow("no mode") << QByteArray(R"({"length": 7, "current": 2500})") << true << 6 << 7 << 0.0 << 2.5
                                 << false;
        QTest::newRow("both values") << QByteArray(R"({"mode": 0, "length": 5, "pwm": 10, "current": 1})") << true << 0
                                     << 5 << 10.0 << 1.0 << false;
        // A length far past the per-step limit is passed through unchanged, and the step keeps the
        // instrument's form.
        QTest::newRow("length not clamped")
            << QByteArray(R"({"mode": 1, "length": 200000})") << true << 1 << 200000 << 0.0 << 0.0 << true;
        QTest::newRow("extra members kept")
            << QByteArray(R"({"mode": 2, "length": 200, "boost": 6000})") << true << 2 << 200 << 0.0 << 0.0 << true;
        // The text "9" reads as mode 9, shown as single-channel mode 1.
        QTest::newRow("mode text number")
            << QByteArray(R"({"mode": "9", "length": 3})") << true << 1 << 3 << 0.0 << 0.0 << true;
        QTest::newRow("single channel, known members")
            << QByteArray(R"({"mode": 5, "length": 3, "current": 1.5})") << true << 5 << 3 << 0.0 << 1.5 << false;
        QTest::newRow("mode unreadable") << QByteArray(R"({"mode": "boost", "length": 3})") << false << 0 << 0 << 0.0
                                         << 0.0 << false;
        QTest::newRow("length null") << QByteArray(R"({"mode": 1, "length": null})") << false << 0 << 0 << 0.0 << 0.0
                                     << false;
        // 99999999999 does not fit an int, so the step does not read at all, just like a null
        // length.
        QTest::newRow("length huge") << QByteArray(R"({"mode": 1, "length": 99999999999})") << false << 0 << 0 << 0.0
                                     << 0.0 << false;
        QTest::newRow("mode 17 kept") << QByteArray(R"({"mode": 17, "length": 300, "current": 2500})") << true << 17
                                      << 300 << 0.0 << 2.5 << true;
        // An unknown mode stays as it is, with the default length 100 and its unknown member kept
        // in the instrument's form.
        QTest::newRow("unknown mode kept")
            << QByteArray(R"({"mode": 42, "current": 1, "x": [1]})") << true << 42 << 100 << 0.0 << 1.0 << true;
        QTest::newRow("debug kept") << QByteArray(R"({"mode": 16, "length": 5, "current": 0.5})") << true << 16 << 5
                                    << 0.0 << 0.5 << true;
        QTest::newRow("not an object") << QByteArray("[1, 2]") << false << 0 << 0 << 0.0 << 0.0 << false;
    }
    // A row marked unreadable checks only that no step came back; the readable rows also go
    // through the return trip to the instrument.
    void device_to_editor()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        const auto step = device_step_to_ui(DeviceMessage::parse(json.toStdString()));
        QCOMPARE(step.has_value(), readable);
        if (!readable)
            return;
        QTEST(step->mode, "mode");
        QTEST(step->length, "length");
        QTEST(step->pwm, "pwm");
        QTEST(step->current, "current");
        QFETCH(bool, kept);
        // A kept step is one whose original message is not null.
        QCOMPARE(!step->original.is_null(), kept);
        // Sent back exactly as it came when kept; the voltage graph changes only the mode of a step
        // the editor can show.
        const DeviceMessage came = DeviceMessage::parse(json.toStdString());
        if (kept)
            QCOMPARE(ui_step_to_device(*step), came);
        // Sent with the voltage graph, a step the editor can show gets only its two-channel mode;
        // any other step goes back exactly as received.
        DeviceMessage with_graph = ui_step_to_device(*step, true);
        if (editor_can_show(*step, false))
            QCOMPARE(with_graph["mode"], to_2ch_mode(step->mode));
        else
            QCOMPARE(with_graph, came);
        if (kept && editor_can_show(*step, false)) {
            // Restoring the received mode, or keeping the new one when none was received, must
            // make the texts equal, which shows that only the mode changed and the member order
            // stayed.
            with_graph["mode"] = came.contains("mode") ? came["mode"] : with_graph["mode"];
            QCOMPARE(with_graph.dump(), came.dump());
        }
    }

    void steps_array_skips_unreadable_and_keeps_six()
    {
        // Of the nine entries, "junk" and the step whose mode is "x" are dropped, leaving modes 1
        // to 7; only the first six are kept, so mode 7 is lost.
        const auto steps = steps_from_device(DeviceMessage::parse(
            R"([{"mode": 1}, "junk", {"mode": "x"}, {"mode": 2}, {"mode": 3}, {"mode": 4}, {"mode": 5}, {"mode": 6}, {"mode": 7}])"));
        QCOMPARE(steps.size(), 6);
        QCOMPARE(steps.first().mode, 1);
        QCOMPARE(steps.last().mode, 6);
    }

    // A received step list the editor cannot hold whole is kept as it came, never cut or padded.
    void received_steps_kept_whole_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("fit");
        QTest::addColumn<int>("shown");
        const QString step = QStringLiteral(R"({"mode": 6, "length": 10, "current": 1.0})");
        QTest::newRow("one") << QStringLiteral("[%1]").arg(step) << int(StepsFit::Whole) << 1;
        QTest::newRow("six") << QStringLiteral("[%1]").arg(QStringList(6, step).join(u',')) << int(StepsFit::Whole)
                             << 6;
        QTest::newRow("seven") << QStringLiteral("[%1]").arg(QStringList(7, step).join(u',')) << int(StepsFit::TooMany)
                               << 6;
        QTest::newRow("none") << QStringLiteral("[]") << int(StepsFit::None) << 0;
        QTest::newRow("not a list") << QStringLiteral(R"("x")") << int(StepsFit::Unreadable) << 0;
        QTest::newRow("null") << QStringLiteral("null") << int(StepsFit::Unreadable) << 0;
        // One bad entry makes the whole list unreadable, yet the readable step before it is still
        // shown.
        QTest::newRow("length null") << QStringLiteral(R"([%1, {"mode": 6, "length": null}])").arg(step)
                                     << int(StepsFit::Unreadable) << 1;
    }
    // Every fit except Whole, including an empty list, keeps the received list whole. Such a
    // record can still be saved because it goes back untouched, but it is never valid for the
    // editor. A record that is not kept whole needs at least one step to be saved or valid.
    void received_steps_kept_whole()
    {
        QFETCH(QString, steps);
        QFETCH(int, fit);
        QFETCH(int, shown);
        const DeviceMessage received = DeviceMessage::parse(steps.toStdString());
        QCOMPARE(int(steps_fit(received)), fit);
        PulseRecord record;
        take_received_steps(record, received);
        QCOMPARE(record.steps.size(), shown);
        QCOMPARE(record.kept_whole(), fit != int(StepsFit::Whole));
        // Kept whole, it goes back as it came (a null member as the empty list the instrument keeps).
        if (record.kept_whole())
            QCOMPARE(device_steps(record).dump(), received.is_null() ? std::string("[]") : received.dump());
        QCOMPARE(pulse_can_be_saved(record), record.kept_whole() || shown > 0);
        QCOMPARE(pulse_is_valid(record), !record.kept_whole() && shown > 0);
    }

    // Only the value that matches the mode is written; the other member is left out, and members
    // come in the order mode, length, value.
    void editor_to_device_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("voltage_graph");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("current only") << 6 << false << QByteArray(R"({"mode":6,"length":100,"current":2.5})");
        // With the voltage graph, current mode 6 goes out as 14 and PWM mode 0 as 8.
        QTest::newRow("current 2ch") << 6 << true << QByteArray(R"({"mode":14,"length":100,"current":2.5})");
        QTest::newRow("pwm only") << 4 << false << QByteArray(R"({"mode":4,"length":100,"pwm":40.0})");
        QTest::newRow("pwm 2ch") << 0 << true << QByteArray(R"({"mode":8,"length":100,"pwm":40.0})");
        // Mode 16 has no two-channel form, so the graph leaves it as 16.
        QTest::newRow("debug stays") << 16 << true << QByteArray(R"({"mode":16,"length":100,"current":2.5})");
    }
    void editor_to_device()
    {
        QFETCH(int, mode);
        QFETCH(bool, voltage_graph);
        QFETCH(QByteArray, expected);
        const DeviceMessage d = ui_step_to_device(EditorStep{mode, 100, 40.0, 2.5}, voltage_graph);
        QCOMPARE(QByteArray::fromStdString(d.dump()), expected);
    }

    // Out-of-range values are clamped when sent: duty 140 becomes 100 and current -3 becomes 0.
    void clamps_when_sending()
    {
        const DeviceMessage d = ui_step_to_device(EditorStep{0, 100, 140.0, 0.0});
        QCOMPARE(d["pwm"].get<double>(), 100.0);
        QCOMPARE(ui_step_to_device(EditorStep{1, 100, 0.0, -3.0})["current"].get<double>(), 0.0);
    }

    // The default step follows the index: index 0 gets mode 1 with no current, and index 3 gets
    // mode 6 with current 1.0.
    void defaults()
    {
        QCOMPARE(default_step(0), (EditorStep{1, 100, 0.0, 0.0}));
        QCOMPARE(default_step(3), (EditorStep{6, 100, 0.0, 1.0}));
        PulseMap pulses;
        QCOMPARE(next_available_pulse_name(pulses), std::optional<QString>(QStringLiteral("pulse 1")));
        pulses.insert(QStringLiteral("pulse 1"), {});
        pulses.insert(QStringLiteral("pulse 3"), {});
        // The lowest free "pulse N" wins, so the gap at 2 is filled before 4.
        QCOMPARE(next_available_pulse_name(pulses), std::optional<QString>(QStringLiteral("pulse 2")));
        // Once "pulse 1" to "pulse 30" are all taken, no name is offered.
        for (int n = 1; n <= 30; ++n)
            pulses.insert(QStringLiteral("pulse %1").arg(n), {});
        QVERIFY(!next_available_pulse_name(pulses).has_value());
    }

    // Each step must last 1 to 130000 us. With no rate, 130000 us in total passes and 150000
    // fails. With a rate, the total limit follows it: the pairs below bracket the point where a
    // total stops fitting.
    void validity_data()
    {
        QTest::addColumn<QList<int>>("lengths");
        QTest::addColumn<int>("ppm"); // 0: no rate
        QTest::addColumn<bool>("valid");
        QTest::newRow("empty pulse") << QList<int>{} << 0 << false;
        QTest::newRow("empty pulse at rate") << QList<int>{} << 60 << false;
        QTest::newRow("0 us step") << QList<int>{0} << 0 << false;
        QTest::newRow("1 us step") << QList<int>{1} << 0 << true;
        QTest::newRow("130000 us step") << QList<int>{130000} << 0 << true;
        QTest::newRow("130001 us step") << QList<int>{130001} << 0 << false;
        // 130000 us in total passes at 457 pulses per minute and fails at 458.
        QTest::newRow("130000 total at 457") << QList<int>{65000, 65000} << 457 << true;
        QTest::newRow("130000 total at 458") << QList<int>{65000, 65000} << 458 << false;
        QTest::newRow("150000 total no rate") << QList<int>{75000, 75000} << 0 << false;
        QTest::newRow("150000 total at 300") << QList<int>{75000, 75000} << 300 << true;
        QTest::newRow("150000 total at 460") << QList<int>{75000, 75000} << 460 << false;
        const QList<int> six(6, 130000);
        // Six steps of 130000 us, 780000 us in total, pass at 76 per minute and fail at 77.
        QTest::newRow("six long at 76") << six << 76 << true;
        QTest::newRow("six long at 77") << six << 77 << false;
        // A rate of 59 is out of range and counts as no rate, so 150000 us fails as in the no-rate
        // row.
        QTest::newRow("rate out of range uses total limit") << QList<int>{75000, 75000} << 59 << false;
    }
    void validity()
    {
        QFETCH(QList<int>, lengths);
        QFETCH(int, ppm);
        QFETCH(bool, valid);
        // A zero rate in the table becomes no rate at all.
        const auto rate = ppm ? std::optional<int>(ppm) : std::nullopt;
        QCOMPARE(pulse_is_valid(record_of(lengths), rate), valid);
    }

    // Only the value the mode uses is bounded: duty at most 100 percent in a PWM mode, current at
    // most 30 in a current mode.
    void value_bounds()
    {
        PulseRecord r = record_of({100});
        r.steps[0] = EditorStep{0, 100, 100.0, 99.0}; // pwm mode: the current does not matter
        QVERIFY(pulse_is_valid(r));
        r.steps[0].pwm = 100.01;
        QVERIFY(!pulse_is_valid(r));
        // Mode 2 is a current mode, so the pwm of 500 is ignored.
        r.steps[0] = EditorStep{2, 100, 500.0, 30.0};
        QVERIFY(pulse_is_valid(r));
        r.steps[0].current = 30.001;
        QVERIFY(!pulse_is_valid(r));
    }

    // Tracks the flags through a device load, renames, a save and a window add.
    void record_flags()
    {
        PulseRecord r = PulseRecord::from_device_name(QStringLiteral("pulse 1"));
        // A name listed by the instrument is saved there but its steps are not loaded yet.
        QVERIFY(!r.loaded_from_device && r.ever_saved_to_device && !r.is_modified && !r.is_new);
        r.rename(QStringLiteral("alpha"));
        r.rename(QStringLiteral("beta"));
        // Across several renames, old_name keeps the name the instrument holds, not the latest one
        // in between.
        QCOMPARE(r.old_name, QStringLiteral("pulse 1"));
        QVERIFY(r.is_modified);
        r.mark_clean();
        // mark_clean marks the record as loaded and saved, and clears the modified flag and the
        // pending rename.
        QVERIFY(r.loaded_from_device && r.ever_saved_to_device && !r.is_modified && !r.is_new && r.old_name.isEmpty());
        PulseRecord added = PulseRecord::added_in_window(QStringLiteral("pulse 2"));
        // A pulse added in the window starts modified and new, with one default step.
        QVERIFY(added.loaded_from_device && !added.ever_saved_to_device && added.is_modified && added.is_new);
        QCOMPARE(added.steps, QList<EditorStep>{default_step(0)});
        // The instrument never held it: there is no name of it there to rename.
        added.rename(QStringLiteral("alpha"));
        QVERIFY(added.old_name.isEmpty());
        QCOMPARE(added.instrument_name(), QStringLiteral("alpha"));
        // Renamed back to the name the instrument holds: no rename is pending.
        r.rename(QStringLiteral("gamma"));
        // After the save, "beta" is the instrument's name, so renaming away from it records
        // "beta".
        QCOMPARE(r.old_name, QStringLiteral("beta"));
        r.rename(QStringLiteral("beta"));
        QVERIFY(r.old_name.isEmpty());
        // A name the instrument still holds for a renamed pulse is not free for another.
        PulseRecord renamed = PulseRecord::from_device_name(QStringLiteral("pulse 1"));
        renamed.rename(QStringLiteral("alpha"));
        const PulseMap map{{QStringLiteral("alpha"), renamed}};
        // The record sits under "alpha", but the instrument still holds "pulse 1" until the rename
        // is saved, so that name is taken and the next free name is "pulse 2".
        QVERIFY(pulse_name_taken(map, QStringLiteral("pulse 1")));
        QCOMPARE(next_available_pulse_name(map), QStringLiteral("pulse 2"));
    }

    // Rows show the name rules: at most 14 characters, inner spaces allowed, hyphens and non-ASCII
    // rejected, and empty rejected.
    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("inner space") << "pulse 1" << true;
        QTest::newRow("14 chars") << "abcdefghijklmn" << true;
        QTest::newRow("15 chars") << "abcdefghijklmno" << false;
        QTest::newRow("hyphen") << "a-b" << false;
        QTest::newRow("non-ascii") << "pöörd" << false;
        QTest::newRow("empty") << "" << false;
    }
    void names()
    {
        QFETCH(QString, name);
        QTEST(is_valid_pulse_name(name), "valid");
    }

    // Looking at a pulse must not change it: the editors round what they show.
    void shown_step_precision_data()
    {
        QTest::addColumn<double>("shown_pwm");
        QTest::addColumn<double>("shown_current");
        QTest::addColumn<bool>("unchanged");
        QTest::newRow("as shown") << 52.4 << 1.23 << true;
        QTest::newRow("duty edited") << 52.5 << 1.23 << false;
        QTest::newRow("current edited") << 52.4 << 1.24 << false;
    }
    // The stored values have more digits than the editors show (52.4272 shows as 52.4 and 1.234 as
    // 1.23).
    void shown_step_precision()
    {
        QFETCH(double, shown_pwm);
        QFETCH(double, shown_current);
        QFETCH(bool, unchanged);
        const EditorStep stored{0, 400, 52.4272, 1.234};
        QList<EditorStep> steps{stored};
        // When the shown values match the stored ones as rounded, nothing counts as changed and
        // the full stored values stay. A value that differs after rounding replaces the stored one
        // and reports a change.
        const bool changed = merge_shown_steps(steps, {EditorStep{0, 400, shown_pwm, shown_current}});
        QCOMPARE(changed, !unchanged);
        QCOMPARE(steps.first().pwm, unchanged ? 52.4272 : shown_pwm);
        QCOMPARE(steps.first().current, unchanged ? 1.234 : shown_current);
    }
};

// Runs without a GUI, since no test here creates a widget.
QTEST_GUILESS_MAIN(TestPulseModel)
#include "test_pulse_model.moc"
