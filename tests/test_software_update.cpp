#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QUrl>
#include <algorithm>
#include <cstring>
#include <memory>

#include "app/main_window.h"
#include "core/app_paths.h"
#include "core/clock.h"
#include "core/config_manager.h"
#include "core/installer_check.h"
#include "core/json_input.h"
#include "core/minisign_verify.h"
#include "core/update_package.h"
#include "deep_json.h"
#include "fake_device_worker.h"
#include "log_capture.h"
#include "offline_config.h"
#include "scripted_prompts.h"
#include "updates/download_thread.h"
#include "updates/software_update_dialog.h"
#include "updates/update_check_thread.h"
#include "updates/update_checks.h"
#include "updates/update_settings.h"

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

// A real Debian package, built by dpkg-deb.
QByteArray debian_package(const QString &version)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("root/DEBIAN"));
    QDir().mkpath(dir.filePath("root/usr/share/doc/velora-test"));
    write_file(dir.filePath("root/DEBIAN/control"), QString("Package: velora-test\nVersion: %1\nArchitecture: all\n"
                                                            "Maintainer: Test <test@example.org>\n"
                                                            "Description: update test package\n")
                                                        .arg(version)
                                                        .toUtf8());
    write_file(dir.filePath("root/usr/share/doc/velora-test/README"), "test\n");
    if (!run("dpkg-deb", {"--root-owner-group", "-Zgzip", "-b", dir.filePath("root"), dir.filePath("p.deb")}))
        return {};
    return read_file(dir.filePath("p.deb"));
}

// Every file below `root`, as paths relative to it.
QStringList files_under(const QString &root)
{
    QStringList found;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(root).relativeFilePath(it.next());
    return found;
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
    QString base_url; // http://127.0.0.1:<port>/
    int port = 0;
    QStringList handed_over; // packages given to the package installer seam
    QList<int> exits;
    std::function<bool(const QString &, QString *)> real_open_package;

    QStringList requests() const
    {
        return QString::fromUtf8(read_file(served.filePath("requests.log"))).split('\n', Qt::SkipEmptyParts);
    }
    void sign(const QString &file, const QString &key_name, const QString &trusted_comment = "velora test installer",
              bool legacy = false)
    {
        QStringList args{"-S", "-s", keys.filePath(key_name + ".key"), "-m", file, "-t", trusted_comment};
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
        port = server.readLine().trimmed().toInt();
        QVERIFY(port > 0);
        base_url = QString("http://127.0.0.1:%1/").arg(port);
        for (const char *name : {"publisher", "stranger"})
            QVERIFY(run("minisign", {"-G", "-W", "-p", keys.filePath(QString(name) + ".pub"), "-s",
                                     keys.filePath(QString(name) + ".key")}));
        real_open_package = SoftwareUpdateDialog::open_package;
        SoftwareUpdateDialog::open_package = [this](const QString &package, QString *) {
            handed_over << package;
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
        handed_over.clear();
        exits.clear();
        // What an earlier case kept on purpose must not count for the next one.
        for (const QFileInfo &entry : QDir(temp.path()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
            entry.isDir() ? void(QDir(entry.filePath()).removeRecursively()) : void(QFile::remove(entry.filePath()));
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
        QTest::newRow("endless body") << "" << QByteArray() << "endless/version.json" << false;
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
        config.set_text(update_settings::kBaseUpdateUrlKey, base_url + "daily"); // "/" is added
        config.set_update_channel("beta");
        QTranslator translator;
        MainWindow window(&translator, &config, new FakeDeviceWorker);
        auto asked = [this] { return requests().count("/daily/beta/version.json"); };
        const int before = asked();
        window.updates()->check_software(); // already checked today
        QCOMPARE(asked(), before);

        today = today.addDays(1); // the check fails (404) but uses up the day
        window.updates()->check_software();
        QVERIFY(window.updates()->thread());
        window.updates()->thread()->wait(20000);
        QCOMPARE(asked(), before + 1);
        QCOMPARE(config.get_software_check_date(), std::optional<QString>("2026-12-17"));
        window.updates()->check_software();
        QCOMPARE(asked(), before + 1);

        today = today.addDays(1);
        window.updates()->check_software();
        window.updates()->thread()->wait(20000);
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
        DownloadThread thread(base_url + prefix + "files/big.bin", out.filePath("big.bin"),
                              SoftwareUpdateDialog::kMaxInstallerBytes);
        QSignalSpy progress(&thread, &DownloadThread::progress);
        QSignalSpy finished(&thread, &DownloadThread::downloaded);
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
        QVERIFY(!dialog.ui().btn_update->isEnabled());
        QVERIFY(!dialog.ui().progress_bar->isHidden());
        QTRY_COMPARE_WITH_TIMEOUT(prompts.shown.size(), 1, 20000);
        QCOMPARE(prompts.shown[0].title, QString("Download Error"));
        QVERIFY(prompts.shown[0].text.startsWith("Failed to download update: "));
        QVERIFY(dialog.ui().btn_update->isEnabled());
        QVERIFY(dialog.ui().btn_cancel->isEnabled());
        QVERIFY(dialog.ui().progress_bar->isHidden());
        QVERIFY(handed_over.isEmpty());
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
        QVERIFY(!dialog.download_thread());
    }

    // Such a name would once be cut at the NUL, and the signature written over the package.
    void control_character_in_file_name_is_refused_data()
    {
        QTest::addColumn<QString>("file_name");
        QTest::newRow("NUL") << QString::fromUtf8("ctl-nul.deb\0.deb", 16);
        QTest::newRow("carriage return") << QStringLiteral("ctl-cr\r.deb");
        QTest::newRow("line feed") << QStringLiteral("ctl-lf\n.deb");
    }
    void control_character_in_file_name_is_refused()
    {
        QFETCH(QString, file_name);
        ScriptedPrompts prompts;
        const auto info = DeviceMessage{{"version", "1.0.35"}, {"file_name", file_name.toStdString()}};
        SoftwareUpdateDialog dialog(nullptr, "1.0.34", info, base_url + "release/", public_key("publisher"));
        dialog.start_download();
        QCOMPARE(prompts.shown.size(), 1);
        QCOMPARE(prompts.shown[0].title, QString("Error"));
        QCOMPARE(prompts.shown[0].text, QString("The update's file name in the version info is not a file name."));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.download_thread());
        const QStringList asked = requests();
        QVERIFY(std::none_of(asked.begin(), asked.end(), [](const QString &r) { return r.contains("ctl-"); }));
    }

    // Downloads through the dialog from a channel folder of its own, answers the install question
    // and checks what reached the package installer and what is left on disk.
    void package_is_installed_only_as_the_offered_release_data()
    {
        QTest::addColumn<QString>("file_name"); // in version.json
        QTest::addColumn<QString>("version");   // in version.json
        QTest::addColumn<QString>("content");   // "deb", "script" or "big" (a package padded to 300 KiB)
        QTest::addColumn<QString>("signer");    // "" = no .minisig on the server
        QTest::addColumn<QString>("comment");   // the trusted comment it is signed with
        QTest::addColumn<QString>("twist");     // "", "legacy", "tamper", "garbled" or "big signature"
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<QString>("outcome"); // "handed over", "kept", "Download Error: <text>" or the refusal
        const QString deb = "velora-ii-1.0.35.deb";
        const QString named = "file:velora-ii-1.0.35.deb version:1.0.35";
        const auto yes = QMessageBox::Yes;
        QTest::newRow("verified package") << deb << "1.0.35"
                                          << "deb"
                                          << "publisher" << named << "" << yes << "handed over";
        QTest::newRow("folder in file name, time stamp in comment")
            << "builds/linux/velora-ii-1.0.36.deb"
            << "1.0.36"
            << "deb"
            << "publisher"
            << "timestamp:1765000000\tfile:velora-ii-1.0.36.deb\tversion:1.0.36"
            << "" << yes << "handed over";
        QTest::newRow("answered no") << deb << "1.0.35"
                                     << "deb"
                                     << "publisher" << named << "" << QMessageBox::No << "kept";
        QTest::newRow("comment names another version") << deb << "1.0.35"
                                                       << "deb"
                                                       << "publisher"
                                                       << "file:velora-ii-1.0.35.deb version:1.0.36"
                                                       << "" << yes << "the signature was made for another version";
        QTest::newRow("comment names another file") << deb << "1.0.35"
                                                    << "deb"
                                                    << "publisher"
                                                    << "file:velora-ii-beta.deb version:1.0.35"
                                                    << "" << yes << "the signature was made for another file";
        QTest::newRow("older version") << "velora-ii-1.0.33.deb"
                                       << "1.0.33"
                                       << "deb"
                                       << "publisher"
                                       << "file:velora-ii-1.0.33.deb version:1.0.33"
                                       << "" << yes << "the offered version is not newer than the running one";
        QTest::newRow("comment names no release")
            << deb << "1.0.35"
            << "deb"
            << "publisher"
            << "velora test installer"
            << "" << yes << "the signature does not name the file and version it was made for";
        QTest::newRow("legacy signature")
            << deb << "1.0.35"
            << "deb"
            << "publisher" << named << "legacy" << yes
            << "the signature is in the legacy minisign format; only pre-hashed signatures are accepted";
        QTest::newRow("tampered package")
            << deb << "1.0.35"
            << "deb"
            << "publisher" << named << "tamper" << yes << "the signature does not match the installer";
        QTest::newRow("signed by another key")
            << deb << "1.0.35"
            << "deb"
            << "stranger" << named << "" << yes << "the signature was made with another key";
        QTest::newRow("no signature") << deb << "1.0.35"
                                      << "deb"
                                      << "" << named << "" << yes << "the signature file is missing";
        QTest::newRow("malformed signature")
            << deb << "1.0.35"
            << "deb"
            << "publisher" << named << "garbled" << yes << "the signature file is malformed";
        QTest::newRow("oversize signature")
            << deb << "1.0.35"
            << "deb"
            << "publisher" << named << "big signature" << yes << "the signature file is larger than 64 KiB";
        QTest::newRow("oversize installer")
            << deb << "1.0.35"
            << "big"
            << "publisher" << named << "" << yes
            << "Download Error: Failed to download update: the file is larger than 256 KiB";
        QTest::newRow("not a package") << deb << "1.0.35"
                                       << "script"
                                       << "publisher" << named << "" << yes
                                       << "the downloaded file is not a Debian package";
        QTest::newRow("package under another name") << "velora-ii-1.0.35.bin"
                                                    << "1.0.35"
                                                    << "deb"
                                                    << "publisher"
                                                    << "file:velora-ii-1.0.35.bin version:1.0.35"
                                                    << "" << yes << "the downloaded file is not a Debian package";
    }
    void package_is_installed_only_as_the_offered_release()
    {
        QFETCH(QString, file_name);
        QFETCH(QString, version);
        QFETCH(QString, content);
        QFETCH(QString, signer);
        QFETCH(QString, comment);
        QFETCH(QString, twist);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(QString, outcome);
        const QString channel = QString(QTest::currentDataTag()).replace(QRegularExpression("[^a-z0-9]+"), "-");
        const QString on_server = served.filePath(channel + "/" + file_name);
        QByteArray payload = content == "script" ? QByteArray("#!/bin/sh\nexit 0\n") : debian_package(version);
        QVERIFY(!payload.isEmpty());
        if (content == "big")
            payload.append(QByteArray(300 * 1024 - payload.size(), '\0'));
        write_file(on_server, payload);
        if (!signer.isEmpty())
            sign(on_server, signer, comment, twist == "legacy");
        if (twist == "tamper")
            write_file(on_server, debian_package("6.6.6"));
        if (twist == "garbled")
            write_file(on_server + ".minisig", "untrusted comment: x\nnot base64!\n");
        if (twist == "big signature") // a valid signature followed by junk
            write_file(on_server + ".minisig", read_file(on_server + ".minisig") + QByteArray(64 * 1024, '\n'));

        ScriptedPrompts prompts;
        prompts.button_answers << answer;
        const auto info = DeviceMessage{{"version", version.toStdString()}, {"file_name", file_name.toStdString()}};
        SoftwareUpdateDialog dialog(nullptr, "1.0.34", info, base_url + channel + "/", public_key("publisher"));
        dialog.set_download_limits(256 * 1024, SoftwareUpdateDialog::kMaxSignatureBytes);
        QSignalSpy closed(&dialog, &QDialog::finished);
        dialog.start_download();
        QTRY_VERIFY_WITH_TIMEOUT(!closed.isEmpty() || !exits.isEmpty() || dialog.ui().btn_update->isEnabled(), 20000);
        // The whole name was asked for; only its last component is written, in a private folder.
        QVERIFY(requests().contains("/" + channel + "/" + file_name));
        const QString local_name = QFileInfo(file_name).fileName();

        if (outcome != "kept" && outcome != "handed over")
            QVERIFY(std::none_of(prompts.shown.begin(), prompts.shown.end(),
                                 [](const auto &box) { return box.title == "Download Complete"; }));
        if (outcome == "handed over") {
            QCOMPARE(prompts.shown.size(), 1);
            QCOMPARE(prompts.shown[0].text,
                     QString("The update has been downloaded and its signature checked. Install now?"));
            QCOMPARE(dialog.ui().progress_bar->value(), 100);
            QCOMPARE(handed_over.size(), 1);
            const QFileInfo package(handed_over[0]);
            QCOMPARE(package.fileName(), local_name);
            QVERIFY(package.absolutePath() != QDir::temp().absolutePath());
            QCOMPARE(QFileInfo(package.absolutePath()).permissions() &
                         (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
                     QFile::Permissions());
            QCOMPARE(exits, QList<int>{0});
            // Kept for the package installer, which reads it after the program has ended.
            QCOMPARE(read_file(package.filePath()), payload);
            return;
        }
        QVERIFY(handed_over.isEmpty());
        QVERIFY(exits.isEmpty());
        if (outcome == "kept") {
            QCOMPARE(prompts.shown.size(), 1);
            QCOMPARE(closed.size(), 1);
            QCOMPARE(closed[0][0].toInt(), int(QDialog::Rejected));
            const QStringList left = files_under(temp.path());
            QVERIFY2(std::any_of(left.begin(), left.end(), [&](const QString &f) { return f.endsWith(local_name); }),
                     qPrintable(left.join(", ")));
            return;
        }
        QCOMPARE(files_under(temp.path()), QStringList());
        const auto &last = prompts.shown.last();
        if (outcome.startsWith("Download Error: ")) {
            QCOMPARE(last.title, QString("Download Error"));
            QCOMPARE(last.text, outcome.mid(int(strlen("Download Error: "))));
            QVERIFY(dialog.ui().btn_cancel->isEnabled());
            QVERIFY(closed.isEmpty());
            QVERIFY(!requests().contains("/" + channel + "/" + file_name + ".minisig"));
            return;
        }
        // Refused before any question: the one box says why, and the file is gone already.
        QCOMPARE(prompts.shown.size(), 1);
        QCOMPARE(last.title, QString("Update Refused"));
        QCOMPARE(last.text, "The downloaded update failed its check and has been deleted: " + outcome);
        QCOMPARE(closed.size(), 1);
        QCOMPARE(closed[0][0].toInt(), int(QDialog::Rejected));
    }

    // The real hand-over: `xdg-open` (here a stand-in on PATH that writes down its arguments) gets
    // the verified package's path and the program then exits with 0. When the desktop has no
    // installer for the package, or the opener fails, the program stays, says why and where the
    // verified package is kept.
    void verified_package_goes_to_the_installer_data()
    {
        QTest::addColumn<QString>("opener");  // the stand-in xdg-open's script body; "" = none on PATH
        QTest::addColumn<QString>("handler"); // what the stand-in xdg-mime names; "-" = no xdg-mime
        QTest::addColumn<QString>("failure"); // "" = handed over
        const QString records = "printf '%s\\n' \"$@\" > \"$RECORD\"\n";
        QTest::newRow("opener ends well") << records + "exit 0"
                                          << "-"
                                          << "";
        QTest::newRow("installer runs in the foreground") << records + "exec /bin/sleep 5"
                                                          << "-"
                                                          << "";
        QTest::newRow("desktop names an installer") << records + "exit 0"
                                                    << "gdebi.desktop"
                                                    << "";
        QTest::newRow("no xdg-open") << ""
                                     << "-"
                                     << "xdg-open is not installed";
        QTest::newRow("opener finds no tool") << records + "exit 3"
                                              << "-"
                                              << "a program the desktop needs to open it is missing";
        QTest::newRow("opener fails") << records + "exit 4"
                                      << "-"
                                      << "the desktop could not open it";
        QTest::newRow("no handler") << records + "exit 0"
                                    << ""
                                    << "no program on this computer is set to install Debian packages";
        QTest::newRow("archive manager")
            << records + "exit 0"
            << "unpacker.desktop"
            << "Debian packages open in an archive manager here (unpacker.desktop), which shows their files but "
               "installs nothing";
    }
    void verified_package_goes_to_the_installer()
    {
        QFETCH(QString, opener);
        QFETCH(QString, handler);
        QFETCH(QString, failure);
        const QString on_server = served.filePath("real/velora-ii-1.0.35.deb");
        const QByteArray package = debian_package("1.0.35");
        write_file(on_server, package);
        sign(on_server, "publisher", "file:velora-ii-1.0.35.deb version:1.0.35");

        QTemporaryDir bin(keys.filePath("bin-XXXXXX"));
        const QString record = bin.filePath("opened");
        auto install_script = [&](const QString &name, const QString &body) {
            write_file(bin.filePath(name), ("#!/bin/sh\n" + body + "\n").toUtf8());
            QVERIFY(QFile::setPermissions(bin.filePath(name), QFile::ReadOwner | QFile::ExeOwner));
        };
        if (!opener.isEmpty())
            install_script("xdg-open", opener);
        if (handler != "-")
            install_script("xdg-mime", "echo '" + handler + "'");
        write_file(bin.filePath("share/applications/unpacker.desktop"),
                   "[Desktop Entry]\nType=Application\nName=Unpacker\nExec=unpack %f\n"
                   "Categories=GTK;Utility;Archiving;Compression;\n");
        write_file(bin.filePath("share/applications/gdebi.desktop"),
                   "[Desktop Entry]\nType=Application\nName=Installer\nExec=gdebi %f\n"
                   "Categories=GNOME;GTK;System;PackageManager;\n");
        const QByteArray saved_path = qgetenv("PATH");
        const QByteArray saved_data_home = qgetenv("XDG_DATA_HOME");
        const auto recording = SoftwareUpdateDialog::open_package;
        qputenv("PATH", bin.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", bin.filePath("share").toLocal8Bit());
        qputenv("RECORD", record.toLocal8Bit());
        SoftwareUpdateDialog::open_package = real_open_package;
        const auto restore = qScopeGuard([&] {
            qputenv("PATH", saved_path);
            saved_data_home.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", saved_data_home);
            SoftwareUpdateDialog::open_package = recording;
        });

        ScriptedPrompts prompts;
        prompts.button_answers << QMessageBox::Yes;
        const auto info = DeviceMessage{{"version", "1.0.35"}, {"file_name", "velora-ii-1.0.35.deb"}};
        SoftwareUpdateDialog dialog(nullptr, "1.0.34", info, base_url + "real/", public_key("publisher"));
        QSignalSpy closed(&dialog, &QDialog::finished);
        dialog.start_download();
        QTRY_VERIFY_WITH_TIMEOUT(!closed.isEmpty() || !exits.isEmpty(), 20000);
        if (!failure.isEmpty()) {
            QVERIFY(exits.isEmpty());
            QCOMPARE(prompts.shown.size(), 2);
            QCOMPARE(prompts.shown.last().title, QString("Installer Not Started"));
            const QString text = prompts.shown.last().text;
            const QString prefix = "The package installer could not be started: " + failure +
                                   "\n\nThe verified package is kept here, so that you can install it by hand:\n";
            QVERIFY2(text.startsWith(prefix), qPrintable(text));
            QCOMPARE(QFileInfo(text.mid(prefix.size())).fileName(), QString("velora-ii-1.0.35.deb"));
            QCOMPARE(read_file(text.mid(prefix.size())), package);
            return;
        }
        QCOMPARE(exits, QList<int>{0});
        QTRY_VERIFY_WITH_TIMEOUT(read_file(record).endsWith(".deb\n"), 20000);
        const QStringList arguments = QString::fromUtf8(read_file(record)).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(arguments.size(), 1);
        QCOMPARE(QFileInfo(arguments[0]).fileName(), QString("velora-ii-1.0.35.deb"));
        QCOMPARE(read_file(arguments[0]), package);
    }

    // A redirect keeps its scheme, and plain http does not leave this machine; the download and
    // the check both say so instead of following it.
    void redirect_stays_where_it_started_data()
    {
        QTest::addColumn<QString>("target");  // %1 = the test server's port
        QTest::addColumn<QString>("refusal"); // "" = followed
        QTest::newRow("same server") << "http://127.0.0.1:%1/files/hop.json"
                                     << "";
        QTest::newRow("localhost") << "http://localhost:%1/files/hop.json"
                                   << "";
        QTest::newRow("another machine") << "http://192.0.2.10/files/hop.json"
                                         << "the server sent the request on to another machine over plain http, "
                                            "which is refused: http://192.0.2.10/files/hop.json";
        QTest::newRow("to https") << "https://127.0.0.1:%1/files/hop.json"
                                  << "the server sent the request on from http to https, which is refused";
    }
    void redirect_stays_where_it_started()
    {
        QFETCH(QString, target);
        QFETCH(QString, refusal);
        const QByteArray body = R"({"version":"1.0.34"})";
        write_file(served.filePath("files/hop.json"), body);
        const QString url =
            base_url + "away/" + QUrl::toPercentEncoding(target.contains("%1") ? target.arg(port) : target);

        QTemporaryDir out(keys.filePath("out-XXXXXX"));
        DownloadThread download(url, out.filePath("hop.json"), 1024);
        QSignalSpy errors(&download, &DownloadThread::error);
        download.start();
        QVERIFY(download.wait(20000));
        QCoreApplication::processEvents();

        UpdateCheckThread check(url, base_url + "release/", "1.0.34");
        QSignalSpy failed(&check, &UpdateCheckThread::check_failed);
        QSignalSpy current(&check, &UpdateCheckThread::up_to_date);
        check.start();
        QVERIFY(check.wait(20000));
        QCoreApplication::processEvents();
        if (refusal.isEmpty()) {
            QCOMPARE(errors.size(), 0);
            QCOMPARE(read_file(out.filePath("hop.json")), body);
            QCOMPARE(current.size(), 1);
            return;
        }
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors[0][0].toString(), refusal);
        QCOMPARE(files_under(out.path()), QStringList());
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed[0][0].toString(), refusal);
    }

    void redirect_rule_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("followed");
        QTest::newRow("https to https elsewhere") << "https://a.example/v/"
                                                  << "https://cdn.example/v/" << true;
        QTest::newRow("https down to http") << "https://a.example/v/"
                                            << "http://a.example/v/" << false;
        QTest::newRow("http loopback to localhost") << "http://127.0.0.1:8/v/"
                                                    << "http://localhost:9/v/" << true;
        QTest::newRow("http loopback to another machine") << "http://localhost/v/"
                                                          << "http://192.0.2.1/v/" << false;
        QTest::newRow("http loopback to a look-alike") << "http://127.0.0.1/"
                                                       << "http://127.0.0.1.example/" << false;
        QTest::newRow("http up to https") << "http://127.0.0.1/"
                                          << "https://127.0.0.1/" << false;
        QTest::newRow("to a local file") << "https://a.example/"
                                         << "file:///etc/passwd" << false;
    }
    void redirect_rule()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, followed);
        QCOMPARE(update_settings::refusal_of_redirect(QUrl(from), QUrl(to)).isEmpty(), followed);
    }

    // The key comes with the program (here the test's own, through its seam); a key written into
    // config.json beside the update address changes nothing.
    void key_in_settings_is_ignored_data()
    {
        QTest::addColumn<QString>("signer");
        QTest::addColumn<QString>("first_box");
        QTest::newRow("signed with the settings' key") << "stranger"
                                                       << "Update Refused";
        QTest::newRow("signed with the program's key") << "publisher"
                                                       << "Download Complete";
    }
    void key_in_settings_is_ignored()
    {
        QFETCH(QString, signer);
        QFETCH(QString, first_box);
        const QString channel = "keyed-" + signer;
        const QString on_server = served.filePath(channel + "/release/velora-ii-1.0.35.deb");
        write_file(on_server, debian_package("1.0.35"));
        sign(on_server, signer, "file:velora-ii-1.0.35.deb version:1.0.35");
        write_file(served.filePath(channel + "/release/version.json"),
                   R"({"version":"1.0.35","file_name":"velora-ii-1.0.35.deb"})");

        QTemporaryDir dir;
        ConfigManager config(dir.filePath("config.json"));
        mark_update_checks_done(config);
        config.set_text(update_settings::kBaseUpdateUrlKey, base_url + channel);
        config.set_text("update_public_key", public_key("stranger"));
        update_settings::set_public_key_for_tests(public_key("publisher"));
        const auto restore = qScopeGuard([] { update_settings::set_public_key_for_tests({}); });
        ScriptedPrompts prompts;
        prompts.button_answers << QMessageBox::No;
        QTranslator translator;
        MainWindow window(&translator, &config, new FakeDeviceWorker);
        window.updates()->run_software_check();
        QVERIFY(window.updates()->thread());
        QVERIFY(window.updates()->thread()->wait(20000));
        SoftwareUpdateDialog *dialog = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((dialog = window.findChild<SoftwareUpdateDialog *>()) != nullptr, 20000);
        dialog->start_download();
        QTRY_VERIFY_WITH_TIMEOUT(!prompts.shown.isEmpty(), 20000);
        QCOMPARE(prompts.shown[0].title, first_box);
        if (first_box == "Update Refused")
            QVERIFY(prompts.shown[0].text.endsWith("the signature was made with another key"));
        QVERIFY(handed_over.isEmpty());
    }

    void download_stops_at_its_limit_data()
    {
        QTest::addColumn<QString>("path"); // under the server
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QString>("failure"); // "" = downloaded whole
        QTest::newRow("declared length over the limit")
            << "files/limit.bin" << qint64(100 * 1024) << "the file is larger than 100 KiB";
        QTest::newRow("no length, over the limit")
            << "nolength/files/limit.bin" << qint64(100 * 1024) << "the file is larger than 100 KiB";
        QTest::newRow("endless body") << "endless/x" << qint64(2 * 1024 * 1024) << "the file is larger than 2 MiB";
        QTest::newRow("exactly the limit") << "nolength/files/limit.bin" << qint64(300 * 1024) << "";
    }
    void download_stops_at_its_limit()
    {
        QFETCH(QString, path);
        QFETCH(qint64, limit);
        QFETCH(QString, failure);
        const QByteArray payload(300 * 1024, 'v');
        write_file(served.filePath("files/limit.bin"), payload);
        QTemporaryDir out(keys.filePath("out-XXXXXX"));
        DownloadThread thread(base_url + path, out.filePath("limit.bin"), limit);
        QSignalSpy finished(&thread, &DownloadThread::downloaded);
        QSignalSpy errors(&thread, &DownloadThread::error);
        thread.start();
        QVERIFY(thread.wait(20000));
        QCoreApplication::processEvents();
        if (failure.isEmpty()) {
            QCOMPARE(errors.size(), 0);
            QCOMPARE(read_file(out.filePath("limit.bin")), payload);
            QVERIFY(!thread.exceeded_limit());
            return;
        }
        QCOMPARE(finished.size(), 0);
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors[0][0].toString(), failure);
        QVERIFY(thread.exceeded_limit());
        QCOMPARE(files_under(out.path()), QStringList());
    }

    void release_claim_data()
    {
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("file"); // "" = no claim
        QTest::addColumn<QString>("version");
        QTest::newRow("file and version") << "file:a.deb version:1.0.35"
                                          << "a.deb"
                                          << "1.0.35";
        QTest::newRow("any order, tabs, other words") << "timestamp:1765000000\tversion:1.0.35\tfile:a.deb hashed"
                                                      << "a.deb"
                                                      << "1.0.35";
        QTest::newRow("no version") << "file:a.deb"
                                    << ""
                                    << "";
        QTest::newRow("no file") << "version:1.0.35"
                                 << ""
                                 << "";
        QTest::newRow("two files") << "file:a.deb file:b.deb version:1.0.35"
                                   << ""
                                   << "";
        QTest::newRow("empty file") << "file: version:1.0.35"
                                    << ""
                                    << "";
        QTest::newRow("plain words") << "velora test installer"
                                     << ""
                                     << "";
    }
    void release_claim()
    {
        QFETCH(QString, comment);
        QFETCH(QString, file);
        QFETCH(QString, version);
        const auto claim = installer_check::release_claim(comment);
        QCOMPARE(claim.has_value(), !file.isEmpty());
        if (claim) {
            QCOMPARE(claim->file, file);
            QCOMPARE(claim->version, version);
        }
    }

    void debian_package_is_recognised_by_content_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("package");
        const QByteArray real = debian_package("1.0.35");
        QVERIFY(real.startsWith("!<arch>\n"));
        QByteArray gnu_name = real;
        gnu_name.replace(8, 16, "debian-binary/  ");
        QTest::newRow("built by dpkg-deb") << "v.deb" << real << true;
        QTest::newRow("member name in GNU form") << "v.deb" << gnu_name << true;
        QTest::newRow("same bytes, other name") << "v.exe" << real << false;
        QTest::newRow("shell script") << "v.deb" << QByteArray("#!/bin/sh\nexit 0\n") << false;
        QTest::newRow("only the ar magic") << "v.deb" << QByteArray("!<arch>\n") << false;
        QTest::newRow("cut in the first header") << "v.deb" << real.left(40) << false;
        QTest::newRow("another first member") << "v.deb" << QByteArray() << false; // made with ar below
    }
    void debian_package_is_recognised_by_content()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, package);
        QTemporaryDir dir(keys.filePath("deb-XXXXXX"));
        const QString path = dir.filePath(name);
        if (content.isEmpty()) {
            write_file(dir.filePath("control.tar.gz"), "not really");
            write_file(dir.filePath("debian-binary"), "2.0\n");
            QProcess ar;
            ar.setWorkingDirectory(dir.path());
            ar.start("ar", {"rc", name, "control.tar.gz", "debian-binary"});
            QVERIFY(ar.waitForFinished(20000) && ar.exitCode() == 0);
            QVERIFY(read_file(path).startsWith("!<arch>\n"));
        } else {
            write_file(path, content);
        }
        QCOMPARE(installer_check::is_debian_package(path), package);
    }

    // The check runs over https, or over plain http only on this machine; otherwise it is not made
    // and one line on standard output says why (without any password in the address).
    void check_needs_https_or_this_machine_data()
    {
        QTest::addColumn<QString>("base");            // %1 = the test server's port
        QTest::addColumn<QString>("skipped_because"); // "" = the check runs
        QTest::newRow("http on 127.0.0.1") << "http://127.0.0.1:%1/"
                                           << "";
        QTest::newRow("http on 127.x") << "http://127.0.0.2:%1/"
                                       << "";
        QTest::newRow("http on localhost") << "http://localhost:%1/"
                                           << "";
        QTest::newRow("http on ::1") << "http://[::1]:%1/"
                                     << "";
        QTest::newRow("https elsewhere") << "https://127.0.0.1:1/"
                                         << "";
        QTest::newRow("http elsewhere") << "http://user:secret@192.0.2.10/"
                                        << "plain http is accepted only for this machine (a loopback address or "
                                           "localhost): http://192.0.2.10/";
        QTest::newRow("loopback look-alike") << "http://127.0.0.1.example.com/"
                                             << "plain http is accepted only for this machine (a loopback address "
                                                "or localhost): http://127.0.0.1.example.com/";
        QTest::newRow("another scheme") << "ftp://127.0.0.1/"
                                        << "the update address must use https: ftp://127.0.0.1/";
    }
    void check_needs_https_or_this_machine()
    {
        QFETCH(QString, base);
        QFETCH(QString, skipped_because);
        QTemporaryDir dir;
        ConfigManager config(dir.filePath("config.json"));
        config.set_text(update_settings::kBaseUpdateUrlKey, base.contains("%1") ? base.arg(port) : base);
        mark_update_checks_done(config);
        QTranslator translator;
        MainWindow window(&translator, &config, new FakeDeviceWorker);
        LogCapture log;
        window.updates()->run_software_check();
        if (window.updates()->thread())
            QVERIFY(window.updates()->thread()->wait(20000));
        const QString printed = log.texts("velora.updates").join(u'\n');
        if (skipped_because.isEmpty()) {
            QVERIFY(window.updates()->thread());
            QVERIFY2(!printed.contains("skipped"), qPrintable(printed));
            return;
        }
        QVERIFY(!window.updates()->thread());
        QCOMPARE(printed, "Software update check skipped: " + skipped_because);
    }

    // Help > Check for Updates asks both questions now and always answers: an offer as the daily
    // check makes it, "up to date", or why it could not be checked.
    void check_on_request_always_answers_data()
    {
        QTest::addColumn<QString>("base");       // %1 = the test server's port
        QTest::addColumn<QString>("served");     // version.json's "version"; "" = none (404); a second word
                                                 // "elsewhere": only the other system's package is named
        QTest::addColumn<QString>("shipped");    // the firmware that comes with the program; "" = none
        QTest::addColumn<QString>("instrument"); // its firmware; "" = not connected
        QTest::addColumn<QString>("software");   // the box's first paragraph; "offer" = the dialog opens
        QTest::addColumn<QString>("firmware");   // the firmware paragraph; "offer" = the dialog opens
        const QString not_connected = "The instrument is not connected, so its firmware was not checked.";
        QTest::newRow("newer program") << "http://127.0.0.1:%1/asked/"
                                       << "1.0.35"
                                       << "1.0.4"
                                       << ""
                                       << "offer" << not_connected;
        QTest::newRow("newer program for the other system only")
            << "http://127.0.0.1:%1/asked/"
            << "1.0.35 elsewhere"
            << "1.0.4"
            << ""
            << "Version 1.0.35 is published, but not yet for this system; this program stays at version 1.0.34."
            << not_connected;
        QTest::newRow("all up to date") << "http://127.0.0.1:%1/asked/"
                                        << "1.0.34"
                                        << "1.0.4"
                                        << "1.0.4"
                                        << "This program is up to date (version 1.0.34)."
                                        << "The instrument's firmware is up to date (version 1.0.4).";
        QTest::newRow("newer firmware") << "http://127.0.0.1:%1/asked/"
                                        << "1.0.34"
                                        << "1.0.4"
                                        << "1.0.3"
                                        << "This program is up to date (version 1.0.34)."
                                        << "offer";
        QTest::newRow("no firmware shipped") << "http://127.0.0.1:%1/asked/"
                                             << "1.0.34"
                                             << ""
                                             << "1.0.3"
                                             << "This program is up to date (version 1.0.34)."
                                             << "No firmware comes with this program, so the instrument's "
                                                "firmware was not checked.";
        QTest::newRow("no version file") << "http://127.0.0.1:%1/gone/"
                                         << ""
                                         << "1.0.4"
                                         << ""
                                         << "The update server could not be reached: HTTP 404 File not found"
                                         << not_connected;
        QTest::newRow("nobody listening")
            << "http://127.0.0.1:1/"
            << ""
            << "1.0.4"
            << ""
            << "The update server could not be reached: Connection refused" << not_connected;
        QTest::newRow("address not allowed")
            << "http://192.0.2.10/"
            << ""
            << "1.0.4"
            << ""
            << "The update server was not asked: plain http is accepted only for this machine (a loopback address "
               "or localhost): http://192.0.2.10/"
            << not_connected;
    }
    void check_on_request_always_answers()
    {
        QFETCH(QString, base);
        QFETCH(QString, served);
        QFETCH(QString, shipped);
        QFETCH(QString, instrument);
        QFETCH(QString, software);
        QFETCH(QString, firmware);
        if (!served.isEmpty()) {
            const QString version = served.section(' ', 0, 0);
            const bool elsewhere = served.endsWith(" elsewhere");
            const auto other = update_package::this_platform() == update_package::Platform::Windows
                                   ? update_package::Platform::Linux
                                   : update_package::Platform::Windows;
            const char *member = update_package::file_name_member(elsewhere ? other : update_package::this_platform());
            write_file(this->served.filePath("asked/release/version.json"),
                       QString(R"({"version":"%1","%2":"velora-ii-%1.pkg"})").arg(version, member).toUtf8());
        }
        QTemporaryDir app_dir;
        if (!shipped.isEmpty())
            write_file(app_dir.filePath("update/build_number.txt"), shipped.toUtf8() + "\n");
        set_app_base_dir_for_tests(app_dir.path());
        const auto restore = qScopeGuard([] { set_app_base_dir_for_tests(QString()); });
        QTemporaryDir dir;
        ConfigManager config(dir.filePath("config.json"));
        mark_update_checks_done(config);
        config.set_text(update_settings::kBaseUpdateUrlKey, base.contains("%1") ? base.arg(port) : base);
        ScriptedPrompts prompts;
        QTranslator translator;
        auto *worker = new FakeDeviceWorker;
        MainWindow window(&translator, &config, worker);
        int firmware_dialogs = 0;
        window.set_dialog_runner([&](QDialog *dialog) {
            firmware_dialogs += dialog->inherits("FirmwareUpdateDialog");
            return int(QDialog::Rejected);
        });
        if (!instrument.isEmpty()) {
            worker->connect_instrument();
            worker->inject(DeviceMessage{{"system", {{"firmware", instrument.toStdString()}}}});
        }

        window.ui().action_check_updates->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!prompts.shown.isEmpty() || window.findChild<SoftwareUpdateDialog *>(), 20000);
        QStringList expected;
        if (software != "offer")
            expected << software;
        if (firmware != "offer")
            expected << firmware;
        QCOMPARE(prompts.shown.size(), 1);
        QCOMPARE(prompts.shown[0].title, QString("Check for Updates"));
        QCOMPARE(prompts.shown[0].text, expected.join("\n\n"));
        QCOMPARE(window.findChild<SoftwareUpdateDialog *>() != nullptr, software == "offer");
        QCOMPARE(firmware_dialogs, firmware == "offer" ? 1 : 0);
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

    void default_settings_are_safe()
    {
        QVERIFY(update_settings::kBaseUpdateUrl.startsWith("https://"));
        QVERIFY(update_settings::kBaseUpdateUrl.endsWith("/"));
        QTemporaryDir dir;
        ConfigManager config(dir.filePath("config.json"));
        config.set_text("update_public_key", "RWQf6LRCGA9i53mlYecO4IzT51TGPpvWucNSCh1CBM0QTaLn73Y7GFO3");
        QCOMPARE(update_settings::public_key(), update_settings::kBuiltInPublicKey);
        // The built-in key is a well-formed minisign key: a signature by another key names the key.
        const QString file = keys.filePath("x.bin");
        write_file(file, "x");
        sign(file, "publisher");
        QCOMPARE(minisign::verify_file(file, read_file(file + ".minisig"), update_settings::kBuiltInPublicKey).error,
                 QString("the signature was made with another key"));
    }
};

QTEST_MAIN(TestSoftwareUpdate)
#include "test_software_update.moc"
