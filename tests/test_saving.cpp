/*
 * Checks how MainWindow and the helpers sanitize_file_stem and next_available_image_path name,
 * number and write saved files. Fixture builds a window over a temporary folder and configuration
 * with a fake device worker, and ScriptedPrompts stands in for dialogs: path_answers and
 * selected_filters supply the user's choices, shown records each message and last_save_dir the
 * path a save dialog was given. give_capture sends a capture through the session as the instrument
 * would. Each test then calls a save action and compares the written file, the last message and
 * the remembered folder; the _data slots cover suffixes, local CSV separators, numbering and the
 * failure paths.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include "app/main_window.h"
#include "core/config_manager.h"
#include "core/data_saving.h"
#include "fake_device_worker.h"
#include "link/instrument_session.h"
#include "measurement/graph_widget.h"
#include "offline_config.h"
#include "scripted_prompts.h"
#include "session_play.h"

// Only the file's name matters to the numbering cases, so an empty file is enough.
static void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// Gives an empty array when the file cannot be opened, so a missing file compares unequal to any
// expected content.
static QByteArray read_all(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A main window over a temporary folder and configuration, with message boxes intercepted.
struct Fixture
{
    // Declared before config, as members are built in declaration order and config takes its file
    // path from this folder.
    QTemporaryDir dir;
    ConfigManager config{dir.filePath(QStringLiteral("config.json"))};
    // Without it each window would start its daily update check, whose network threads may still
    // be ending when the test ends; under Wine that left the process hanging at its exit.
    const bool offline = (mark_update_checks_done(config), true);
    QTranslator translator;
    ScriptedPrompts prompts;
    // Built last, after the translator and configuration it is given; members are destroyed in
    // reverse order, so the window goes before them.
    MainWindow window{&translator, &config, new FakeDeviceWorker};

    // Joins a name onto the temporary folder, giving the absolute paths the window reports and the
    // tests compare.
    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }
    // A capture as the instrument sends it: kept for saving and drawn.
    void give_capture(const DeviceMessage &capture)
    {
        // The capture is put under a "capture" key of an otherwise empty object before delivery.
        DeviceMessage message = DeviceMessage::object();
        message["capture"] = capture;
        window.session()->deliver(message);
    }
    QString last_shown() const
    {
        // Title and text are joined by '|' so one comparison checks both; empty when no message
        // was shown.
        return prompts.shown.isEmpty() ? QString()
                                       : prompts.shown.last().title + QStringLiteral("|") + prompts.shown.last().text;
    }
};

class TestSaving : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sanitising_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stem");
        QTest::newRow("space") << "Cycle Test"
                               << "Cycle_Test";
        QTest::newRow("usb mode") << "USB Mode"
                                  << "USB_Mode";
        // Leading and trailing white space is dropped and the inner run, tab included, becomes one
        // underscore.
        QTest::newRow("runs of white space") << "  AHE \t Test  "
                                             << "AHE_Test";
        // Nothing usable is left, giving an empty stem; the window then falls back to the IMG
        // base.
        QTest::newRow("punctuation only") << "?!./"
                                          << "";
        QTest::newRow("dots and underscores at the ends") << "._main._"
                                                          << "main";
        // The leading dots and slash go and the inner slash becomes an underscore.
        QTest::newRow("path separators") << "../etc/passwd"
                                         << "etc_passwd";
        QTest::newRow("other scripts kept") << QString::fromUtf16(u"Тест 1") << QString::fromUtf16(u"Тест_1");
        // Unlike a run of white space, the colon and the space each become an underscore, giving
        // two in a row, while '-' stays.
        QTest::newRow("dash kept") << "Pulse-3: ok"
                                   << "Pulse-3__ok";
    }
    void sanitising()
    {
        QFETCH(QString, text);
        QFETCH(QString, stem);
        QCOMPARE(sanitize_file_stem(text), stem);
    }

    void numbering_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("base");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("empty folder") << QStringList{} << "IMG" << 1 << "IMG_001.png";
        // Numbering continues past the highest number present, so 001 and 007 give 008, not 002.
        QTest::newRow("gaps are not filled")
            << QStringList{"IMG_001.png", "IMG_007.png"} << "IMG" << 1 << "IMG_008.png";
        // img_012.PNG counts despite its case, lifting the next number to 013.
        QTest::newRow("case ignored") << QStringList{"IMG_001.png", "IMG_007.png", "img_012.PNG"} << "IMG" << 1
                                      << "IMG_013.png";
        // Three digits are a minimum width: past 999 the number simply grows.
        QTest::newRow("four digits continue") << QStringList{"IMG_1000.png"} << "IMG" << 1 << "IMG_1001.png";
        // Only base_digits.png names count, so a .jpg, non-digits or an extra suffix leave the
        // folder empty for numbering.
        QTest::newRow("jpeg does not count")
            << QStringList{"IMG_004.jpg", "IMG_x.png", "IMG_002.png.bak"} << "IMG" << 1 << "IMG_001.png";
        // start is a floor: with only 002 present, numbering begins at 010.
        QTest::newRow("start index") << QStringList{"IMG_002.png"} << "IMG" << 10 << "IMG_010.png";
        // '+' is matched literally, so a+b_003 counts and aab_009 does not.
        QTest::newRow("regex characters in base")
            << QStringList{"a+b_003.png", "aab_009.png"} << "a+b" << 1 << "a+b_004.png";
        // A base that looks like a QString::arg placeholder must come out unchanged in the
        // proposal.
        QTest::newRow("%1 in base") << QStringList{} << "a%1" << 1 << "a%1_001.png";
        QTest::newRow("%2 in base") << QStringList{"x%2_004.png"} << "x%2" << 1 << "x%2_005.png";
        QTest::newRow("%L1 in base") << QStringList{} << "n%L1" << 1 << "n%L1_001.png";
    }
    void numbering()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, base);
        QFETCH(int, start);
        QFETCH(QString, proposed);
        QTemporaryDir dir;
        for (const QString &name : existing)
            touch(QDir(dir.path()).filePath(name));
        // A fresh temporary folder per row, so only the listed names exist.
        QCOMPARE(next_available_image_path(dir.path(), base, start), QDir(dir.path()).filePath(proposed));
    }

    void unreadable_folder_counts_as_empty()
    {
        // A folder that cannot be listed gives the first number, joined to the given path as it
        // is.
        QCOMPARE(next_available_image_path(QStringLiteral("/nonexistent/velora"), QStringLiteral("IMG")),
                 QStringLiteral("/nonexistent/velora/IMG_001.png"));
    }

    void screen_names_are_proposed_then_numbered()
    {
        Fixture f;
        f.config.set_last_image_save_folder(f.dir.path());
        // The reported screen name is trimmed and sanitised into the stem.
        session_play::report_screen(f.window.session(), QStringLiteral("  Cycle Test "));
        // The bare stem is proposed first; numbering starts only once that file exists.
        QCOMPARE(f.window.default_screen_image_path(), f.path(QStringLiteral("Cycle_Test.png")));
        touch(f.path(QStringLiteral("Cycle_Test.png")));
        QCOMPARE(f.window.default_screen_image_path(), f.path(QStringLiteral("Cycle_Test_001.png")));
        touch(f.path(QStringLiteral("Cycle_Test_001.png")));
        QCOMPARE(f.window.default_screen_image_path(), f.path(QStringLiteral("Cycle_Test_002.png")));
        // A name that sanitises to nothing falls back to IMG, numbered from 001.
        session_play::report_screen(f.window.session(), QStringLiteral("?!"));
        QCOMPARE(f.window.default_screen_image_path(), f.path(QStringLiteral("IMG_001.png")));
    }

    void remembered_folder_must_exist()
    {
        Fixture f;
        // The remembered folder is never created, so the window must propose another, non-empty
        // one.
        f.config.set_last_image_save_folder(f.path(QStringLiteral("gone")));
        QVERIFY(f.window.default_image_output_dir() != f.path(QStringLiteral("gone")));
        QVERIFY(!f.window.default_image_output_dir().isEmpty());
    }

    void raw_data_is_written_in_received_order()
    {
        Fixture f;
        // Keys in non-alphabetical order, a non-ASCII string and an array show both ordering and
        // escaping in the written file.
        f.give_capture(DeviceMessage::parse(R"({"type":"adc_current","data":"0a0","rise":2000,"note":"Ω","a":[1,2]})"));
        const QString target = f.path(QStringLiteral("raw.json"));
        f.prompts.path_answers = {target};
        f.window.save_raw_data();
        QCOMPARE(f.last_shown(),
                 QStringLiteral("Success|The data was saved as %1.").arg(QDir::toNativeSeparators(target)));
        QCOMPARE(read_all(target), QByteArray("{\n    \"type\": \"adc_current\",\n    \"data\": \"0a0\",\n"
                                              "    \"rise\": 2000,\n    \"note\": \"\\u03a9\",\n"
                                              "    \"a\": [\n        1,\n        2\n    ]\n}"));
    }

    // JSON and CSV hold the same series: each one the graph shows, in one order, a replaced one
    // only as it is now.
    void raw_data_json_and_csv_hold_the_same_series()
    {
        Fixture f;
        // The third capture has the same type as the second and replaces its series.
        f.give_capture(DeviceMessage::parse(R"({"type":"adc_voltage","data":"100200","frequency":1000})"));
        f.give_capture(DeviceMessage::parse(R"({"type":"adc_current","data":"0a0","frequency":1000})"));
        f.give_capture(DeviceMessage::parse(R"({"type":"adc_current","data":"0a0fff","frequency":1000})"));
        // One answer per save: the first save goes to JSON, the second to CSV.
        f.prompts.path_answers = {f.path(QStringLiteral("raw.json")), f.path(QStringLiteral("raw.csv"))};
        f.window.save_raw_data();
        f.window.save_raw_data();
        const DeviceMessage json = DeviceMessage::parse(read_all(f.path(QStringLiteral("raw.json"))).toStdString());
        QVERIFY(json.is_array());
        // Two entries only: the replaced current series appears once with its newer data, and it
        // comes before voltage, as in the CSV columns, though voltage arrived first.
        QCOMPARE(json.size(), std::size_t(2));
        QCOMPARE(json[0]["type"], DeviceMessage("adc_current"));
        QCOMPARE(json[0]["data"], DeviceMessage("0a0fff"));
        QCOMPARE(json[1]["type"], DeviceMessage("adc_voltage"));
        // Lines end with CRLF.
        const QStringList lines = QString::fromUtf8(read_all(f.path(QStringLiteral("raw.csv")))).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.first(), QStringLiteral("Time (s),Injector Current (A),Injector Voltage (V)"));
        // Both series in full, on one time axis: the leading zero and two samples each.
        QCOMPARE(lines.size(), 5); // and the empty rest after the last line's end
        for (int row = 1; row <= 3; ++row)
            QCOMPARE(lines[row].split(QLatin1Char(',')).size(), 3);
        // Times start at 0 and step by 1/1000 s from the frequency of 1000, reaching 0.002 on the
        // third data row.
        QVERIFY(lines[1].startsWith(QStringLiteral("0,")) && lines[3].startsWith(QStringLiteral("0.002,")));
    }

    // The file gets the suffix of the type chosen, the message names it, and a spreadsheet in
    // Estonian or Russian gets semicolons and decimal commas when asked for.
    void raw_data_gets_the_suffix_of_its_type_data()
    {
        const QString json = QStringLiteral("JSON Files (*.json)");
        const QString text = QStringLiteral("Text Files (*.txt)");
        const QString csv = QStringLiteral("CSV Files (*.csv)");
        const QString local =
            QStringLiteral("CSV for a Spreadsheet in This Language, Semicolons and Decimal Commas (*.csv)");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("kind"); // json, csv or local csv
        QTest::newRow("no suffix, JSON") << "en"
                                         << "raw" << json << "raw.json"
                                         << "json";
        // Text files get the .txt suffix but JSON content.
        QTest::newRow("no suffix, text") << "en"
                                         << "raw" << text << "raw.txt"
                                         << "json";
        QTest::newRow("no suffix, CSV") << "en"
                                        << "raw" << csv << "raw.csv"
                                        << "csv";
        // A suffix that is not the filter's stays and the filter's is appended after it.
        QTest::newRow("other suffix, CSV") << "en"
                                           << "raw.v2" << csv << "raw.v2.csv"
                                           << "csv";
        // A typed .csv suffix, in any case, outweighs the JSON filter and is kept as typed.
        QTest::newRow("CSV typed, JSON chosen") << "en"
                                                << "raw.CSV" << json << "raw.CSV"
                                                << "csv";
        QTest::newRow("Estonian, plain CSV") << "et"
                                             << "raw" << csv << "raw.csv"
                                             << "csv";
        // The local filter also writes .csv; only the separators differ.
        QTest::newRow("Estonian, its own CSV") << "et"
                                               << "raw" << local << "raw.csv"
                                               << "local csv";
        QTest::newRow("Russian, its own CSV") << "ru"
                                              << "raw.csv" << local << "raw.csv"
                                              << "local csv";
    }
    void raw_data_gets_the_suffix_of_its_type()
    {
        QFETCH(QString, language);
        QFETCH(QString, typed);
        QFETCH(QString, filter);
        QFETCH(QString, written);
        QFETCH(QString, kind);
        Fixture f;
        // Set before the window saves, as the headers and the local CSV format follow the
        // language.
        f.config.set_language(language);
        f.give_capture(DeviceMessage::parse(R"({"type":"adc_current","data":"0a0fff","frequency":1000})"));
        f.prompts.path_answers = {f.path(typed)};
        f.prompts.selected_filters = {filter};
        f.window.save_raw_data();
        const QString path = f.path(written);
        QCOMPARE(f.last_shown(),
                 QStringLiteral("Success|The data was saved as %1.").arg(QDir::toNativeSeparators(path)));
        // Exactly one file containing "raw" exists: the written name, with nothing left under the
        // typed name.
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files).filter(QStringLiteral("raw")), QStringList{written});
        const QString content = QString::fromUtf8(read_all(path));
        if (kind == QLatin1String("json")) {
            QVERIFY2(content.startsWith(QLatin1Char('{')), qPrintable(content));
            return;
        }
        // SkipEmptyParts drops the empty piece after the final CRLF.
        const QStringList lines = content.mid(1).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QVERIFY(lines.size() > 2);
        // The headers' units are the panel's.
        const bool russian = language == QLatin1String("ru");
        // Russian headers carry Cyrillic units; English and Estonian ones do not.
        QCOMPARE(lines.first().contains(QStringLiteral("(с)")), russian);
        QCOMPARE(lines.first().contains(QStringLiteral("(А)")), russian);
        const bool local = kind == QLatin1String("local csv");
        // Each data row holds time and current, two fields, and never the other format's
        // separator.
        for (const QString &line : lines.mid(1)) {
            QCOMPARE(line.split(local ? QLatin1Char(';') : QLatin1Char(',')).size(), 2);
            QVERIFY2(!line.contains(local ? QLatin1Char('.') : QLatin1Char(';')), qPrintable(line));
        }
        // The last row must show a decimal separator, which tells the two formats apart.
        QVERIFY2(lines.last().contains(local ? QLatin1Char(',') : QLatin1Char('.')), qPrintable(lines.last()));
    }

    // Every file dialog opens where the last file went, in any window.
    void file_dialogs_open_in_the_last_folder()
    {
        Fixture f;
        QDir(f.dir.path()).mkdir(QStringLiteral("job"));
        f.give_capture(DeviceMessage::parse(R"({"type":"adc_current","data":"0a0fff","frequency":1000})"));
        f.prompts.path_answers = {f.path(QStringLiteral("job/raw.json"))};
        f.window.save_raw_data();
        // A raw data save also sets the folder later used for images.
        QCOMPARE(f.config.get_last_image_save_folder().value_or(QString()), f.path(QStringLiteral("job")));
        f.window.save_graph_image(); // cancelled
        // The graph dialog proposes the first image number in that folder.
        QCOMPARE(f.prompts.last_save_dir, f.path(QStringLiteral("job/IMG_001.png")));
        // An empty answer cancels the dialog; only the path it was given is checked.
        f.prompts.path_answers = {QString()};
        f.window.save_raw_data();
        // The raw data dialog is given the folder itself, not a file name.
        QCOMPARE(f.prompts.last_save_dir, f.path(QStringLiteral("job")));
    }

    void raw_data_failures_data()
    {
        QTest::addColumn<QString>("capture"); // empty: none
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no capture") << "" << false << "No Data|No data available to save.";
        QTest::newRow("empty capture") << "{}" << false << "No Data|No data available to save.";
        // A capture of type zero counts as no data.
        QTest::newRow("instrument has none") << R"({"type":"zero","data":"fff"})" << false
                                             << "No Data|No data available to save.";
        // Cancelling shows no message at all.
        QTest::newRow("cancelled") << R"({"data":"fff"})" << true << "";
        // Only the start is compared, since the error text follows it.
        QTest::newRow("folder missing") << R"({"data":"fff"})" << false << "Error|Failed to save file: ";
    }
    void raw_data_failures()
    {
        QFETCH(QString, capture);
        QFETCH(bool, cancel);
        QFETCH(QString, shown);
        Fixture f;
        if (!capture.isEmpty())
            f.give_capture(DeviceMessage::parse(capture.toStdString()));
        // The answered path lies in a subfolder that is never created, so the write cannot
        // succeed.
        f.prompts.path_answers = {cancel ? QString() : f.path(QStringLiteral("missing/raw.json"))};
        f.window.save_raw_data();
        if (shown.isEmpty())
            QVERIFY(f.prompts.shown.isEmpty());
        else
            QVERIFY2(f.last_shown().startsWith(shown), qPrintable(f.last_shown()));
        // No row may leave a file behind.
        QVERIFY(!QFile::exists(f.path(QStringLiteral("missing/raw.json"))));
    }

    void reset_forgets_the_capture()
    {
        Fixture f;
        f.give_capture(DeviceMessage::parse(R"({"type":"adc_current","data":"fff"})"));
        // reset_graph must clear both the session's captures and the plot, so the later save finds
        // nothing.
        f.window.reset_graph();
        QVERIFY(f.window.session()->captures()->empty());
        QCOMPARE(f.window.ui().plot_widget->graphCount(), 0);
        f.window.save_raw_data();
        QCOMPARE(f.last_shown(), QStringLiteral("No Data|No data available to save."));
    }

    // Saving the graph proposes the next number, writes the picture and remembers the folder.
    void graph_picture_is_saved_and_folder_remembered_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("png") << "graph.png"
                             << ""
                             << "graph.png" << QByteArray("png");
        // QImageReader judges the format from the file's content, so graph.jpg must hold JPEG
        // data.
        QTest::newRow("jpeg") << "graph.jpg"
                              << ""
                              << "graph.jpg" << QByteArray("jpeg");
        // With no extension typed, the selected filter supplies .jpg.
        QTest::newRow("no extension, jpeg filter") << "graph"
                                                   << "JPEG Files (*.jpg)"
                                                   << "graph.jpg" << QByteArray("jpeg");
    }
    void graph_picture_is_saved_and_folder_remembered()
    {
        QFETCH(QString, name);
        QFETCH(QString, filter);
        QFETCH(QString, written);
        QFETCH(QByteArray, format);
        Fixture f;
        f.config.set_last_image_save_folder(f.dir.path());
        // IMG_004 in the remembered folder makes the proposal IMG_005.
        touch(f.path(QStringLiteral("IMG_004.png")));
        QDir(f.dir.path()).mkdir(QStringLiteral("other"));
        // The saved picture must match the widget's size, 500 by 400.
        f.window.ui().plot_widget->resize(500, 400);
        f.window.ui().plot_widget->update_graph(
            DeviceMessage::parse(R"({"type":"adc_current","data":"fff800","frequency":1000})"));

        // The user saves into a different folder than the one proposed.
        f.prompts.path_answers = {f.path(QStringLiteral("other/") + name)};
        if (!filter.isEmpty())
            f.prompts.selected_filters = {filter};
        f.window.save_graph_image();
        QCOMPARE(f.prompts.last_save_dir, f.path(QStringLiteral("IMG_005.png")));
        QCOMPARE(f.last_shown(), QStringLiteral("Success|Image saved successfully."));
        QImageReader reader(f.path(QStringLiteral("other/") + written));
        QCOMPARE(reader.format(), format);
        QCOMPARE(reader.size(), QSize(500, 400));
        QCOMPARE(f.config.get_last_image_save_folder().value_or(QString()), f.path(QStringLiteral("other")));
        // The next proposal uses the newly remembered folder, where numbering starts at 001.
        QCOMPARE(f.window.default_img_image_path(), f.path(QStringLiteral("other/IMG_001.png")));
    }

    // Without a remembered folder the proposal is numbered in the folder the dialog opens, which
    // exists: Documents, else (a fresh account) the home folder.
    void proposal_is_numbered_where_the_dialog_opens_data()
    {
        QTest::addColumn<bool>("documents");
        QTest::newRow("with a Documents folder") << true;
        QTest::newRow("without one") << false;
    }
    void proposal_is_numbered_where_the_dialog_opens()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows takes the Documents and home folders from the user's shell folders, which HOME does not move");
#endif
        QFETCH(bool, documents);
        Fixture f;
        // HOME and XDG_CONFIG_HOME are saved, then pointed into the temporary tree so the standard
        // folders resolve there.
        const QByteArray home = qgetenv("HOME");
        const QByteArray config_home = qgetenv("XDG_CONFIG_HOME");
        QDir(f.dir.path()).mkpath(QStringLiteral("home/.config"));
        qputenv("HOME", f.path(QStringLiteral("home")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", f.path(QStringLiteral("home/.config")).toLocal8Bit());
        const QString folder = f.path(documents ? QStringLiteral("home/Documents") : QStringLiteral("home"));
        QDir().mkpath(folder);
        // An IMG_001 already in the expected folder moves the proposal to 002, showing where
        // numbering looked.
        touch(QDir(folder).filePath(QStringLiteral("IMG_001.png")));
        f.window.save_graph_image(); // the dialog is cancelled
        qputenv("HOME", home);
        qputenv("XDG_CONFIG_HOME", config_home);
        // An XDG_CONFIG_HOME that was absent is removed again rather than left set to empty.
        if (config_home.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        // Compared only after the environment is restored, as a failing QCOMPARE returns at once
        // and would leave it changed for later tests.
        QCOMPARE(f.prompts.last_save_dir, QDir(folder).filePath(QStringLiteral("IMG_002.png")));
    }

    // A failed save keeps the earlier file whole and the folder unchanged.
    void failed_picture_save_leaves_earlier_file()
    {
        Fixture f;
        f.config.set_last_image_save_folder(f.dir.path());
        // The .xyz suffix names no image format Qt can write, so the save fails.
        const QString target = f.path(QStringLiteral("graph.xyz"));
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("earlier picture");
        old.close();
        f.prompts.path_answers = {target};
        f.window.save_graph_image();
        QVERIFY2(f.last_shown().startsWith(QStringLiteral("Error|Failed to save image: ")), qPrintable(f.last_shown()));
        QCOMPARE(read_all(target), QByteArray("earlier picture"));
        // The remembered folder changes only after a successful save.
        QCOMPARE(f.config.get_last_image_save_folder().value_or(QString()), f.dir.path());
    }

    void screen_picture()
    {
        Fixture f;
        QLabel *label = f.window.ui().screen_label;
        // With no pixmap on the label the save reports No Screen.
        f.window.save_screen_image();
        QCOMPARE(f.last_shown(), QStringLiteral("No Screen|No screen frame available to save."));

        QImage frame(256, 128, QImage::Format_RGB32);
        frame.fill(QColor(0, 255, 0));
        label->setPixmap(QPixmap::fromImage(frame));
        f.config.set_last_image_save_folder(f.dir.path());
        // The screen name USB Mode gives the proposed name USB_Mode.png.
        session_play::report_screen(f.window.session(), QStringLiteral("USB Mode"));
        f.prompts.path_answers = {f.path(QStringLiteral("USB_Mode.png"))};
        f.window.save_screen_image();
        QCOMPARE(f.prompts.last_save_dir, f.path(QStringLiteral("USB_Mode.png")));
        QCOMPARE(f.last_shown(), QStringLiteral("Success|Image saved successfully."));
        const QImage saved(f.path(QStringLiteral("USB_Mode.png")));
        // The saved picture is 10 pixels wider and taller than the 256 by 128 frame: black near
        // the corner at (2,2), the frame's green at the centre (133,69).
        QCOMPARE(saved.size(), QSize(266, 138));
        QCOMPARE(saved.pixelColor(2, 2), QColor(0, 0, 0));
        QCOMPARE(saved.pixelColor(133, 69), QColor(0, 255, 0));

        // A missing folder makes this save fail; this message has no error text after it, so it is
        // compared whole.
        f.prompts.path_answers = {f.path(QStringLiteral("missing/x.png"))};
        f.window.save_screen_image();
        QCOMPARE(f.last_shown(), QStringLiteral("Error|Failed to save image"));
    }
};

QTEST_MAIN(TestSaving)
#include "test_saving.moc"
