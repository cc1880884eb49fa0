#include <QDoubleSpinBox>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>

#include "pulse_window_fixture.h"
#include "pulses/pulse_preview.h"

namespace {

EditorStep step(int mode, int length, double current, double pwm = 0.0)
{
    EditorStep s;
    s.mode = mode;
    s.length = length;
    s.current = current;
    s.pwm = pwm;
    return s;
}

} // namespace

class TestPulsePreview : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Lengths set the widths, the mode's quantity the heights; every step stays visible.
    void segments_follow_length_and_level()
    {
        PulsePreview preview;
        preview.resize(600, 84);
        preview.show_steps({step(kLowVoltageBoostCurrent, 500, 10.0), step(kLowVoltageConstantCurrent, 1500, 2.5),
                            step(kLowVoltagePwm, 1000, 0.0, 50.0), step(kMeasureHighVoltage, 10, 0.0)},
                           true);
        const QList<QRectF> r = preview.segment_rects();
        QCOMPARE(r.size(), 4);
        // Widths: a fixed minimum each, the rest shared by length (500 : 1500 : 1000 : 10).
        QVERIFY(std::abs((r[1].width() - r[3].width()) / (r[0].width() - r[3].width()) - 3.0) < 0.05);
        QVERIFY(r[3].width() >= 18.0);
        for (int i = 1; i < r.size(); ++i)
            QCOMPARE(r[i].left(), r[i - 1].right());
        // Heights: currents against the pulse's highest, duty against 100 %, 60 V at full height.
        QVERIFY(std::abs(r[1].height() / r[0].height() - 0.25) < 0.01);
        QVERIFY(std::abs(r[2].height() / r[0].height() - 0.5) < 0.01);
        QCOMPARE(r[3].height(), r[0].height());
        QVERIFY(!preview.is_unshown(3));
        QVERIFY(preview.accessibleDescription().contains(QStringLiteral("Step 2: 1500 μs, 2.50 A")));

        // Outside the service mode the Debug step cannot be shown in the editor: marked so.
        preview.show_steps(preview.steps(), false);
        QVERIFY(preview.is_unshown(3));
        QVERIFY(preview.accessibleDescription().contains(QStringLiteral("cannot be shown")));
        preview.show_steps({}, false);
        QVERIFY(preview.segment_rects().isEmpty());
    }

    // The library window's preview follows the selection and every edit at once.
    void library_window_preview_follows_edits()
    {
        PulseWindowFixture f(true, {QStringLiteral("P1"), QStringLiteral("P2")});
        f.answer_gets(R"([{"mode": 5, "length": 300, "current": 8.0}, {"mode": 6, "length": 900, "current": 2.0}])");
        f.window->select_pulse_by_name(QStringLiteral("P1"));
        PulsePreview *preview = f.window->ui().pulse_preview;
        QVERIFY(preview);
        QCOMPARE(preview->steps().size(), 2);
        QCOMPARE(preview->steps()[0].length, 300);

        f.editor(0)->ui().spin_time->setValue(1200);
        QCOMPARE(preview->steps()[0].length, 1200);
        f.editor(1)->ui().spin_current->setValue(4.0);
        QCOMPARE(preview->steps()[1].current, 4.0);
        f.window->add_step();
        QCOMPARE(preview->steps().size(), 3);
        f.window->delete_step(0);
        QCOMPARE(preview->steps().size(), 2);
        QCOMPARE(preview->steps()[0].current, 4.0);
    }

    // A run tells the main window which program ran, for the test set.
    void run_reports_the_program()
    {
        PulseWindowFixture f(true, {QStringLiteral("P1")});
        f.window->close();
        f.mw->open_manage_pulses_window({QStringLiteral("P1")});
        ManagePulsesWindow *window = f.mw->manage_pulses_window();
        QVERIFY(window);
        for (int guard = 0; guard < 8 && window->library()->fetching(); ++guard)
            window->handle_pulse_response(
                DeviceMessage::parse(R"({"name": "P1", "steps": [{"mode": 5, "length": 300, "current": 8.0}]})"));
        window->select_pulse_by_name(QStringLiteral("P1"));
        QVERIFY(!f.mw->current_result().program);
        window->run_pulse();
        const auto program = f.mw->current_result().program;
        QVERIFY(program);
        QCOMPARE(program->name, QStringLiteral("P1"));
        QCOMPARE(program->steps.size(), 1);
        QCOMPARE(program->steps[0].length, 300);
        window->close();
    }
};

QTEST_MAIN(TestPulsePreview)
#include "test_pulse_preview.moc"
