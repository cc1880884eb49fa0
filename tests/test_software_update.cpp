#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <memory>

#include "comms/json_input.h"
#include "deep_json.h"
#include "fake_device_worker.h"
#include "scripted_prompts.h"
#include "ui/clock.h"
#include "ui/config_manager.h"
#include "ui/download_thread.h"
#include "ui/main_window.h"
#include "ui/minisign_verify.h"
#include "ui/software_update_dialog.h"
#include "ui/update_check_thread.h"
#include "ui/update_settings.h"

namespace {
void write_file(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

QByteArray read_file(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    return process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
} // namespace

// Everything here talks to a real HTTP server on 127.0.0.1 and uses signatures made by the real
// minisign tool.
class TestSoftwareUpdate : public QObject
{
    Q_OBJECT
    QTemporaryDir served; // the server's folder
    QTemporaryDir keys;   // test key pairs
    QTemporaryDir temp;   // the program's temporary folder in these tests, so nothing stays behind
    QProcess server;
    QString base_url;    // http://127.0.0.1:<port>/
    QStringList started; // installers the start seam was asked to run
    QList<int> exits;

    QStringList requests() const
    {
        return QString::fromUtf8(read_file(served.filePath("requests.log"))).split('\n', Qt::SkipEmptyParts);
    }
    void sign(const QString &file, const QString &key_name, bool legacy = false)
    {
        QStringList args{"-S", "-s", keys.filePath(key_name + ".key"), "-m", file, "-t", "velora test installer"};
        if (legacy)
            args << "-l";
        QVERIFY(run("minisign", args));
    }
    QString public_key(const QString &key_name) const
    {
        return QString::fromLatin1(read_file(keys.filePath(key_name + ".pub"))).split('\n').value(1).trimmed();
    }
    // Runs a check to its end and returns what it offered (empty when nothing).
    QList<QList<QVariant>> check(const QString &version_url)
    {
        UpdateCheckThread thread(version_url, base_url + "release/", "1.0.34");
        QSignalSpy spy(&thread, &UpdateCheckThread::update_available);
        thread.start();
        thread.wait(20000);
        QCoreApplication::processEvents();
        return spy;
    }

private Q_SLOTS:
    void initTestCase()
    {
        register_device_message_metatype();
        qputenv("TMPDIR", temp.path().toLocal8Bit());
        const QString script = QString(VELORA_SOURCE_DIR) + "/tests/support/update_server.py";
        server.start("python3", {script, served.path(), served.filePath("requests.log")});
        QVERIFY(server.waitForReadyRead(10000));
        const int port = server.readLine().trimmed().toInt();
        QVERIFY(port > 0);
        base_url = QString("http://127.0.0.1:%1/").arg(port);
        for (const char *name : {"publisher", "stranger"})
            QVERIFY(run("minisign", {"-G", "-W", "-p", keys.filePath(QString(name) + ".pub"), "-s",
                                     keys.filePath(QString(name) + ".key")}));
        SoftwareUpdateDialog::start_installer = [this](const QString &program, QString *) {
            started << program;
            return true;
        };
        SoftwareUpdateDialog::exit_application = [this](int status) { exits << status; };
    }
    void cleanupTestCase()
    {
        server.kill();
        server.waitForFinished();
    }
    void init()
    {
        started.clear();
        exits.clear();
    }

    void check_offers_only_a_newer_version_data()
    {
        QTest::addColumn<QString>("path"); // under the server, "" = no file (404)
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("url"); // asked for, relative to the server
        QTest::addColumn<bool>("offered");
        QTest::newRow("newer") << "release/version.json" << QByteArray(R"({"version":"1.0.35","file_name":"a"})")
                               << "release/version.json" << true;
        QTest::newRow("newer minor") << "release/version.json" << QByteArray(R"({"version":"1.1"})")
                                     << "release/version.json" << true;
        QTest::newRow("same") << "release/version.json" << QByteArray(R"({"version":"1.0.34"})")
                              << "release/version.json" << false;
        QTest::newRow("older by number") << "release/version.json" << QByteArray(R"({"version":"1.0.4"})")
                                         << "release/version.json" << false;
        QTest::newRow("no version") << "release/version.json" << QByteArray(R"({"file_name":"a"})")
                                    << "release/version.json" << false;
        QTest::newRow("version not text")
            << "release/version.json" << QByteArray(R"({"version":2})") << "release/version.json" << false;
        QTest::newRow("unreadable version")
            << "release/version.json" << QByteArray(R"({"version":"latest"})") << "release/version.json" << false;
        QTest::newRow("not json") << "release/version.json" << QByteArray("<html>") << "release/version.json" << false;
        QTest::newRow("status 404") << "" << QByteArray() << "missing/version.json" << false;
        QTest::newRow("followed redirect") << "release/version.json" << QByteArray(R"({"version":"1.0.35"})")
                                           << "redirect/release/version.json" << true;
        // Nesting: refused before parsing when too deep (a quiet failure like any other), kept
        // whole when just within the limit. Objects go as deep as the size limit lets them.
        QTest::newRow("100,000 nested arrays") << "release/version.json"
                                               << R"({"version":"1.0.35","x":)" + nested_arrays(100000) + "}"
                                               << "release/version.json" << false;
        QTest::newRow("40,000 nested objects") << "release/version.json"
                                               << R"({"version":"1.0.35","x":)" + nested_objects(40000) + "}"
                                               << "release/version.json" << false;
        QTest::newRow("nested just under the limit")
            << "release/version.json"
            << R"({"version":"1.0.35","x":)" + nested_arrays(json_input::kMaxDepth - 1) + "}"
            << "release/version.json" << true;
    }
    void check_offers_only_a_newer_version()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, url);
        QFETCH(bool, offered);
        if (!path.isEmpty())
            write_file(served.filePath(path), body);
        const auto offers = check(base_url + url);
        QCOMPARE(offers.size(), offered ? 1 : 0);
        if (offered) {
            const auto info = offers[0][0].value<DeviceMessage>();
            QCOMPARE(QString::fromStdString(info.dump()), QString::fromUtf8(body));
            QCOMPARE(offers[0][1].toString(), base_url + "release/");
        }
    }

    void daily_check_asks_once_a_day()
    {
        QTemporaryDir dir;
        ConfigManager config(dir.filePath("config.json"));
        QDate today(2026, 12, 16);
        clock_source::set_for_tests({{}, {}, [&today] { return today; }});
        config.set_software_check_date(today.toString(Qt::ISODate));
        config.set_text(update_settings::BASE_UPDATE_URL_KEY, base_url + "daily"); // "/" is added
        config.set_update_channel("beta");
        QTranslator translator;
        MainWindow window(qApp, &translator, &config, new FakeDeviceWorker);
        auto asked = [this] { return requests().count("/daily/beta/version.json"); };
        const int before = asked();
        window.check_software_update(); // already checked today
        QCOMPARE(asked(), before);

        today = today.addDays(1); // the check fails (404) but uses up the day
        window.check_software_update();
        QVERIFY(window.update_thread);
        window.update_thread->wait(20000);
        QCOMPARE(asked(), before + 1);
        QCOMPARE(config.get_software_check_date(), std::optional<QString>("2026-12-17"));
        window.check_software_update();
        QCOMPARE(asked(), before + 1);

        today = today.addDays(1);
        window.check_software_update();
        window.update_thread->wait(20000);
        QCOMPARE(asked(), before + 2);
        clock_source::reset_for_tests();
    }

    void download_progress_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("steps"); // intermediate percentages expected
        QTest::newRow("with length") << "" << true;
        QTest::newRow("without length") << "nolength/" << false;
    }
    void download_progress()
    {
        QFETCH(QString, prefix);
        QFETCH(bool, steps);
        QByteArray payload;
        for (int i = 0; i < 300000; ++i)
            payload.append(char('a' + i % 26));
        write_file(served.filePath("files/big.bin"), payload);
        QTemporaryDir out;
        DownloadThread thread(base_url + prefix + "files/big.bin", out.filePath("big.bin"));
        QSignalSpy progress(&thread, &DownloadThread::progress);
        QSignalSpy finished(&thread, qOverload<const QString &>(&DownloadThread::finished));
        QSignalSpy errors(&thread, &DownloadThread::error);
        thread.start();
        thread.wait(20000);
        QCoreApplication::processEvents();
        QCOMPARE(errors.size(), 0);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(read_file(out.filePath("big.bin")), payload);
        QList<int> percents;
        for (const auto &p : progress)
            percents << p[0].toInt();
        QCOMPARE(percents.last(), 100);
        if (steps) {
            QVERIFY(percents.size() > 2);
            QVERIFY(std::is_sorted(percents.begin(), percents.end()));
        } else {
            QCOMPARE(percents, QList<int>{100});
        }
    }

    void failed_download_can_be_retried()
    {
        ScriptedPrompts prompts;
        SoftwareUpdateDialog dialog(nullptr, "1.0.34",
                                    DeviceMessage::parse(R"({"version":"1.0.35","file_name":"gone.sh"})"),
                                    base_url + "release/");
        dialog.start_download();
        QVERIFY(!dialog.btn_update->isEnabled());
        QVERIFY(!dialog.progress_bar->isHidden());
        QTRY_COMPARE_WITH_TIMEOUT(prompts.shown.size(), 1, 20000);
        QCOMPARE(prompts.shown[0].title, QString("Download Error"));
        QVERIFY(prompts.shown[0].text.startsWith("Failed to download update: "));
        QVERIFY(dialog.btn_update->isEnabled());
        QVERIFY(dialog.btn_cancel->isEnabled());
        QVERIFY(dialog.progress_bar->isHidden());
        QVERIFY(started.isEmpty());
    }

    void missing_file_name_closes()
    {
        ScriptedPrompts prompts;
        SoftwareUpdateDialog dialog(nullptr, "1.0.34", DeviceMessage::parse(R"({"version":"1.0.35"})"),
                                    base_url + "release/");
        dialog.start_download();
        QCOMPARE(prompts.shown.size(), 1);
        QCOMPARE(prompts.shown[0].title, QString("Error"));
        QCOMPARE(prompts.shown[0].text, QString("Update file name not found in version info."));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.download_thread);
    }

    // Downloads through the dialog, answers the install question and checks what would be run.
    void installer_runs_only_when_verified_data()
    {
        QTest::addColumn<QString>("file_name");
        QTest::addColumn<QString>("signer"); // "" = no .minisig on the server
        QTest::addColumn<bool>("legacy");
        QTest::addColumn<bool>("tamper");
        QTest::addColumn<QByteArray>("signature_override"); // replaces the .minisig text when set
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<QString>("refusal"); // "" = started
        QTest::newRow("good signature") << "setup-1.0.35.sh"
                                        << "publisher" << false << false << QByteArray() << QMessageBox::Yes << "";
        QTest::newRow("legacy signature") << "setup-legacy.sh"
                                          << "publisher" << true << false << QByteArray() << QMessageBox::Yes << "";
        QTest::newRow("directory part dropped")
            << "builds/linux/setup-dir.sh"
            << "publisher" << false << false << QByteArray() << QMessageBox::Yes << "";
        QTest::newRow("tampered installer") << "setup-tampered.sh"
                                            << "publisher" << false << true << QByteArray() << QMessageBox::Yes
                                            << "the signature does not match the installer";
        QTest::newRow("signed by another key") << "setup-stranger.sh"
                                               << "stranger" << false << false << QByteArray() << QMessageBox::Yes
                                               << "the signature was made with another key";
        QTest::newRow("no signature") << "setup-unsigned.sh"
                                      << "" << false << false << QByteArray() << QMessageBox::Yes
                                      << "the signature file is missing";
        QTest::newRow("malformed signature")
            << "setup-garbled.sh"
            << "publisher" << false << false << QByteArray("untrusted comment: x\nnot base64!\n") << QMessageBox::Yes
            << "the signature file is malformed";
        QTest::newRow("answer no") << "setup-no.sh"
                                   << "publisher" << false << false << QByteArray() << QMessageBox::No << "-";
    }
    void installer_runs_only_when_verified()
    {
        QFETCH(QString, file_name);
        QFETCH(QString, signer);
        QFETCH(bool, legacy);
        QFETCH(bool, tamper);
        QFETCH(QByteArray, signature_override);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(QString, refusal);
        const QString on_server = served.filePath("release/" + file_name);
        write_file(on_server, "#!/bin/sh\nexit 0\n");
        if (!signer.isEmpty())
            sign(on_server, signer, legacy);
        if (!signature_override.isEmpty())
            write_file(on_server + ".minisig", signature_override);
        if (tamper)
            write_file(on_server, "#!/bin/sh\nrm -rf \"$HOME\"\n");

        ScriptedPrompts prompts;
        prompts.button_answers << answer;
        const auto info = DeviceMessage{{"version", "1.0.35"}, {"file_name", file_name.toStdString()}};
        SoftwareUpdateDialog dialog(nullptr, "1.0.34", info, base_url + "release/", public_key("publisher"));
        QSignalSpy closed(&dialog, &QDialog::finished);
        dialog.start_download();
        QTRY_VERIFY_WITH_TIMEOUT(!closed.isEmpty() || !exits.isEmpty(), 20000);
        QCOMPARE(dialog.progress_bar->value(), 100);
        QCOMPARE(prompts.shown[0].title, QString("Download Complete"));
        QCOMPARE(prompts.shown[0].text, QString("The update has been downloaded. Install now?"));
        // The whole name was asked for; only its last component was written, in a private folder.
        QVERIFY(requests().contains("/release/" + file_name));
        if (refusal.isEmpty()) {
            QCOMPARE(started.size(), 1);
            const QFileInfo installer(started[0]);
            QCOMPARE(installer.fileName(), QFileInfo(file_name).fileName());
            QVERIFY(installer.absolutePath() != QDir::temp().absolutePath());
            QCOMPARE(QFileInfo(installer.absolutePath()).permissions() &
                         (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
                     QFile::Permissions());
            QVERIFY(installer.isExecutable());
            QCOMPARE(exits, QList<int>{0});
        } else {
            QVERIFY(started.isEmpty());
            QVERIFY(exits.isEmpty());
            QCOMPARE(closed.size(), 1);
            QCOMPARE(closed[0][0].toInt(), int(QDialog::Rejected));
            if (refusal != "-") {
                QCOMPARE(prompts.shown.last().title, QString("Error"));
                QCOMPARE(prompts.shown.last().text, "Failed to start installer: " + refusal);
            } else {
                QCOMPARE(prompts.shown.size(), 1);
            }
        }
    }

    void verification_rejects_a_changed_trusted_comment()
    {
        const QString file = keys.filePath("payload.bin");
        write_file(file, "payload");
        sign(file, "publisher");
        QByteArray signature = read_file(file + ".minisig");
        QVERIFY(minisign::verify_file(file, signature, public_key("publisher")).ok);
        QCOMPARE(minisign::verify_file(file, signature, public_key("publisher")).trusted_comment,
                 QString("velora test installer"));
        signature.replace("velora test installer", "velora test installer!");
        const auto result = minisign::verify_file(file, signature, public_key("publisher"));
        QVERIFY(!result.ok);
        QCOMPARE(result.error, QString("the trusted comment signature does not match"));
        QVERIFY(!minisign::verify_file(file, read_file(file + ".minisig"), "not a key").ok);
    }

    // One real start of a harmless installer: it leaves a mark and the program would exit with 0.
    void verified_installer_really_starts()
    {
        QTemporaryDir mark_dir;
        const QString mark = mark_dir.filePath("installed");
        const QString on_server = served.filePath("release/real-setup.sh");
        write_file(on_server, QString("#!/bin/sh\necho ran > '%1'\n").arg(mark).toUtf8());
        sign(on_server, "publisher");

        const auto recording = SoftwareUpdateDialog::start_installer;
        SoftwareUpdateDialog::start_installer = [](const QString &program, QString *error) {
            QProcess process;
            process.setProgram(program);
            if (process.startDetached())
                return true;
            *error = process.errorString();
            return false;
        };
        ScriptedPrompts prompts;
        prompts.button_answers << QMessageBox::Yes;
        const auto info = DeviceMessage{{"version", "1.0.35"}, {"file_name", "real-setup.sh"}};
        SoftwareUpdateDialog dialog(nullptr, "1.0.34", info, base_url + "release/", public_key("publisher"));
        dialog.start_download();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(mark), 20000);
        QCOMPARE(exits, QList<int>{0});
        SoftwareUpdateDialog::start_installer = recording;
    }

    void default_settings_are_safe()
    {
        QVERIFY(update_settings::BASE_UPDATE_URL.startsWith("https://"));
        QVERIFY(update_settings::BASE_UPDATE_URL.endsWith("/"));
        QTemporaryDir dir;
        ConfigManager config(dir.filePath("config.json"));
        QCOMPARE(update_settings::public_key(&config), update_settings::DEFAULT_PUBLIC_KEY);
        // The built-in key is a well-formed minisign key: a signature by another key names the key.
        const QString file = keys.filePath("x.bin");
        write_file(file, "x");
        sign(file, "publisher");
        QCOMPARE(minisign::verify_file(file, read_file(file + ".minisig"), update_settings::DEFAULT_PUBLIC_KEY).error,
                 QString("the signature was made with another key"));
    }
};

QTEST_MAIN(TestSoftwareUpdate)
#include "test_software_update.moc"
