/*
 * Drives StepEditor through its public calls and its ui() children: from_ui_dict loads an
 * EditorStep, and to_ui_dict reads back what the fields show. Steps the editor can show come back
 * with their values rounded to the spin-box precision. Any other step switches the editor to a
 * read-only view, which returns the loaded EditorStep unchanged until another step replaces it.
 * Other slots check the mode list, field ranges, the changed, move_requested and delete_requested
 * signals, and the lock. Slots that test visibility call show() first, since isVisible() is false
 * for every child of a widget that was never shown.
 */
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include "pulses/step_editor.h"

class TestStepEditor : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The editor may show a mode as another entry: mode 14 without debug comes back as 6, labelled
    // "14 V Constant Current", and mode 12 comes back as 4 with the PWM row shown.
    void loading_data()
    {
        QTest::addColumn<bool>("allow_debug");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("shown_mode");
        QTest::addColumn<QString>("shown_label");
        QTest::addColumn<bool>("pwm_row");
        QTest::newRow("2ch mode 14") << false << 14 << 100 << 6 << "14 V Constant Current" << false;
        QTest::newRow("debug allowed") << true << 16 << 100 << 16 << "Debug" << false;
        QTest::newRow("pwm 2ch") << false << 12 << 100 << 4 << "14 V PWM" << true;
        // Lengths 1 and 130000 are the ends of the accepted range; 0 and 200000 appear among the
        // steps it cannot show.
        QTest::newRow("length 1") << false << 1 << 1 << 1 << "60 V Boost" << false;
        QTest::newRow("length 130000") << false << 1 << 130000 << 1 << "60 V Boost" << false;
    }
    void loading()
    {
        QFETCH(bool, allow_debug);
        QFETCH(int, mode);
        QFETCH(int, length);
        // The first argument is the step index, whose title shows index + 1 (index 2 is "Step 3"
        // in retranslation_keeps_mode_silently).
        StepEditor editor(0, allow_debug);
        editor.show();
        // pwm and current stay at 0.0; only mode and length are under test.
        editor.from_ui_dict(EditorStep{mode, length, 0.0, 0.0});
        QVERIFY(!editor.is_read_only());
        QVERIFY(!editor.ui().lbl_kept->isVisible());
        // QTEST compares with the column of the same name in the current row.
        QTEST(editor.to_ui_dict().mode, "shown_mode");
        QTEST(editor.ui().combo_mode->currentText(), "shown_label");
        QCOMPARE(editor.to_ui_dict().length, length);
        QFETCH(bool, pwm_row);
        // The PWM and current rows take turns: a PWM mode shows the PWM row and hides the current
        // row, and any other mode does the reverse.
        QCOMPARE(editor.ui().spin_pwm->isVisible(), pwm_row);
        QCOMPARE(editor.ui().lbl_pwm->isVisible(), pwm_row);
        QCOMPARE(editor.ui().spin_current->isVisible(), !pwm_row);
        QCOMPARE(editor.ui().lbl_current->isVisible(), !pwm_row);
    }

    // A step the editor cannot show is not bent into one it can: it is shown read-only and comes
    // back exactly as it went in, until another step is loaded.
    void steps_it_cannot_show_data()
    {
        QTest::addColumn<bool>("allow_debug");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("length");
        // Mode 16 is shown only when debug is allowed; 17 and 42 are refused even then, and
        // lengths outside 1 to 130000 are refused.
        QTest::newRow("debug not allowed") << false << 16 << 100;
        QTest::newRow("mode 17") << true << 17 << 100;
        QTest::newRow("unknown mode") << true << 42 << 100;
        QTest::newRow("length 0") << false << 1 << 0;
        QTest::newRow("length 200000") << false << 1 << 200000;
    }
    void steps_it_cannot_show()
    {
        QFETCH(bool, allow_debug);
        QFETCH(int, mode);
        QFETCH(int, length);
        StepEditor editor(0, allow_debug);
        editor.show();
        EditorStep step{mode, length, 0.0, 2.5};
        // The step carries the device message it came from, and the round trip is compared against
        // the whole EditorStep as loaded.
        step.original = DeviceMessage{{"mode", mode}, {"length", length}, {"current", 2500}};
        editor.from_ui_dict(step);
        QVERIFY(editor.is_read_only());
        QCOMPARE(editor.to_ui_dict(), step);
        QVERIFY(editor.ui().lbl_kept->isVisible());
        // The kept label names the mode and the length, for example "Mode 42, 100 μs" in the third
        // row.
        QVERIFY(editor.ui().lbl_kept->text().contains(QStringLiteral("Mode %1, %2 μs").arg(mode).arg(length)));
        for (QWidget *field : QList<QWidget *>{editor.ui().spin_time, editor.ui().combo_mode, editor.ui().spin_pwm,
                                               editor.ui().spin_current, editor.ui().lbl_time})
            QVERIFY(!field->isVisible());
        // Enabling the editor makes the move and delete buttons usable, but the hidden time field
        // stays disabled, so a kept step can be moved or removed but not edited.
        editor.set_interactive_enabled(true);
        QVERIFY(editor.ui().btn_delete->isEnabled() && editor.ui().btn_left->isEnabled());
        QVERIFY(!editor.ui().spin_time->isEnabled());
        // The step is read back again after retranslate_ui to show that the read-only view
        // survives a change of language.
        editor.retranslate_ui();
        QCOMPARE(editor.to_ui_dict(), step);

        // Loading a step the editor can show leaves the read-only view and brings back the normal
        // fields.
        editor.from_ui_dict(EditorStep{6, 100, 0.0, 1.0});
        QVERIFY(!editor.is_read_only());
        QVERIFY(editor.ui().spin_time->isVisible() && !editor.ui().lbl_kept->isVisible());
        QCOMPARE(editor.to_ui_dict(), (EditorStep{6, 100, 0.0, 1.0}));
    }

    void mode_list_and_ranges()
    {
        StepEditor plain(0, false);
        StepEditor service(0, true);
        QCOMPARE(plain.ui().combo_mode->count(), 8);
        // Allowing debug adds one entry: 8 items become 9.
        QCOMPARE(service.ui().combo_mode->count(), 9);
        QCOMPARE(plain.ui().combo_mode->itemText(0), QStringLiteral("60 V PWM"));
        QCOMPARE(plain.to_ui_dict().mode, 0); // first entry until a step is loaded
        QCOMPARE(plain.ui().spin_time->value(), 100);
        QCOMPARE(plain.ui().spin_time->maximum(), 130000);
        QCOMPARE(plain.ui().spin_pwm->decimals(), 1);
        QCOMPARE(plain.ui().spin_current->decimals(), 2);
        QCOMPARE(plain.ui().spin_current->maximum(), 30.0);
        // At least the usual width, wider only as far as its texts need (the mode list).
        QVERIFY(plain.width() >= 250);
        // The width is max(250, minimumSizeHint().width()): 250 when the hint is narrower, the
        // hint otherwise.
        QCOMPARE(plain.width(), std::max(250, plain.minimumSizeHint().width()));
    }

    void rounds_to_shown_precision()
    {
        StepEditor editor(0, false);
        // 33.37 shows as 33.4 with one decimal and 1.234 as 1.23 with two; to_ui_dict then returns
        // the shown values, not the loaded ones.
        editor.from_ui_dict(EditorStep{6, 100, 33.37, 1.234});
        QCOMPARE(editor.ui().spin_pwm->text(), QStringLiteral("33.4"));
        QCOMPARE(editor.ui().spin_current->text(), QStringLiteral("1.23"));
        const EditorStep shown = editor.to_ui_dict();
        // QCOMPARE on doubles compares fuzzily, so 33.4 matches the value read back from the spin
        // box.
        QCOMPARE(shown.pwm, 33.4);
        QCOMPARE(shown.current, 1.23);
    }

    void changes_are_reported()
    {
        StepEditor editor(0, false);
        QSignalSpy changed(&editor, &StepEditor::changed);
        editor.ui().spin_time->setValue(250);
        editor.ui().combo_mode->setCurrentIndex(3);
        // 250 differs from the default 100 and index 3 differs from index 0, so each edit gives
        // exactly one changed signal.
        QCOMPARE(changed.count(), 2);
    }

    void retranslation_keeps_mode_silently()
    {
        StepEditor editor(2, true);
        editor.from_ui_dict(EditorStep{16, 100, 0.0, 0.0});
        QSignalSpy changed(&editor, &StepEditor::changed);
        editor.retranslate_ui();
        // Rebuilding the mode list for a new language must not emit changed and must keep the
        // Debug selection.
        QCOMPARE(changed.count(), 0);
        QCOMPARE(editor.to_ui_dict().mode, 16);
        QCOMPARE(editor.ui().lbl_title->text(), QStringLiteral("Step 3"));
    }

    void buttons_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("button"); // 0 left, 1 right, 2 delete
        QTest::addColumn<QList<int>>("expected");
        // move_requested carries the index and its target, unclamped at the ends (0 to -1, 2 to
        // 3); delete_requested carries only the index.
        QTest::newRow("first left") << 0 << 0 << QList<int>{0, -1};
        QTest::newRow("last right") << 2 << 1 << QList<int>{2, 3};
        QTest::newRow("delete") << 1 << 2 << QList<int>{1};
    }
    void buttons()
    {
        QFETCH(int, index);
        QFETCH(int, button);
        QFETCH(QList<int>, expected);
        StepEditor editor(index, false);
        QSignalSpy moves(&editor, &StepEditor::move_requested);
        QSignalSpy deletes(&editor, &StepEditor::delete_requested);
        QPushButton *b =
            QList<QPushButton *>{editor.ui().btn_left, editor.ui().btn_right, editor.ui().btn_delete}.at(button);
        (b)->click();
        QList<int> got;
        // Only the spy for the clicked button's signal is read; value(0) is the arguments of its
        // first emission, or an empty list if there was none.
        const QList<QVariant> args = button == 2 ? deletes.value(0) : moves.value(0);
        for (const QVariant &v : args)
            got.append(v.toInt());
        QCOMPARE(got, expected);
    }

    void lock_disables_everything()
    {
        StepEditor editor(0, false);
        editor.set_interactive_enabled(false);
        // All seven controls are disabled, including the move and delete buttons that a read-only
        // step keeps usable.
        for (QWidget *w : std::initializer_list<QWidget *>{
                 editor.ui().btn_left, editor.ui().btn_right, editor.ui().btn_delete, editor.ui().spin_time,
                 editor.ui().combo_mode, editor.ui().spin_pwm, editor.ui().spin_current})
            QVERIFY(!w->isEnabled());
    }
};

QTEST_MAIN(TestStepEditor)
#include "test_step_editor.moc"
