/*
 * Tests how the configuration manager loads, reports, sets aside and saves its JSON file, with
 * each test working in its own temporary folder. Building a ConfigManager on a path loads the file
 * at once. Any problem is logged under velora.core and exposed through damaged(). Tests then read
 * the getters, call setters, and build a second manager on the same path to see what each setter
 * put on disk. The helpers below handle raw bytes so that file contents can be compared exactly,
 * while deep and oversized inputs come from deep_json.h.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "core/config_manager.h"
#include "core/json_input.h"
#include "deep_json.h"
#include "log_capture.h"

namespace {
// Returns an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one; tests that care check existence separately.
QByteArray read_file(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
// QVERIFY returns only from this helper, so a failed open records the failure but the calling test
// keeps running.
void write_file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
} // namespace

class TestConfig : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A missing file is a first start: defaults, and no error. A file that is present but
    // unreadable, meaning a list, broken JSON or empty, is an error. The channel reads release
    // whenever the file gives none, and unknown members such as extra do not stop loading.
    void loading_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("reports_error");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("channel");

        QTest::newRow("missing file gives defaults") << false << QByteArray() << false << QString() << "release";
        QTest::newRow("object used as it is")
            << true << QByteArray(R"({"language": "ru", "update_channel": "beta", "extra": [1]})") << false << "ru"
            << "beta";
        QTest::newRow("channel missing reads release") << true << QByteArray(R"({"language": "et"})") << false << "et"
                                                       << "release";
        QTest::newRow("list is not a configuration") << true << QByteArray("[1, 2]") << true << QString() << "release";
        QTest::newRow("broken JSON") << true << QByteArray(R"({"language": )") << true << QString() << "release";
        QTest::newRow("empty file") << true << QByteArray() << true << QString() << "release";
    }
    void loading()
    {
        QFETCH(bool, exists);
        QFETCH(QByteArray, content);
        QFETCH(bool, reports_error);
        QFETCH(QString, language);
        QFETCH(QString, channel);

        QTemporaryDir dir;
        const QString path = dir.filePath("config.json");
        if (exists)
            write_file(path, content);
        // The capture starts before the manager exists, because loading and its logging happen
        // inside the constructor.
        LogCapture log;
        ConfigManager config(path);
        const QStringList said = log.texts("velora.core");
        // Only the first velora.core message counts. value(0) gives an empty string when nothing
        // was logged, so a clean load compares false.
        QCOMPARE(said.value(0).startsWith("Error loading config: "), reports_error);
        QCOMPARE(config.damaged().has_value(), reports_error); // a missing file is a first start
        QCOMPARE(config.get_language().value_or(QString()), language);
        QCOMPARE(config.get_update_channel(), channel);
        // Loading never writes; a damaged file is only renamed aside.
        QCOMPARE(QFile::exists(path), exists && !reports_error);
    }

    // What is wrong is said in words and where, never in the parser's own terms.
    void problem_in_words_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("said");
        // Lines and characters count from 1. In the cut-short row, {"language": plus its space is
        // 13 characters, so the parser stops at character 14, where a value should begin.
        const QString stops =
            QStringLiteral("it is not written in JSON: it stops making sense at line %1, character %2");
        QTest::newRow("cut short") << QByteArray(R"({"language": )") << stops.arg(1).arg(14);
        // The second line is two spaces, "a", a colon and a space, so the stray x is character 8.
        QTest::newRow("second line") << QByteArray("{\n  \"a\": x\n}") << stops.arg(2).arg(8);
        // Each ä takes two bytes but counts as one character, so the ? is character 8, not 10.
        QTest::newRow("letters beyond ASCII count once") << QByteArray("{\"\u00e4\u00e4\": ?}") << stops.arg(1).arg(8);
        QTest::newRow("empty") << QByteArray() << stops.arg(1).arg(1);
        // A second value after a complete first one is refused at the point where it begins.
        QTest::newRow("two values") << QByteArray("{}\n{}") << stops.arg(2).arg(1);
        // Depth and size each get their own wording instead of a position.
        QTest::newRow("too deep") << nested_arrays(100) << QStringLiteral("its brackets are nested too deeply");
        // Size is judged before content: a file of spaces just one byte over kMaxConfigBytes is
        // reported as too large, not as empty.
        QTest::newRow("too large") << QByteArray(ConfigManager::kMaxConfigBytes + 1, ' ')
                                   << QStringLiteral("it is larger than it can be");
    }
    void problem_in_words()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const QString path = dir.filePath("config.json");
        write_file(path, content);
        LogCapture log;
        ConfigManager config(path);
        const QString printed = log.texts("velora.core").value(0);
        QCOMPARE(printed, QStringLiteral("Error loading config: ") + said);
        QVERIFY(!printed.contains(QStringLiteral("json.exception")));
        QVERIFY(config.damaged());
        QCOMPARE(config.damaged()->problem(), said); // what the user is told
    }

    // Nesting is bounded before anything is built from the file: a deep file is refused like any
    // unreadable one, and the next change writes a sound file instead of exhausting the stack.
    void deep_or_large_file_data()
    {
        QTest::addColumn<QByteArray>("extra"); // the value of a member the program does not use
        QTest::addColumn<bool>("loaded");
        // These rows go far past the depth limit and must be refused like any unreadable file.
        QTest::newRow("100,000 nested arrays") << nested_arrays(100000) << false;
        QTest::newRow("100,000 nested objects") << nested_objects(100000) << false;
        // Wrapped in the outer object, kMaxDepth - 1 levels still load, which pins the limit from
        // below.
        QTest::newRow("nested just under the limit") << nested_arrays(json_input::kMaxDepth - 1) << true;
        QTest::newRow("objects just under the limit") << nested_objects(json_input::kMaxDepth - 1) << true;
        // The string alone fits within kMaxConfigBytes, but its quotes and the surrounding members
        // push the whole file over.
        QTest::newRow("larger than the limit") << '"' + QByteArray(ConfigManager::kMaxConfigBytes, 'x') + '"' << false;
    }
    void deep_or_large_file()
    {
        QFETCH(QByteArray, extra);
        QFETCH(bool, loaded);
        QTemporaryDir dir;
        const QString path = dir.filePath("config.json");
        write_file(path, R"({"language": "ru", "extra": )" + extra + "}");
        LogCapture log;
        ConfigManager config(path);
        QCOMPARE(log.texts("velora.core").value(0).startsWith("Error loading config: "), !loaded);
        QCOMPARE(config.get_language().has_value(), loaded);

        // A setter saves the whole configuration, and a second manager on the same path shows what
        // reached the disk.
        config.set_update_channel(QStringLiteral("beta"));
        ConfigManager again(path);
        QCOMPARE(again.get_update_channel(), QStringLiteral("beta"));
        // When the first load failed, the manager began from defaults, so the unused member is
        // absent from the saved file.
        QCOMPARE(again.config().contains("extra"), loaded);
        if (loaded) // written back unchanged
            QVERIFY(again.config()["extra"] == DeviceMessage::parse(extra.toStdString()));
    }

    // A damaged file is renamed beside itself with its bytes as they were, the defaults are used,
    // and the next save writes a new file instead of over the old one.
    void damaged_file_is_set_aside_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not JSON") << QByteArray("{\"language\": \"ru\", \"update_channel\": ");
        QTest::newRow("a list") << QByteArray(R"(["ru", "beta"])");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("nested too deep") << QByteArray(R"({"language": "ru", "x": )") + nested_arrays(100) + "}";
        QTest::newRow("larger than the limit")
            << QByteArray(R"({"language": "ru", "x": ")") + QByteArray(ConfigManager::kMaxConfigBytes, 'x') + "\"}";
    }
    void damaged_file_is_set_aside()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath("config.json");
        write_file(path, bytes);

        LogCapture log;
        ConfigManager config(path);
        QVERIFY(config.damaged());
        const QString aside = config.damaged()->set_aside_path;
        QVERIFY2(QRegularExpression(QStringLiteral("^config\\.damaged-\\d{8}-\\d{6}\\.json$"))
                     .match(QFileInfo(aside).fileName())
                     .hasMatch(),
                 qPrintable(aside));
        // The file is renamed, not copied: the damaged file ends up in the same folder, the
        // original path no longer exists, and the bytes are unchanged.
        QCOMPARE(QFileInfo(aside).absolutePath(), QFileInfo(path).absolutePath());
        QVERIFY(!QFile::exists(path));
        QCOMPARE(read_file(aside), bytes);
        QVERIFY(log.texts("velora.core").contains(QStringLiteral("The damaged config was kept as ") + aside));
        QVERIFY(!config.get_language());
        QCOMPARE(config.get_update_channel(), QStringLiteral("release"));

        // The first change after a damaged load writes a fresh config.json and leaves the
        // set-aside file untouched. The folder therefore ends with exactly two files, listed by
        // name as config.damaged-… before config.json.
        config.set_language(QStringLiteral("et"));
        QCOMPARE(read_file(aside), bytes);
        QCOMPARE(ConfigManager(path).get_language(), std::optional<QString>("et"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
                 (QStringList{QFileInfo(aside).fileName(), QStringLiteral("config.json")}));

        // The new file is sound: the next start reads it and raises nothing.
        QVERIFY(!ConfigManager(path).damaged());
    }

    // Even the first change, with no file yet, saves the whole default set in a fixed member
    // order, with unset dates and folder written as null. The missing parent folders are created
    // along the way.
    void defaults_are_written_in_order_on_first_change()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("nested/folder/config.json");
        ConfigManager config(path);
        config.set_language(QStringLiteral("ru"));
        QCOMPARE(read_file(path), QByteArray("{\n"
                                             "    \"language\": \"ru\",\n"
                                             "    \"software_check_date\": null,\n"
                                             "    \"firmware_check_date\": null,\n"
                                             "    \"update_channel\": \"release\",\n"
                                             "    \"last_image_save_folder\": null\n"
                                             "}"));
    }

    void saving_keeps_unknown_members_order_and_escapes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("config.json");
        write_file(path, R"({"zeta": {"a": 1.5}, "language": "et"})");
        ConfigManager config(path);
        config.set_last_image_save_folder(QString::fromUtf8("/home/Пилт"));
        QCOMPARE(read_file(path), QByteArray("{\n"
                                             "    \"zeta\": {\n"
                                             "        \"a\": 1.5\n"
                                             "    },\n"
                                             "    \"language\": \"et\",\n"
                                             "    \"last_image_save_folder\": \"/home/\\u041f\\u0438\\u043b\\u0442\"\n"
                                             "}"));
        // Read back by a fresh manager, the values are the same.
        ConfigManager again(path);
        QCOMPARE(again.get_last_image_save_folder().value(), QString::fromUtf8("/home/Пилт"));
        QCOMPARE(again.get_update_channel(), QStringLiteral("release"));
        QVERIFY(!again.config().contains("update_channel"));
    }

    // Because blocker is a file, the folder blocker cannot be created and the save fails. The
    // setter logs the failure and still keeps the new value in memory, and the blocking file is
    // left as it was.
    void failed_save_is_reported_and_keeps_the_value_and_the_old_file()
    {
        QTemporaryDir dir;
        // The configuration's folder cannot be created because a file stands in its place.
        write_file(dir.filePath("blocker"), "x");
        const QString path = dir.filePath("blocker/config.json");
        ConfigManager config(path);
        // The capture starts after construction, so the first message seen is the save's and not
        // anything logged while loading.
        LogCapture log;
        config.set_update_channel(QStringLiteral("alpha"));
        QVERIFY(log.texts("velora.core").value(0).startsWith("Error saving config: "));
        QCOMPARE(config.get_update_channel(), QStringLiteral("alpha"));
        QCOMPARE(read_file(dir.filePath("blocker")), QByteArray("x"));
    }

    void replaces_the_file_as_a_whole()
    {
        // The new content is written beside the old file and renamed over it, so no temporary
        // file stays behind and the file holds exactly the new content.
        QTemporaryDir dir;
        const QString path = dir.filePath("config.json");
        // 4096 padding characters make the old file much longer than the new one, so any leftover
        // tail from an overwrite in place would show up in the comparison.
        write_file(path, QByteArray(R"({"language": "et", "padding": ")") + QByteArray(4096, 'x') + "\"}");
        ConfigManager config(path);
        config.remove("padding");
        config.set_language(QStringLiteral("en"));
        // Only language remains. Unlike a first start with no file, defaults are not filled in,
        // because the loaded file's own members are what gets saved.
        QCOMPARE(read_file(path), QByteArray("{\n    \"language\": \"en\"\n}"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"config.json"});
    }

    void default_path_follows_the_application_identity()
    {
        // Test mode sends QStandardPaths to a test location, away from the user's real settings.
        // The path must end in the organization and application names set here, followed by
        // config.json.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("Marrowfell"));
        QCoreApplication::setApplicationName(QStringLiteral("Velora II"));
        const QString path = ConfigManager::default_config_path();
        QVERIFY2(path.endsWith(QStringLiteral("/Marrowfell/Velora II/config.json")), qPrintable(path));
    }
};

QTEST_GUILESS_MAIN(TestConfig)
#include "test_config.moc"
