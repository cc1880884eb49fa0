/*
 * Tests how the program picks and shows its interface language: codes are normalised, matched
 * against the system's locale candidates, chosen at first start from config, system or user, and
 * offered in a dialog of buttons. Each slot ending in _data fills a table that QTest runs row by
 * row through the slot of the same name without the suffix. A null QString in a row means "no
 * value" and becomes std::nullopt through opt. initial_choice uses a config file in a fresh
 * temporary directory and replaces the system lookup and the user prompt with lambdas through
 * LanguageSources.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "core/app_paths.h"
#include "core/config_manager.h"
#include "core/language.h"
#include "settings/language_dialog.h"

namespace {
// Turns a null QString into std::nullopt and any other string into a value, so table rows can
// express an absent result with QString().
std::optional<QString> opt(const QString &text)
{
    return text.isNull() ? std::nullopt : std::optional<QString>(text);
}
} // namespace

class TestLanguage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Territory, case, hyphen and encoding parts are dropped: "ru_RU.UTF-8" keeps only "ru".
    void normalising_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("underscore and territory") << "et_EE"
                                                  << "et";
        QTest::newRow("upper case") << "ET"
                                    << "et";
        QTest::newRow("hyphen") << "et-ee"
                                << "et";
        QTest::newRow("locale with encoding") << "ru_RU.UTF-8"
                                              << "ru";
        QTest::newRow("empty") << "" << QString();
        QTest::newRow("missing") << QString() << QString();
    }
    void normalising()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        // Both sides pass through opt, so a null expected requires normalize_language_code to
        // return no value at all.
        QCOMPARE(normalize_language_code(opt(input)), opt(expected));
    }

    // The first candidate whose language is available wins: in the second row "de_DE" and "fr" are
    // skipped and "en-GB" gives "en".
    void system_candidates_data()
    {
        QTest::addColumn<QStringList>("candidates");
        QTest::addColumn<QString>("expected");
        QTest::newRow("locale name first") << QStringList{"ru_RU", "en-US"} << "ru";
        QTest::newRow("later user-interface language") << QStringList{"de_DE", "fr", "en-GB"} << "en";
        QTest::newRow("none available") << QStringList{"de_DE", "fi-FI"} << QString();
        QTest::newRow("nothing listed") << QStringList{} << QString();
    }
    void system_candidates()
    {
        QFETCH(QStringList, candidates);
        QFETCH(QString, expected);
        // Uses the real available_language_codes(), so the rows depend on which codes it returns.
        QCOMPARE(language_code_from_candidates(available_language_codes(), candidates), opt(expected));
    }

    // configured is null when no config file is written; stored is what a fresh read of the config
    // file returns afterwards.
    void initial_choice_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("dialog_answer");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("dialog_shown");
        QTest::addColumn<QString>("stored");

        QTest::newRow("configured code normalised and stored") << "ET_ee"
                                                               << "ru"
                                                               << "en"
                                                               << "et" << false << "et";
        // "de" is not available, so the system's "en" replaces it and is written back.
        QTest::newRow("unavailable code replaced by the system's") << "de"
                                                                   << "en"
                                                                   << "ru"
                                                                   << "en" << false << "en";
        QTest::newRow("nothing known asks the user") << QString() << QString() << "ru"
                                                     << "ru" << true << "ru";
        // With nothing known and no answer, the result is empty, nothing is stored and no config
        // file appears.
        QTest::newRow("user declines") << QString() << QString() << QString() << QString() << true << QString();
    }
    void initial_choice()
    {
        QFETCH(QString, configured);
        QFETCH(QString, system);
        QFETCH(QString, dialog_answer);
        QFETCH(QString, expected);
        QFETCH(bool, dialog_shown);
        QFETCH(QString, stored);

        // A new directory per row, so config.json exists only if this row wrote it or the
        // selection stored a language.
        QTemporaryDir dir;
        const QString path = dir.filePath("config.json");
        if (!configured.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QStringLiteral("{\"language\": \"%1\"}").arg(configured).toUtf8());
        }
        ConfigManager config(path);
        bool asked = false;
        LanguageSources sources;
        // The candidate list is ignored; the lambda just returns the row's system value.
        sources.system_language = [&](const QStringList &) { return opt(system); };
        sources.ask_user = [&] {
            asked = true;
            return opt(dialog_answer);
        };
        QCOMPARE(select_initial_language(&config, sources), opt(expected));
        QCOMPARE(asked, dialog_shown);
        // A second ConfigManager on the same path shows the choice reached the file, not only
        // memory.
        ConfigManager reread(path);
        QCOMPARE(reread.get_language(), opt(stored));
        QCOMPARE(QFile::exists(path), !stored.isNull() || !configured.isNull());
    }

    // Only ru gets a flag image, so the first button has no icon while the third shows the flag at
    // 160×80.
    void dialog_offers_the_languages_with_optional_flags()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("image/flag"));
        QImage flag(32, 16, QImage::Format_RGB32);
        flag.fill(Qt::red);
        QVERIFY(flag.save(dir.filePath("image/flag/ru.png")));
        // Points the base directory at the temporary one so the dialog finds the flag there; it is
        // reset at the end so later tests don't see it.
        set_app_base_dir_for_tests(dir.path());

        LanguageDialog dialog;
        QVERIFY(dialog.windowTitle().contains(QStringLiteral("Select Language")));
        const auto buttons = dialog.findChildren<QToolButton *>();
        QStringList names;
        for (auto *button : buttons)
            names.append(button->text());
        QCOMPARE(names, (QStringList{"Eesti", "English", QString::fromUtf8("Русский")}));
        QVERIFY(buttons[0]->icon().isNull());
        QVERIFY(!buttons[2]->icon().isNull());
        QCOMPARE(buttons[2]->iconSize(), QSize(160, 80));
        QVERIFY(!dialog.selected_language());

        QTest::mouseClick(buttons[2], Qt::LeftButton);
        QCOMPARE(dialog.selected_language(), opt("ru"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        set_app_base_dir_for_tests(QString());
    }

    // Return takes the language whose button has the focus, the first one at opening; the arrow
    // keys move the focus, which the button shows.
    void dialog_answers_return_data()
    {
        QTest::addColumn<int>("rights");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("as opened") << 0 << "et";
        QTest::newRow("one to the right") << 1 << "en";
        QTest::newRow("round to the first") << 3 << "et";
    }
    // The dialog must be shown and exposed before keyboard focus can reach a button; QTRY_VERIFY
    // waits for the first one to take it.
    void dialog_answers_return()
    {
        QFETCH(int, rights);
        QFETCH(QString, chosen);
        LanguageDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const auto buttons = dialog.findChildren<QToolButton *>();
        QTRY_VERIFY(buttons[0]->hasFocus());
        QVERIFY(buttons[0]->styleSheet().contains(QStringLiteral(":focus")));
        for (int i = 0; i < rights; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(dialog.selected_language(), opt(chosen));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(TestLanguage)
#include "test_language.moc"
