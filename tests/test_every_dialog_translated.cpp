// Every window and dialog of the program, built in Estonian and in Russian with the translations
// the program ships (and Qt's own, as the program loads them), read for English left over: a
// word that is English and not a proper name or unit fails, with the window and text named.
// Russian is easy to judge (any Latin word is suspect); for Estonian a word counts as English
// when the program's English texts use it and its Estonian translations never do.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTranslator>
#include <QXmlStreamReader>

#include "core/app_paths.h"
#include "core/language.h"
#include "core/pulse_status_model.h"
#include "diagnostics/base_test.h"
#include "diagnostics/diagnostic_window.h"
#include "link/instrument_session.h"
#include "main_window_fixture.h"
#include "pulses/manage_pulses_window.h"
#include "report/comparison_window.h"
#include "report/history_window.h"
#include "report/report_window.h"
#include "report/trend_window.h"
#include "settings/about_dialog.h"
#include "settings/language_dialog.h"
#include "settings/log_window.h"
#include "settings/preferences_dialog.h"
#include "tools/ahe_window.h"
#include "tools/cycle_test_window.h"
#include "updates/firmware_update_dialog.h"
#include "updates/software_update_dialog.h"

// A settings member as the session decodes it.
inline protocol::SettingsReport settings_report(const DeviceMessage &settings)
{
    return protocol::decode_settings_report(DeviceMessage{{"settings", settings}}).value_or(protocol::SettingsReport{});
}


namespace {
// Names, units and codes that are the same in every language.
const QSet<QString> kSameInEveryLanguage = {
    "Velora",  "II",    "Marrowfell", "OÜ",         "USB",      "AHE",  "DCR",   "PWM",  "START",   "OK",    "ADC",
    "DMA",     "FW",    "JSON",       "PNG",        "JPEG",     "jpg",  "png",   "json", "txt",     "mV",    "mA",
    "V",       "A",     "Hz",         "ms",         "s",        "ppm",  "Qt",    "Alt",  "Left",    "Right", "Up",
    "English", "Eesti", "support",    "marrowfell", "example",  "html", "DEBUG", "INFO", "WARNING", "ERROR", "CRITICAL",
    "debug",   "info",  "warning",    "error",      "critical", "MB",   "KB",    "PDF",  "CSV",
};

QStringList words_of(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-zÀ-ÿŠšŽžÕõ]{2,}"));
    QStringList out;
    auto it = word.globalMatch(text);
    while (it.hasNext())
        out << it.next().captured();
    return out;
}

// The words of every <source> or <translation> of the .ts files whose names end in `suffix`.
QSet<QString> vocabulary(const QString &suffix, const QString &element)
{
    QSet<QString> out;
    QDirIterator files(QStringLiteral(VELORA_SOURCE_DIR "/translations"), {QStringLiteral("*") + suffix});
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QXmlStreamReader xml(&file);
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == element)
                for (const QString &w : words_of(xml.readElementText(QXmlStreamReader::IncludeChildElements)))
                    out.insert(w.toLower());
    }
    return out;
}

QString plain(const QString &text)
{
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

// Every text a widget tree shows or may show: titles, labels, buttons, items, tooltips, menus.
// A button's text as read: "Save P&DF" is "Save PDF", not the words "Save", "P" and "DF".
QString without_mnemonic(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    return text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
}

QStringList texts_of(QWidget *root)
{
    QStringList out{root->windowTitle()};
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *w : widgets) {
        out << plain(w->toolTip());
        if (auto *label = qobject_cast<QLabel *>(w))
            out << plain(label->text());
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            out << without_mnemonic(button->text());
        else if (auto *box = qobject_cast<QGroupBox *>(w))
            out << box->title();
        else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                out << combo->itemText(i);
        } else if (auto *list = qobject_cast<QListWidget *>(w)) {
            for (int i = 0; i < list->count(); ++i)
                out << list->item(i)->text();
        } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(w)) {
            out << spin->specialValueText();
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            out << edit->placeholderText();
        } else if (auto *menu = qobject_cast<QMenu *>(w)) {
            out << menu->title();
            for (QAction *action : menu->actions())
                out << action->text() << action->toolTip();
        } else if (auto *header = qobject_cast<QHeaderView *>(w)) {
            if (QAbstractItemModel *model = header->model())
                for (int i = 0; i < header->count(); ++i)
                    out << model->headerData(i, header->orientation()).toString();
        }
    }
    out.removeAll(QString());
    return out;
}

// The input fields of a widget tree without an accessible name.
QStringList unnamed_fields(QWidget *root)
{
    QStringList out;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        const bool field = qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QComboBox *>(w) ||
                           qobject_cast<QSlider *>(w) ||
                           (qobject_cast<QLineEdit *>(w) && !qobject_cast<QAbstractSpinBox *>(w->parentWidget()) &&
                            !qobject_cast<QComboBox *>(w->parentWidget()));
        if (!field || w->isHidden())
            continue;
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
        if (!face || face->text(QAccessible::Name).trimmed().isEmpty())
            out << QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" in ") +
                       QString::fromLatin1(w->parentWidget()->metaObject()->className());
    }
    return out;
}

DeviceMessage every_fault()
{
    DeviceMessage errors = DeviceMessage::object();
    for (const QString &key : pulse_error_keys())
        errors[key.toStdString()] = 2;
    return {{"pulse", {{"status", {{"state", "failed"}, {"success", 1}, {"failed", 2}, {"error", errors}}}}}};
}
} // namespace

class TestEveryDialogTranslated : public QObject
{
    Q_OBJECT

    QString language_;
    QSet<QString> english_;
    QSet<QString> estonian_;
    QStringList findings_;

    // Records each English word of the window's texts (and, unless told not to, fields without a
    // name).
    void read(const QString &where, QWidget *window, bool check_names = true)
    {
        for (const QString &text : texts_of(window))
            read_text(where, text);
        if (!check_names)
            return;
        for (const QString &field : unnamed_fields(window))
            findings_ << where + QStringLiteral(": field without an accessible name: ") + field;
    }
    void read_text(const QString &where, const QString &text)
    {
        if (QFileInfo::exists(text)) // a folder the file dialog shows is data
            return;
        // A menu's mnemonic mark splits no word.
        for (const QString &w : words_of(QString(text).remove(QLatin1Char('&')))) {
            if (kSameInEveryLanguage.contains(w))
                continue;
            const QString lower = w.toLower();
            const bool latin = !w.contains(QRegularExpression(QStringLiteral("[À-ÿŠšŽžÕõ]")));
            const bool english = language_ == QLatin1String("ru")
                                     ? latin
                                     : latin && english_.contains(lower) && !estonian_.contains(lower);
            if (english) {
                findings_ << where + QStringLiteral(": \"") + text + QStringLiteral("\" (") + w + QLatin1Char(')');
                return;
            }
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        set_app_base_dir_for_tests(QStringLiteral(VELORA_SOURCE_DIR)); // the pictures of the screen tests
        english_ = vocabulary(QStringLiteral(".ts"), QStringLiteral("source"));
        estonian_ = vocabulary(QStringLiteral("_et.ts"), QStringLiteral("translation"));
        QVERIFY(english_.contains(QStringLiteral("save")));
        QVERIFY(estonian_.contains(QStringLiteral("salvesta")));
    }

    void every_window_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("Estonian") << "et";
        QTest::newRow("Russian") << "ru";
    }
    void every_window()
    {
        QFETCH(QString, language);
        language_ = language;
        findings_.clear();
        QTranslator program;
        QVERIFY(program.load(QStringLiteral(VELORA_BINARY_DIR "/translations/velora_") + language));
        QApplication::installTranslator(&program);
        use_qt_translation(language); // Qt's own texts, as the program loads them at start

        MainWindowFixture f;
        f.config->set_language(language);
        MainWindow &mw = *f.window;
        mw.set_modes(true, true);
        QApplication::processEvents(); // the language change reaches the window
        mw.session()->deliver(every_fault());
        read(QStringLiteral("main window"), &mw);
        for (QMenu *menu : mw.menuBar()->findChildren<QMenu *>())
            read(QStringLiteral("main window menu"), menu);

        {
            PreferencesDialog dialog(mw.session(), f.config.get(), SettingsAccess::Service, &mw);
            read(QStringLiteral("preferences, waiting"), &dialog);
            dialog.update_settings(settings_report(DeviceMessage::parse(R"({"brightness":100,"sleep_timer":600})")));
            read(QStringLiteral("preferences, reported"), &dialog);
        }
        {
            AboutDialog dialog(&mw, QStringLiteral("1.0.34"));
            read(QStringLiteral("about"), &dialog);
        }
        {
            // Asks before any language is chosen: its title asks in all three.
            LanguageDialog dialog;
            QVERIFY(dialog.windowTitle().contains(QStringLiteral("Vali keel")));
            QVERIFY(dialog.windowTitle().contains(QString::fromUtf8("Выберите язык")));
        }
        {
            LogWindow window(mw.session(), &mw);
            read(QStringLiteral("log window"), &window);
        }
        {
            DiagnosticWindow window(mw.session(), &mw);
            for (int i = 0; i < window.tests().size(); ++i) {
                window.select_test(i);
                window.tests()[i]->start(); // the running texts too
                read(QStringLiteral("diagnostics: ") + window.tests()[i]->display_name(), &window);
                window.tests()[i]->cancel();
            }
            window.select_test(int(window.tests().size()) - 1);
            window.on_next_clicked(); // Next on the last test: the summary
            read(QStringLiteral("diagnostics summary"), &window);
            // No step's name is cut in the list.
            window.show();
            QApplication::processEvents();
            const QListWidget *list = window.ui().list_tests;
            for (int row = 0; row < list->count(); ++row) {
                const QString name = list->item(row)->text();
                if (list->fontMetrics().horizontalAdvance(name) + list->iconSize().width() + 12 >
                    list->viewport()->width())
                    findings_ << QStringLiteral("diagnostics list: \"") + name + QStringLiteral("\" is cut");
            }
            window.hide();
        }
        {
            const PulseWindowHost host{[] { return true; }, [] {}};
            // A pulse named in digits: a user's names are data, in no language.
            ManagePulsesWindow window(mw.session(), host, {QStringLiteral("12")}, &mw);
            window.handle_pulse_response(DeviceMessage::parse(
                R"({"name":"12","steps":[{"mode":0,"length":100,"pwm":50.0},{"mode":6,"length":100,"current":1.0}]})"));
            window.select_pulse_by_name(QStringLiteral("12"));
            read(QStringLiteral("pulse library"), &window);
        }
        {
            CycleTestWindow cycle(mw.session(), &mw);
            read(QStringLiteral("cycle test"), &cycle);
            AheWindow ahe(mw.session(), &mw);
            read(QStringLiteral("AHE"), &ahe);
        }
        {
            // The report window and the job history on a database of one finished job and one
            // linked to it; customers' and injectors' names are data, in no language.
            QTemporaryDir dir;
            const QString set_path = dir.filePath(QStringLiteral("set.json"));
            const QString path = ReportWindow::database_path_beside(set_path);
            JobDatabase::Opening opening;
            auto db = JobDatabase::open(path, opening);
            QVERIFY(db);
            QString error;
            const qint64 before = *db->current_job(error);
            InjectorEntry entry;
            entry.name = QStringLiteral("1");
            entry.measurement.resistance = 1500;
            QCOMPARE(db->add_entry(before, entry), std::nullopt);
            qint64 after = 0;
            QCOMPARE(db->finish_job(before, after), std::nullopt);
            QCOMPARE(db->add_entry(after, entry), std::nullopt);
            QCOMPARE(db->set_stage(after, JobStage::AfterCleaning, before), std::nullopt);
            ReportWindow report({}, set_path, &mw);
            read(QStringLiteral("report"), &report);
            HistoryWindow history(
                path, [&] { return language; }, &mw);
            history.select_job(0);
            read(QStringLiteral("job history"), &history);
            ComparisonWindow comparison(*db->load_job(before, error), *db->load_job(after, error), language, &mw);
            read(QStringLiteral("comparison"), &comparison);
            read_text(
                QStringLiteral("comparison report"),
                QTextDocumentFragment::fromHtml(comparison.report_html(QDateTime::currentDateTimeUtc())).toPlainText());
            TrendWindow trend(*db, QString(), QStringLiteral("1"), language, &mw);
            read(QStringLiteral("trend"), &trend);
        }
        {
            FirmwareUpdateDialog dialog(mw.session(), &mw);
            read(QStringLiteral("firmware update"), &dialog);
        }
        {
            DeviceMessage offer = DeviceMessage::parse(
                R"({"version":"1.0.40","release_notes":"","file_name":"velora-ii_1.0.40_amd64.deb"})");
            SoftwareUpdateDialog dialog(&mw, QStringLiteral("1.0.34"), offer, QStringLiteral("http://127.0.0.1:9/"));
            read(QStringLiteral("software update"), &dialog);
        }
        {
            // Qt's standard buttons and its file dialog, as the program's questions show them.
            QMessageBox box(QMessageBox::Question, QStringLiteral("-"), QStringLiteral("-"),
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Save |
                                QMessageBox::Close | QMessageBox::Ok | QMessageBox::Discard);
            read(QStringLiteral("message box"), &box);
            QFileDialog files(&mw, QStringLiteral("-"));
            files.setOption(QFileDialog::DontUseNativeDialog);
            files.setAcceptMode(QFileDialog::AcceptSave);
#ifdef Q_OS_WIN
            // On Windows Qt names a combo box only by its accessible name or a label that has it as
            // buddy, and its own file dialog gives a buddy to the file name field alone: "Look in"
            // and "Files of type" have no name there, on any Windows. They are Qt's fields, and
            // the program shows Windows' own file dialog instead; their words are still checked.
            const bool check_names = false;
#else
            const bool check_names = true;
#endif
            read(QStringLiteral("file dialog"), &files, check_names);
            read_text(QStringLiteral("file dialog, replace question"),
                      QFileDialog::tr("%1 already exists.\nDo you want to replace it?"));
        }

        use_qt_translation(QStringLiteral("en"));
        QApplication::removeTranslator(&program);
        for (const QString &finding : findings_)
            qWarning("%s", qPrintable(finding));
        QVERIFY2(findings_.isEmpty(), "English left over: see the warnings above");
    }
};

QTEST_MAIN(TestEveryDialogTranslated)
#include "test_every_dialog_translated.moc"
