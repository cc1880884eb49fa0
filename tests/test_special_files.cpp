/*
 * Checks that each place where the program opens a named file refuses anything that is not a
 * regular file: a FIFO with no writer, a folder, or a symbolic link to /dev/zero. Each data-driven
 * slot puts one of these under the expected name with plant(). It then runs the code under test
 * through done_within(), so an open() that blocks on the FIFO becomes a failed check rather than a
 * hung test. Afterwards it checks what the code reported (return values, error text or log lines)
 * and that regular_file::is_refused(path) still holds. Slots that set the app base folder rely on
 * cleanup() to replace it after each row.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

#include "core/app_paths.h"
#include "core/config_manager.h"
#include "core/firmware_procedure.h"
#include "core/language.h"
#include "core/regular_file.h"
#include "link_harness.h"
#include "log_capture.h"
#include "updates/firmware_update_dialog.h"

namespace {

// Puts a thing of `kind` under `path`: a FIFO nobody opens, a folder, or a link to /dev/zero.
bool plant(const QString &path, const QString &kind)
{
    // Parent folders are made first, so a path in a subfolder such as update/build_number.txt can
    // be planted; the result is not checked here, since the call for the chosen kind then fails
    // and plant() returns false.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // mkfifo takes a native path, so the QString is encoded the same way QFile encodes names.
    const QByteArray native = QFile::encodeName(path);
    if (kind == QLatin1String("fifo"))
        return ::mkfifo(native.constData(), 0600) == 0;
    if (kind == QLatin1String("folder"))
        return QDir().mkdir(path);
    // Any kind other than "fifo" or "folder" becomes a symbolic link to /dev/zero, a device that
    // reads zeros without end.
    return QFile::link(QStringLiteral("/dev/zero"), path);
}

// Runs `work` on a thread of its own and waits for it at most `seconds`. A FIFO that blocked it
// is then opened from the other side, so the thread ends and the test can fail instead of hang.
bool done_within(const std::function<void()> &work, const QString &fifo, int seconds = 5)
{
    // Wrapping work in a packaged_task gives a future that becomes ready when work returns, so the
    // wait can have a time limit that std::thread::join lacks.
    std::packaged_task<void()> task(work);
    std::future<void> done = task.get_future();
    std::thread thread(std::move(task));
    // in_time is false when work is still running after the limit, for example blocked in open()
    // on the FIFO.
    const bool in_time = done.wait_for(std::chrono::seconds(seconds)) == std::future_status::ready;
    if (!in_time) {
        // Opening the FIFO read-write and non-blocking supplies the missing other end without
        // blocking this thread, which lets the blocked open() in work return; on a folder this
        // open fails, so fd is checked before close.
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK);
        // The fd stays open until work has ended, so the other end is still there while work
        // finishes.
        done.wait();
        if (fd >= 0)
            ::close(fd);
    }
    // join() is needed in both branches, because destroying a joinable std::thread calls
    // std::terminate.
    thread.join();
    return in_time;
}

// The kinds plant() knows; each data table below adds one row per kind, so a kind added here
// reaches every test.
const char *const kKinds[] = {"fifo", "folder", "zero device"};

} // namespace

class TestSpecialFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs after every row, so the base folder set by firmware_files or translation_file is
    // replaced with an empty QString before the next row.
    void cleanup() { set_app_base_dir_for_tests(QString()); }

    // Nine rows: each kind crossed with read, truncating write and append.
    void opening_data()
    {
        QTest::addColumn<QString>("kind");
        // The mode is carried as int and cast back to QIODevice::OpenMode in opening().
        QTest::addColumn<int>("mode");
        for (const char *kind : kKinds) {
            QTest::addRow("%s, read", kind) << kind << int(QIODevice::ReadOnly);
            QTest::addRow("%s, write", kind) << kind << int(QIODevice::WriteOnly | QIODevice::Truncate);
            QTest::addRow("%s, append", kind) << kind << int(QIODevice::WriteOnly | QIODevice::Append);
        }
    }
    void opening()
    {
        QFETCH(QString, kind);
        QFETCH(int, mode);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("thing"));
        QVERIFY(plant(path, kind));
        // opened starts true, so the check below passes only if regular_file::open ran and
        // returned false.
        bool opened = true;
        QString error;
        // The open runs under done_within, because opening a FIFO with no other end would block
        // this thread.
        QVERIFY(done_within(
            [&] {
                QFile file(path);
                opened = regular_file::open(file, QIODevice::OpenMode(mode), &error);
            },
            path));
        QVERIFY(!opened);
        // The refusal gives exactly regular_file::not_regular_text(path), the same text the later
        // slots look for in log lines.
        QCOMPARE(error, regular_file::not_regular_text(path));
        QVERIFY(regular_file::is_refused(path));
    }

    // A regular file opens as QFile would open it: read, truncated, appended to, created.
    void regular_file_opens()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("log.txt"));
        // A path that does not exist yet is not refused, so new files can still be created.
        QVERIFY(!regular_file::is_refused(path));
        // write succeeds only when the open succeeds and every byte is written.
        const auto write = [&path](QIODevice::OpenMode mode, const QByteArray &bytes) {
            QFile file(path);
            return regular_file::open(file, mode) && file.write(bytes) == bytes.size();
        };
        const auto read = [&path] {
            QFile file(path);
            // A failed open reads as "unread", which no comparison below expects, so a refused
            // read shows as a mismatch rather than as an empty file.
            return regular_file::open(file, QIODevice::ReadOnly) ? file.readAll() : QByteArray("unread");
        };
        QVERIFY(write(QIODevice::WriteOnly | QIODevice::Append, "one\n")); // created
        // Adding the Text flag still appends: the file ends up holding both lines.
        QVERIFY(write(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text, "two\n"));
        QCOMPARE(read(), QByteArray("one\ntwo\n"));
        // Truncate drops "one\ntwo\n" before "x" is written.
        QVERIFY(write(QIODevice::WriteOnly | QIODevice::Truncate, "x"));
        QCOMPARE(read(), QByteArray("x"));
        // Plain WriteOnly opens the existing file as well; with one byte already there, "y"
        // replaces "x".
        QVERIFY(write(QIODevice::WriteOnly, "y"));
        QCOMPARE(read(), QByteArray("y"));
        // A missing file opened read-only fails as QFile fails, and an error text is filled in.
        QFile missing(dir.filePath(QStringLiteral("missing")));
        QString error;
        QVERIFY(!regular_file::open(missing, QIODevice::ReadOnly, &error));
        QVERIFY(!error.isEmpty());
    }

    // config.json: start-up reads it and falls back to the defaults; saving leaves the thing
    // there rather than replacing it, and both are said.
    void config_file_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : kKinds)
            QTest::newRow(kind) << kind;
    }
    void config_file()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("config.json"));
        QVERIFY(plant(path, kind));
        LogCapture log;
        std::optional<QString> language;
        // damaged starts true, so its check passes only once ConfigManager has answered.
        bool damaged = true;
        QVERIFY(done_within(
            [&] {
                // The constructor reads the file and set_language saves, so both the load path and
                // the save path meet the planted thing within one time limit.
                ConfigManager config(path);
                language = config.get_language();
                damaged = config.damaged().has_value();
                config.set_language(QStringLiteral("et"));
            },
            path));
        // Only the velora.core category is gathered; both messages are searched in the joined
        // text, which is printed if a check fails.
        const QString said = log.texts("velora.core").join(u'\n');
        // No language was read, so the manager runs on its defaults.
        QVERIFY(!language);
        QVERIFY(!damaged); // refused, not set aside: it stays where it is
        QVERIFY2(said.contains(QStringLiteral("Error loading config: ") + regular_file::not_regular_text(path)),
                 qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("Error saving config: ") + regular_file::not_regular_text(path)),
                 qPrintable(said));
        QVERIFY(regular_file::is_refused(path));
    }

    // log.txt in the working folder: the link goes on delivering, says once that the log is not
    // written, and stops at once.
    void log_file_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : kKinds)
            QTest::newRow(kind) << kind;
    }
    void log_file()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("log.txt"));
        QVERIFY(plant(path, kind));
        VirtualInstrument instrument;
        auto worker = std::make_unique<UsbWorker>();
        // The port backend lists only the virtual instrument's port, so the worker connects to
        // that port.
        worker->set_port_backend(
            std::make_unique<FixedPortListBackend>(QList<SerialPortInfo>{instrument_port(instrument.port_path())}));
        // The planted path is set as the worker's log file before start().
        worker->set_log_file_path(path);
        LinkRecorder recorder(worker.get());
        LogCapture log;
        worker->start();
        QTRY_VERIFY_WITH_TIMEOUT(recorder.connects > 0, 5000);
        // Two log lines and one other message; all three must reach the recorder, so a refused log
        // file does not hold back delivery.
        instrument.send("{\"log\":{\"level\":\"info\",\"message\":\"one\"}}\n"
                        "{\"log\":{\"level\":\"info\",\"message\":\"two\"}}\n{\"seq\":3}\n");
        QTRY_COMPARE_WITH_TIMEOUT(recorder.messages.size(), 3, 5000);
        // Closing waits for the link thread, which must not be stuck in open().
        UsbWorker *stopping = worker.get();
        QVERIFY(done_within([stopping] { stopping->stop(); }, path));
        const QStringList said = log.texts("velora.link");
        // The notice appears once for both log lines, not once per line.
        QCOMPARE(
            said.count(QStringLiteral("The instrument's log is not written: ") + regular_file::not_regular_text(path)),
            1);
        QVERIFY(regular_file::is_refused(path));
    }

    // The shipped firmware and its build number, and the image's name on the boot drive.
    void firmware_files_data()
    {
        QTest::addColumn<QString>("name"); // under the data folder, or "drive" for the boot drive
        QTest::addColumn<QString>("kind");
        // Nine rows: each kind planted as the build number, as the shipped image, or under the
        // image's name on the drive.
        for (const char *kind : kKinds) {
            QTest::addRow("build number, %s", kind) << "update/build_number.txt" << kind;
            QTest::addRow("image, %s", kind) << "update/velora.uf2" << kind;
            QTest::addRow("image on the drive, %s", kind) << "drive" << kind;
        }
    }
    void firmware_files()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QTemporaryDir base;
        QTemporaryDir drive;
        set_app_base_dir_for_tests(base.path());
        const QString path =
            name == QLatin1String("drive") ? drive.filePath(QStringLiteral("velora.uf2")) : base.filePath(name);
        // Unless the build number is the planted thing, a readable one is written, so version must
        // come back as 2.3.1.
        if (!path.endsWith(QLatin1String("build_number.txt"))) {
            QFile number(base.filePath(QStringLiteral("update/build_number.txt")));
            QVERIFY(QDir().mkpath(base.filePath(QStringLiteral("update"))));
            // 6 is the length of "2.3.1\n".
            QVERIFY(number.open(QIODevice::WriteOnly) && number.write("2.3.1\n") == 6);
        }
        // In the drive rows the shipped image is a regular 512-byte file, so only the destination
        // is refused.
        if (name == QLatin1String("drive")) {
            QFile image(base.filePath(QStringLiteral("update/velora.uf2")));
            QVERIFY(image.open(QIODevice::WriteOnly) && image.write(QByteArray(512, 'U')) == 512);
        }
        QVERIFY(plant(path, kind));
        QString version = QStringLiteral("unread");
        QString copy_error;
        QVERIFY(done_within(
            [&] {
                // Both calls share one time limit; copy_image reports failure by throwing, and the
                // exception is caught here so the thread ends normally.
                version = FirmwareUpdateDialog::get_firmware_version();
                try {
                    firmware::copy_image(base.path(), drive.path());
                } catch (const std::exception &error) {
                    copy_error = QString::fromUtf8(error.what());
                }
            },
            path));
        // A refused build number gives an empty version, and the copy is not checked in that case.
        if (name.endsWith(QLatin1String("build_number.txt"))) {
            QCOMPARE(version, QString());
            return;
        }
        QCOMPARE(version, QStringLiteral("2.3.1"));
        QVERIFY(!copy_error.isEmpty());
        // Only the drive rows fix the exact error text; for a refused shipped image any non-empty
        // error is accepted.
        if (name == QLatin1String("drive"))
            QCOMPARE(copy_error, regular_file::not_regular_text(path));
        QVERIFY(regular_file::is_refused(path));
    }

    // A translation under its name in the working folder.
    void translation_file_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : kKinds)
            QTest::newRow(kind) << kind;
    }
    void translation_file()
    {
        QFETCH(QString, kind);
        QTemporaryDir base;
        QTemporaryDir work;
        // The base folder is empty, so nothing under it can supply the translation.
        set_app_base_dir_for_tests(base.path());
        const QString path = work.filePath(QStringLiteral("velora_et.qm"));
        QVERIFY(plant(path, kind));
        const QString before = QDir::currentPath();
        // load_translation is run with the working folder switched to work, and the previous
        // folder is restored afterwards.
        QVERIFY(QDir::setCurrent(work.path()));
        bool loaded = true;
        const bool in_time = done_within(
            [&] {
                QTranslator translator;
                loaded = load_translation(&translator, QStringLiteral("et"), false);
            },
            path);
        // The folder is restored before any check, because a failed QVERIFY returns at once and
        // would leave later tests in a removed temporary folder.
        QDir::setCurrent(before);
        QVERIFY(in_time);
        QVERIFY(!loaded);
    }
};

QTEST_MAIN(TestSpecialFiles)
#include "test_special_files.moc"
