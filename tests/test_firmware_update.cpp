/*
 * Tests the firmware update feature at several levels: the dialog's rule for enabling "Update" and
 * what its status line says, its hidden key chord, how it follows worker signals during an update,
 * where the shipped firmware version is read from, the drive search and copy procedure, the real
 * USB worker running against listed folders, and the once-a-day firmware check. Fakes stand in for
 * the hardware. FakeFirmwareWorker records start requests, VolumeHost scripts when the boot drive
 * is found and lost, and SharedVolumes with ListedVolumes feed folders to the worker thread under
 * a mutex. initTestCase points the application base folder at a temporary folder and creates the
 * shared ConfigManager there. Tests that point the base folder elsewhere set it back to that
 * folder when they finish.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMutex>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <memory>

#include "app/main_window.h"
#include "core/app_paths.h"
#include "core/clock.h"
#include "core/config_manager.h"
#include "core/firmware_procedure.h"
#include "fake_device_worker.h"
#include "link/firmware_update_target.h"
#include "link/instrument_session.h"
#include "link/serial_port_backend.h"
#include "link/usb_worker.h"
#include "link/volume_lister.h"
#include "link_harness.h"
#include "scripted_prompts.h"
#include "updates/firmware_update_dialog.h"
#include "updates/update_checks.h"
#include "session_play.h"

namespace {
// Status texts the dialog must show, compared verbatim, so any change of wording in the dialog has
// to be made here as well.
const QString DOWNGRADE = "Downgrade not allowed. New version must be greater than current version.";
const QString BOOTLOADER = "Bootloader detected. Ready to update.";
const QString NO_IMAGE = "No firmware image came with this program, so there is nothing to install. Install the "
                         "latest version of the program: it brings the newest firmware.";
const QString NOT_CONNECTED = "The instrument is not connected. Connect it by USB and switch it on.";
const QString NOT_REPORTED = "The instrument has not reported its firmware version yet. Wait a moment; if this "
                             "stays, disconnect the instrument and connect it again.";
const QString SAME = "The instrument already has this firmware; there is nothing to update.";

// A worker with firmware operations that records the start request.
class FakeFirmwareWorker : public FakeDeviceWorker, public FirmwareUpdateTarget
{
    Q_OBJECT
public:
    // Each query answers from the public fields below, so a test sets the connection and drive
    // state before building the dialog.
    bool has_open_connection() const override { return connected; }
    bool is_boot_drive_present() const override { return drive_present; }
    void start_firmware_update() override { ++starts; }
    // Returning this object is what offers the dialog firmware operations; the simulator test uses
    // a plain FakeDeviceWorker instead.
    FirmwareUpdateTarget *firmware_update_target() override { return this; }
    bool connected = false;
    bool drive_present = false;
    // Counts every start_firmware_update call; the tests check it to see whether the dialog really
    // started an update.
    int starts = 0;
};

// Creates the parent folders first, so a nested path under a fresh temporary folder can be written
// in one call. A failed open fails the running test, but QVERIFY only returns from this helper,
// and the caller goes on.
void write_file(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is flushed and closed when `file` goes out of scope.
    file.write(content);
}

// Volumes the test can change while the worker thread lists them.
struct SharedVolumes
{
    // Guards `volumes`: the test thread replaces the list while the worker thread lists it, so
    // both sides lock it.
    QMutex mutex;
    QList<VolumeInfo> volumes;
    void set(const QList<VolumeInfo> &list)
    {
        QMutexLocker lock(&mutex);
        volumes = list;
    }
};
class ListedVolumes : public VolumeLister
{
public:
    // Shared ownership keeps the list alive for both the lister, which the worker owns, and the
    // test, which changes it.
    explicit ListedVolumes(std::shared_ptr<SharedVolumes> shared) : shared(std::move(shared)) {}
    QList<VolumeInfo> mounted_volumes() const override
    {
        QMutexLocker lock(&shared->mutex);
        // Returns the list by value while the lock is held, so the caller never reads it during a
        // set().
        return shared->volumes;
    }

private:
    std::shared_ptr<SharedVolumes> shared;
};

// Temporary folders stand for mounted volumes; the boot drive is the one labelled "RPI-RP2".
class VolumeHost : public FirmwareProcedureHost
{
public:
    struct Volume
    {
        QString root;
        QString label;
    };
    QList<Volume> volumes;
    QString base_dir;
    // Looks are counted from 1, so with 3 the first three looks find nothing and the fourth
    // returns the drive; 0 finds it on the first look.
    int drive_appears_after_looks = 0; // the drive is listed from this look on
    // When true, every look after a copy finds nothing, which the procedure takes as the drive
    // having gone after the reboot.
    bool vanishes_after_copy = true;
    // -1 never stops. With 5, is_running() turns false once the fifth look has been made.
    int stop_after_looks = -1; // the worker is stopped after this many looks
    int looks = 0;
    bool copied = false;
    bool drive_gone_reported = false;
    struct Status
    {
        QString text;
        bool is_error;
        bool is_complete;
    };
    QList<Status> statuses;

    // Compares against the looks counted so far, so the procedure stops right after the look that
    // reaches stop_after_looks.
    bool is_running() const override { return stop_after_looks < 0 || looks < stop_after_looks; }
    QString find_boot_drive() override
    {
        ++looks;
        // The look is counted before the drive is checked, so looks that find nothing count toward
        // stop_after_looks and the search limit too.
        if (looks <= drive_appears_after_looks || (copied && vanishes_after_copy))
            return {};
        // The label match is exact and case-sensitive, so the "rpi-rp2" decoy in procedure() is
        // never returned.
        for (const auto &volume : volumes)
            if (volume.label == QLatin1String("RPI-RP2"))
                return volume.root;
        return {};
    }
    void copy_firmware(const QString &drive) override
    {
        // Does a real copy from the fake application folder. `copied` is set only after copy_image
        // returns, so it stays false in the row where the image is missing.
        firmware::copy_image(base_dir, drive);
        copied = true;
    }
    void report_status(const QString &text, bool is_error, bool is_complete) override
    {
        statuses.append({text, is_error, is_complete});
    }
    void report_drive_gone() override { drive_gone_reported = true; }
    // Pauses are skipped, so a search of many looks runs at once.
    void pause_seconds(double) override {}
};
} // namespace

// Every test shares the temporary base folder, with its build_number file and config.json, and the
// translator that make_window passes to MainWindow.
class TestFirmwareUpdate : public QObject
{
    Q_OBJECT
    QTemporaryDir base;
    std::unique_ptr<ConfigManager> config;
    QTranslator translator;

    std::unique_ptr<MainWindow> make_window(DeviceWorker *worker, const QString &instrument_version)
    {
        auto window = std::make_unique<MainWindow>(&translator, config.get(), worker);
        // An empty version skips the report, so the instrument's version stays unknown.
        if (!instrument_version.isEmpty())
            session_play::report_versions(window->session(), instrument_version);
        return window;
    }
    // The session the main window would hand the dialog, owning the worker.
    static std::unique_ptr<InstrumentSession> make_session(DeviceWorker *worker, const QString &instrument_version)
    {
        auto session = std::make_unique<InstrumentSession>(worker);
        if (!instrument_version.isEmpty())
            session_play::report_versions(session.get(), instrument_version);
        return session;
    }
    void ship_version(const QString &build_number)
    {
        // The old file is removed first. An empty build number still writes a file holding only a
        // newline, unlike state_rule's empty case, which removes it.
        QFile::remove(base.filePath("update/build_number.txt"));
        write_file(base.filePath("update/build_number.txt"), build_number.toUtf8() + "\n");
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Registered so DeviceMessage values can pass through queued signal connections.
        register_device_message_metatype();
        set_app_base_dir_for_tests(base.path());
        config = std::make_unique<ConfigManager>(base.filePath("config.json"));
        // Marking today's software check as done, with the update URL on the local machine, keeps
        // the windows built here from reaching a real update server.
        config->set_software_check_date(clock_source::today().toString(Qt::ISODate));
        config->set_text("base_update_url", "http://127.0.0.1:9/");
    }
    void cleanupTestCase() { set_app_base_dir_for_tests(QString()); }

    void state_rule_data()
    {
        QTest::addColumn<QString>("shipped");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("instrument"); // "" = not yet known
        QTest::addColumn<bool>("drive");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("current_shown");
        // The shipped image is newer than the instrument's, so "Update" is enabled, the status
        // line is empty and the current version is shown.
        QTest::newRow("newer image") << "1.0.4" << true << "1.0.3" << false << true << ""
                                     << "1.0.3";
        QTest::newRow("older image blocked") << "1.0.2" << true << "1.0.3" << false << false << DOWNGRADE << "1.0.3";
        QTest::newRow("equal versions") << "1.0.3" << true << "1.0.3" << false << false << SAME << "1.0.3";
        // Versions are compared as numbers: 10 > 9 in the last part, whereas compared as text
        // "1.0.10" would sort before "1.0.9".
        QTest::newRow("numeric, not text") << "1.0.10" << true << "1.0.9" << false << true << ""
                                           << "1.0.9";
        // Whenever "Update" is greyed, the status line says why.
        QTest::newRow("no shipped version") << "" << true << "1.0.3" << false << false << NO_IMAGE << "1.0.3";
        // A missing image wins even over a present boot drive, while a present drive wins over a
        // downgrade (last row).
        QTest::newRow("no shipped version, boot drive") << "" << false << "" << true << false << NO_IMAGE << "";
        QTest::newRow("version not yet known") << "1.0.4" << true << "" << false << false << NOT_REPORTED << "";
        // A version is known, but while the instrument is not connected it is not shown.
        QTest::newRow("not connected") << "1.0.4" << false << "1.0.3" << false << false << NOT_CONNECTED << "";
        QTest::newRow("boot drive, no instrument") << "1.0.4" << false << "" << true << true << BOOTLOADER << "";
        // In bootloader mode the version check is skipped, so an older image can be installed.
        QTest::newRow("boot drive beats downgrade") << "1.0.2" << false << "1.0.3" << true << true << BOOTLOADER << "";
    }
    void state_rule()
    {
        QFETCH(QString, shipped);
        QFETCH(bool, connected);
        QFETCH(QString, instrument);
        QFETCH(bool, drive);
        QFETCH(bool, enabled);
        QFETCH(QString, status);
        QFETCH(QString, current_shown);
        // An empty `shipped` removes the build number file, so the dialog finds no image version.
        if (shipped.isEmpty())
            QFile::remove(base.filePath("update/build_number.txt"));
        else
            ship_version(shipped);
        // Created with new, because the session takes ownership of the worker.
        auto *worker = new FakeFirmwareWorker;
        worker->connected = connected;
        worker->drive_present = drive;
        auto session = make_session(worker, instrument);
        FirmwareUpdateDialog dialog(session.get());
        QCOMPARE(dialog.new_version(), shipped);
        QCOMPARE(dialog.ui().btn_update->isEnabled(), enabled);
        QCOMPARE(dialog.ui().lbl_status->text(), status);
        QCOMPARE(dialog.ui().lbl_current_version->text(), current_shown);
        QCOMPARE(dialog.windowTitle(), QString("Firmware Update"));
        // Idle progress bar: an empty, disabled bar.
        QVERIFY(!dialog.ui().progress_bar->isEnabled());
        QCOMPARE(dialog.ui().progress_bar->maximum(), 1);
        QCOMPARE(dialog.ui().progress_bar->value(), 0);
    }

    void override_chord_toggles_the_downgrade()
    {
        ship_version("1.0.2");
        ScriptedPrompts prompts;
        auto *worker = new FakeFirmwareWorker;
        worker->connected = true;
        auto session = make_session(worker, "1.0.3");
        FirmwareUpdateDialog dialog(session.get());
        QVERIFY(!dialog.ui().btn_update->isEnabled());
        // Called directly while the button is greyed: the dialog refuses with one "Downgrade Not
        // Allowed" prompt and the worker is never started.
        dialog.start_update();
        QCOMPARE(worker->starts, 0);
        QCOMPARE(prompts.shown.size(), 1);
        QCOMPARE(prompts.shown[0].title, QString("Downgrade Not Allowed"));

        // Ctrl+Shift+H does not toggle the override; only Ctrl+H without Shift does.
        QTest::keyClick(&dialog, Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!dialog.ui().btn_update->isEnabled());
        QTest::keyClick(&dialog, Qt::Key_H, Qt::ControlModifier);
        QVERIFY(dialog.override_downgrade_check());
        QVERIFY(dialog.ui().btn_update->isEnabled());
        // A second Ctrl+H turns the override off, so the downgrade is blocked again.
        QTest::keyClick(&dialog, Qt::Key_H, Qt::ControlModifier);
        QVERIFY(!dialog.ui().btn_update->isEnabled());
    }

    void update_runs_and_reports()
    {
        ship_version("1.0.4");
        ScriptedPrompts prompts;
        auto *worker = new FakeFirmwareWorker;
        worker->connected = true;
        auto session = make_session(worker, "1.0.3");
        FirmwareUpdateDialog dialog(session.get());
        dialog.ui().btn_update->click();
        QCOMPARE(worker->starts, 1);
        QVERIFY(!dialog.ui().btn_update->isEnabled());
        // During the update the bar's maximum is 0, so it shows as busy.
        QCOMPARE(dialog.ui().progress_bar->maximum(), 0); // busy indicator
        // The worker closes the port and reports the drive absent: Update stays disabled.
        worker->disconnect_instrument();
        Q_EMIT worker->boot_drive_detected(false);
        // Losing the port and the drive while an update runs must not re-enable "Update".
        QVERIFY(!dialog.ui().btn_update->isEnabled());

        // An error status (is_error true, is_complete false) goes to the label and an "Error"
        // prompt, and it re-enables the button and makes the bar idle again.
        Q_EMIT worker->firmware_update_status("Error: Bootloader drive not found.", true, false);
        QCOMPARE(dialog.ui().lbl_status->text(), QString("Error: Bootloader drive not found."));
        QCOMPARE(prompts.shown.last().title, QString("Error"));
        QVERIFY(dialog.ui().btn_update->isEnabled());
        QCOMPARE(dialog.ui().progress_bar->maximum(), 1);
        // The error does not accept the dialog.
        QVERIFY(dialog.isVisible() || dialog.result() == 0);

        dialog.ui().btn_update->click(); // try again
        QCOMPARE(worker->starts, 2);
        Q_EMIT worker->firmware_update_status("Update complete! Device is rebooting.", false, true);
        QCOMPARE(prompts.shown.last().title, QString("Success"));
        // The complete status shows "Success" and accepts the dialog.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));

        // Closed: the dialog no longer follows the worker.
        Q_EMIT worker->boot_drive_detected(true);
        // After the dialog is closed, a drive report no longer changes what it holds.
        QVERIFY(!dialog.boot_drive_present());
    }

    void simulator_without_firmware_operations_waits()
    {
        ship_version("1.0.4");
        // Connected and in bootloader mode, but with no firmware operations, the dialog keeps
        // "Update" greyed and says why.
        auto *worker = new FakeDeviceWorker; // like the simulator: no firmware operations
        auto session = make_session(worker, "1.0.3");
        FirmwareUpdateDialog dialog(session.get());
        worker->connect_instrument();
        Q_EMIT worker->boot_drive_detected(true);
        QVERIFY(!dialog.ui().btn_update->isEnabled());
        QVERIFY(dialog.ui().lbl_status->text().startsWith("This connection cannot update firmware"));
    }

    void shipped_version_lookup_data()
    {
        QTest::addColumn<QString>("update");
        QTest::addColumn<QString>("upload");
        QTest::addColumn<QString>("expected");
        // The update folder's number wins and is trimmed of spaces and the newline.
        QTest::newRow("update wins") << "  1.0.5\n"
                                     << "1.0.1"
                                     << "1.0.5";
        // "-" writes no file; with no update file the upload folder's number is used, its CR LF
        // trimmed.
        QTest::newRow("upload as fallback") << "-"
                                            << "1.0.1\r\n"
                                            << "1.0.1";
        QTest::newRow("neither") << "-"
                                 << "-"
                                 << "";
    }
    void shipped_version_lookup()
    {
        QFETCH(QString, update);
        QFETCH(QString, upload);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        if (update != "-")
            write_file(dir.filePath("update/build_number.txt"), update.toUtf8());
        if (upload != "-")
            write_file(dir.filePath("upload/build_number.txt"), upload.toUtf8());
        // The lookup reads from the application base folder, so it is pointed at this test's
        // folder and then set back.
        set_app_base_dir_for_tests(dir.path());
        QCOMPARE(FirmwareUpdateDialog::get_firmware_version(), expected);
        set_app_base_dir_for_tests(base.path());
    }

    void procedure_data()
    {
        QTest::addColumn<bool>("image");
        QTest::addColumn<int>("appears_after");
        QTest::addColumn<bool>("vanishes");
        QTest::addColumn<int>("stop_after");
        QTest::addColumn<QStringList>("statuses"); // "E:" error, "C:" complete
        QTest::addColumn<bool>("copied");
        const QString waiting = "Waiting for bootloader drive (RPI-RP2)...";
        const QString found = "Drive found at %1. Copying firmware...";
        const QString copied = "Firmware copied. Waiting for reboot...";
        // Three empty looks, then the drive is found at the boot volume's path ("%1", filled in
        // below), the image is copied and the drive vanishes, which ends in a complete status.
        QTest::newRow("drive found, copied, vanishes")
            << true << 3 << true << -1 << QStringList{waiting, found, copied, "C:Update complete! Device is rebooting."}
            << true;
        // A drive that stays listed still ends complete, not in error, but with a warning text.
        QTest::newRow("drive stays") << true << 0 << false << -1
                                     << QStringList{waiting, found, copied,
                                                    "C:Warning: Drive did not disappear after update."}
                                     << true;
        // No image in either folder: the copy fails after the drive is found, the error names the
        // file, and nothing is written.
        QTest::newRow("image missing")
            << false << 0 << true << -1
            << QStringList{waiting, found,
                           "E:Failed to copy firmware: velora.uf2 not found in update or upload folders"}
            << false;
        // 1000 is more than the search ever makes, so the search gives up after
        // firmware::kDriveSearchLooks looks, as checked below.
        QTest::newRow("drive never appears")
            << true << 1000 << true << -1 << QStringList{waiting, "E:Error: Bootloader drive not found."} << false;
        // Stopped on the fifth look: only the waiting status is reported, with no error.
        QTest::newRow("stopped during the search") << true << 1000 << true << 5 << QStringList{waiting} << false;
    }
    void procedure()
    {
        QFETCH(bool, image);
        QFETCH(int, appears_after);
        QFETCH(bool, vanishes);
        QFETCH(int, stop_after);
        QFETCH(QStringList, statuses);
        QFETCH(bool, copied);
        QTemporaryDir app_dir, other_volume, boot_volume;
        QByteArray uf2;
        // 3000 bytes of varying values, so a short or shifted copy would not compare equal.
        for (int i = 0; i < 3000; ++i)
            uf2.append(char(i * 7 % 256));
        if (image)
            write_file(app_dir.filePath("upload/velora.uf2"), uf2);
        VolumeHost host;
        host.base_dir = app_dir.path();
        // The decoy is listed first and differs from the boot label only in case.
        host.volumes = {{other_volume.path(), "rpi-rp2"}, {boot_volume.path(), "RPI-RP2"}};
        host.drive_appears_after_looks = appears_after;
        host.vanishes_after_copy = vanishes;
        host.stop_after_looks = stop_after;
        firmware::perform_update(host);

        QStringList seen;
        for (const auto &s : host.statuses) {
            // No status may be an error and complete at once.
            QVERIFY(!(s.is_error && s.is_complete));
            // The "E:" and "C:" prefixes encode the flags in the same form the data column uses.
            seen << (s.is_error ? "E:" : s.is_complete ? "C:" : "") + s.text;
        }
        for (QString &expected : statuses)
            expected = expected.arg(boot_volume.path());
        QCOMPARE(seen, statuses);
        // The look count is checked only in the row where the drive never appears and nothing
        // stops the search.
        if (appears_after == 1000 && stop_after < 0)
            QCOMPARE(host.looks, firmware::kDriveSearchLooks);
        QCOMPARE(host.copied, copied);
        // The drive-gone report is expected only when the image was copied and the drive then
        // vanished.
        QCOMPARE(host.drive_gone_reported, copied && vanishes);
        QFile written(boot_volume.filePath("velora.uf2"));
        QCOMPARE(written.exists(), copied);
        if (copied) {
            QVERIFY(written.open(QIODevice::ReadOnly));
            QCOMPARE(written.readAll(), uf2);
        }
        // The decoy volume never receives the image.
        QVERIFY(!QFile::exists(other_volume.filePath("velora.uf2")));
    }

    void copy_fails_on_an_unwritable_drive()
    {
        QTemporaryDir app_dir;
        // The image is in the update folder, while the target volume folder does not exist.
        write_file(app_dir.filePath("update/velora.uf2"), "UF2");
        try {
            // Must throw FirmwareCopyError; returning normally fails the test.
            firmware::copy_image(app_dir.path(), app_dir.filePath("no-such-volume"));
            QFAIL("copy into a missing volume succeeded");
        } catch (const FirmwareCopyError &error) {
            QVERIFY(!QString::fromStdString(error.what()).isEmpty());
        }
    }

    // The real worker: it sees the boot drive among listed folders, then runs the whole update on
    // its thread when asked, and reports the drive gone once the folder is no longer listed.
    void worker_updates_through_listed_folders()
    {
        QTemporaryDir app_dir, boot, decoy;
        write_file(app_dir.filePath("update/velora.uf2"), QByteArray(5000, 'U'));
        set_app_base_dir_for_tests(app_dir.path());
        auto volumes = std::make_shared<SharedVolumes>();
        // The decoy's label has a trailing space, so it must not be taken for the boot drive.
        volumes->set({{decoy.path(), "RPI-RP2 "}, {boot.path(), "RPI-RP2"}});
        UsbWorker worker;
        // An empty port list keeps any serial instrument out, so only the volumes matter.
        worker.set_port_backend(std::make_unique<FixedPortListBackend>(QList<SerialPortInfo>{}));
        worker.set_volume_lister(std::make_unique<ListedVolumes>(volumes));
        worker.set_log_file_path(app_dir.filePath("log.txt"));
        // Recorded on this thread through the event queue, as the dialog receives them; a
        // signal spy would be written by the worker thread while the test reads it.
        QList<QVariantList> status;
        QObject receiver;
        // Declared after the worker, the status list and the receiver, so it is destroyed before
        // any of them when the test returns.
        const StopWorkerOnExit stop_first(&worker);
        // The receiver lives on the test thread, so this lambda runs there, queued, while
        // QTRY_VERIFY processes events.
        connect(&worker, &DeviceWorker::firmware_update_status, &receiver,
                [&status](const QString &text, bool is_error, bool is_complete) {
                    status.append({text, is_error, is_complete});
                });
        worker.start();
        // Waits up to 10 s, processing events, until the worker thread has listed the boot folder.
        QTRY_VERIFY_WITH_TIMEOUT(worker.boot_drive_present(), 10000);
        QCOMPARE(worker.find_boot_drive(), boot.path());

        worker.start_firmware_update();
        // As soon as the update starts, the worker reports the drive absent.
        QVERIFY(!worker.boot_drive_present());
        auto texts = [&status] {
            QStringList out;
            for (const auto &s : status)
                out << s[0].toString();
            return out;
        };
        QTRY_VERIFY_WITH_TIMEOUT(texts().contains("Firmware copied. Waiting for reboot..."), 10000);
        // Dropping the boot folder from the list is what lets the worker see the drive gone and
        // report completion.
        volumes->set({{decoy.path(), "RPI-RP2 "}});
        QTRY_VERIFY_WITH_TIMEOUT(texts().contains("Update complete! Device is rebooting."), 10000);
        QCOMPARE(texts().first(), QString("Waiting for bootloader drive (RPI-RP2)..."));
        QCOMPARE(texts()[1], "Drive found at " + boot.path() + ". Copying firmware...");
        // The third value of the last status is is_complete.
        QCOMPARE(status.last()[2].toBool(), true);
        QFile written(boot.filePath("velora.uf2"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray(5000, 'U'));
        QVERIFY(!QFile::exists(decoy.filePath("velora.uf2")));
        worker.stop();
        set_app_base_dir_for_tests(base.path());
    }

    void daily_check_stores_the_date_once()
    {
        ship_version("1.0.4");
        // Only the date source is replaced; the other clock sources are left empty.
        clock_source::set_for_tests({{}, {}, [] { return QDate(2026, 12, 16); }});
        config->set_firmware_check_date(std::nullopt);
        // The software check of that day is done too: on any other real day the window would
        // otherwise start one against the update server.
        config->set_software_check_date(QStringLiteral("2026-12-16"));
        auto *worker = new FakeFirmwareWorker;
        auto window = make_window(worker, "");
        // While the instrument's version is unknown, the check does not record the date, so it can
        // run again that day.
        window->updates()->check_firmware(); // version unknown: the day is not used up
        QCOMPARE(config->get_firmware_check_date(), std::nullopt);
        session_play::report_versions(window->session(), QStringLiteral("1.0.4"));
        window->updates()->check_firmware();
        // The date is stored in ISO form once the version is known.
        QCOMPARE(config->get_firmware_check_date(), std::optional<QString>("2026-12-16"));
        clock_source::reset_for_tests();
    }
};

// QTEST_MAIN creates the QApplication that the dialogs and the main window need.
QTEST_MAIN(TestFirmwareUpdate)
#include "test_firmware_update.moc"
