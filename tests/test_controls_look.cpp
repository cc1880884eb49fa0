// Controls that must look as they behave: a disabled "+" looks disabled, the mode list shows its
// longest mode whole in every language, the language menu marks the language in use.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTranslator>

#include "pulse_window_fixture.h"

namespace {
// Whether the picture has a pixel of clearly green text (the enabled "+").
bool has_green(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.green() > 100 && c.green() > c.red() + 60 && c.green() > c.blue() + 60)
                return true;
        }
    return false;
}
} // namespace

class TestControlsLook : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void add_step_button_looks_disabled()
    {
        PulseWindowFixture f(true, {QStringLiteral("p")});
        f.reply(R"({"name": "p", "steps": [{"mode": 6, "length": 100, "current": 1.0}]})");
        f.window->select_pulse_by_name(QStringLiteral("p"));
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window));
        QPushButton *plus = f.window->ui().btn_add_step;
        QVERIFY(plus->isEnabled());
        QVERIFY(has_green(plus->grab().toImage()));
        plus->setEnabled(false);
        QVERIFY(!has_green(plus->grab().toImage()));
    }

    // The mode list is as wide as its longest mode needs: nothing is cut in any language.
    void mode_list_shows_its_longest_mode_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("Estonian") << "et";
        QTest::newRow("Russian") << "ru";
    }
    void mode_list_shows_its_longest_mode()
    {
        QFETCH(QString, language);
        QTranslator translator;
        if (language != QLatin1String("en")) {
            QVERIFY(translator.load(QStringLiteral(VELORA_BINARY_DIR "/translations/velora_") + language));
            QApplication::installTranslator(&translator);
        }
        StepEditor editor(0, true);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QComboBox *combo = editor.ui().combo_mode;
        // Each mode shows other rows beside the list (PWM or current), and none may take its room.
        for (int shown = 0; shown < combo->count(); ++shown) {
            editor.from_ui_dict(EditorStep{combo->itemData(shown).toInt(), 100, 10.0, 1.0});
            editor.layout()->activate();
            QStyleOptionComboBox option;
            option.initFrom(combo);
            const QRect text_area =
                combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
            for (int i = 0; i < combo->count(); ++i)
                QVERIFY2(combo->fontMetrics().horizontalAdvance(combo->itemText(i)) <= text_area.width(),
                         qPrintable(combo->itemText(shown) + QStringLiteral(" shown: ") + combo->itemText(i)));
            QVERIFY(combo->geometry().right() < editor.contentsRect().right() + 1);
        }
        QApplication::removeTranslator(&translator);
    }

    void language_menu_marks_the_language_in_use()
    {
        PulseWindowFixture f;
        auto checked = [&f] {
            QStringList out;
            for (QAction *action : f.mw->ui().language_actions)
                if (action->isChecked())
                    out << action->data().toString();
            return out;
        };
        QCOMPARE(checked(), QStringList{QStringLiteral("en")}); // nothing configured: English
        for (const char *code : {"ru", "et", "en"}) {
            for (QAction *action : f.mw->ui().language_actions)
                if (action->data().toString() == QLatin1String(code))
                    action->trigger();
            QTRY_COMPARE(checked(), QStringList{QString::fromLatin1(code)});
            QCOMPARE(f.config->get_language().value_or(QString()), QString::fromLatin1(code));
        }
    }
};

QTEST_MAIN(TestControlsLook)
#include "test_controls_look.moc"
