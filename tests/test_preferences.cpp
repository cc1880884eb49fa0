/*
 * Tests the preferences dialog on a session over a fake link, a private config.json and an
 * in-memory keyring. An instrument settings report reaches the dialog through update_settings,
 * which fills the sleep timer, brightness and calibration fields. Save then sends one settings
 * object holding only the members whose shown value differs from the last report, writes the
 * update channel to the config and passes the job server settings on through job_server_saved.
 * While no report has arrived, the dialog repeats its request on a 250 ms timer. The password goes
 * to the password store and never into config.json.
 */
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "core/config_manager.h"
#include "fake_device_worker.h"
#include "link/instrument_session.h"
#include "scripted_prompts.h"
#include "settings/job_server_config.h"
#include "settings/password_store.h"
#include "settings/preferences_dialog.h"
#include "session_play.h"

// A settings member as the session decodes it.
inline protocol::SettingsReport settings_report(const DeviceMessage &settings)
{
    // Wraps the member under "settings" so the decoder sees a whole message; input it cannot
    // decode gives an empty SettingsReport, so update_settings is still reached.
    return protocol::decode_settings_report(DeviceMessage{{"settings", settings}}).value_or(protocol::SettingsReport{});
}


namespace {
// A session on a fake link, a private config holding the update channel, and the user's mode
// ("normal", "expert" or "service").
struct Fixture
{
    // Holds config.json for this fixture only. It is declared before config, which is built from
    // its path in the constructor.
    QTemporaryDir dir;
    std::unique_ptr<ConfigManager> config;
    // Declared before session because members are built in declaration order and session is
    // constructed from this pointer; the raw pointer stays usable for reading what was sent.
    FakeDeviceWorker *worker = new FakeDeviceWorker; // the session owns it
    InstrumentSession session{worker};
    SettingsAccess access = SettingsAccess::Normal;

    // Any mode other than "service" or "normal" maps to Expert, so "expert" rows land there.
    explicit Fixture(const QString &mode, const QString &channel = QStringLiteral("release"))
    {
        config = std::make_unique<ConfigManager>(dir.filePath("config.json"));
        // Stored before any dialog is built, because the dialog reads the channel when it is
        // constructed.
        config->set_update_channel(channel);
        access = mode == "service"  ? SettingsAccess::Service
                 : mode == "normal" ? SettingsAccess::Normal
                                    : SettingsAccess::Expert;
        // Requests go out only over a link.
        session_play::connect_link(&session);
    }
    // Requests carry the string "get", so keeping only object members leaves the writes. An array
    // is returned so a single dump() compares every write and its order at once.
    DeviceMessage settings_sent() const
    {
        DeviceMessage out = DeviceMessage::array();
        for (const auto &m : worker->sent_with("settings"))
            if (m["settings"].is_object())
                out.push_back(m["settings"]);
        return out;
    }
    // Counts only the "get" requests. Writes are objects and never equal the string.
    int requests_sent() const
    {
        int n = 0;
        for (const auto &m : worker->sent_with("settings"))
            n += m["settings"] == "get" ? 1 : 0;
        return n;
    }
};

// A keyring in memory; one that is not running answers every call with the error a desktop
// without a keyring service gives.
class FakePasswordStore : public PasswordStore
{
public:
    // When running, answers with whatever kept holds (an empty string for an unknown key) and an
    // empty error; the answer comes at once, inside the call.
    void read(const QString &key, ReadDone done) override
    {
        if (!running)
            return done(std::nullopt, QStringLiteral("No keychain service available"));
        done(kept.value(key), QString());
    }
    // An empty error string reports success. While not running, nothing is stored.
    void write(const QString &key, const QString &password, WriteDone done) override
    {
        if (!running)
            return done(QStringLiteral("No keychain service available"));
        kept.insert(key, password);
        done(QString());
    }
    bool running = true;
    QMap<QString, QString> kept;
};

// One value for each of the six settings. Rows are merged over it, so only a row's own key moves
// away from a known baseline; a sleep_timer of 600 s shows as 10 minutes.
const char *const FULL_REPORT = R"({"brightness":100,"sleep_timer":600,"reference_voltage":3300,)"
                                R"("dcr_calibration":1000,"calibration_rise":1000000,"calibration_offset":50})";
} // namespace

// Each test builds its own Fixture and dialog, so no state is carried from one test to the next.
class TestPreferences : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // One instrument report, one user edit (or none), Save: what is shown and what is sent.
    void report_shown_and_saved_data()
    {
        // The mode picks which fields exist: normal hides the calibration fields and the channel
        // box.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("report"); // merged over FULL_REPORT
        // One of sleep, rise, reference, brightness or offset, matched to a widget in the values
        // map below.
        QTest::addColumn<QString>("field");  // field to read back
        QTest::addColumn<double>("shown");
        // Compared with the whole dump of the single object sent. An empty string means Save must
        // send nothing.
        QTest::addColumn<QString>("expected"); // the settings object sent, or "" for none
        // Sleep is shown in whole minutes and sent as minutes × 60. A 90 s report shows 1, Save
        // sends 60, and because 60 differs from 90 it goes out without any edit.
        QTest::newRow("sleep 90 s shows 1 min, sends 60") << "normal"
                                                          << R"({"sleep_timer":90})"
                                                          << "sleep" << 1.0 << R"({"sleep_timer":60})";
        // Below the 1-minute floor: shown as 1 and sent as 60, correcting the instrument.
        QTest::newRow("sleep 30 s clamped up to 1 min") << "normal"
                                                        << R"({"sleep_timer":30})"
                                                        << "sleep" << 1.0 << R"({"sleep_timer":60})";
        // Above the 60-minute ceiling: shown as 60 and sent as 60 × 60 = 3600.
        QTest::newRow("sleep 7200 s shows 60 min") << "normal"
                                                   << R"({"sleep_timer":7200})"
                                                   << "sleep" << 60.0 << R"({"sleep_timer":3600})";
        // 600 s is exactly 10 minutes, so the shown value matches the report and nothing is sent.
        QTest::newRow("sleep 600 s untouched") << "normal"
                                               << R"({})"
                                               << "sleep" << 10.0 << "";
        // The rise is shown divided by 1,000,000; 1000000 gives exactly 1.0 and needs no
        // correction.
        QTest::newRow("rise 1000000 untouched") << "expert"
                                                << R"({"calibration_rise":1000000})"
                                                << "rise" << 1.0 << "";
        // Four decimals: 1000123 / 1,000,000 shows 1.0001, and 1.0001 × 1,000,000 = 1000100
        // differs from the report, so it is sent.
        QTest::newRow("rise 1000123 shows 1.0001, sends 1000100")
            << "expert"
            << R"({"calibration_rise":1000123})"
            << "rise" << 1.0001 << R"({"calibration_rise":1000100})";
        // 3000 is below the field's lowest value, 3150, which is what gets shown and sent.
        QTest::newRow("reference 3000 shows and sends 3150")
            << "expert"
            << R"({"reference_voltage":3000})"
            << "reference" << 3150.0 << R"({"reference_voltage":3150})";
        // In expert mode the reference of 3000 would be corrected to 3150, but in normal mode it
        // is not sent; only the sleep correction goes out.
        QTest::newRow("normal mode never sends calibration") << "normal"
                                                             << R"({"reference_voltage":3000,"sleep_timer":90})"
                                                             << "sleep" << 1.0 << R"({"sleep_timer":60})";
        // The slider tops out at 255, so 300 shows as 255 and 255 is sent.
        QTest::newRow("brightness above range clamped") << "normal"
                                                        << R"({"brightness":300})"
                                                        << "brightness" << 255.0 << R"({"brightness":255})";
        // Service mode shows the offset. The fraction is cut off rather than rounded: 42.9 shows
        // and sends 42.
        QTest::newRow("offset as fraction truncated") << "service"
                                                      << R"({"calibration_offset":42.9})"
                                                      << "offset" << 42.0 << R"({"calibration_offset":42})";
    }
    // Shows one report, saves, and checks both the shown value and the single object sent.
    void report_shown_and_saved()
    {
        QFETCH(QString, mode);
        QFETCH(QString, report);
        QFETCH(QString, field);
        QFETCH(double, shown);
        QFETCH(QString, expected);
        Fixture f(mode);
        PreferencesDialog dialog(&f.session, f.config.get(), f.access);
        // Parses the full report and lays the row's members over it, so a row only names what it
        // changes.
        DeviceMessage settings = DeviceMessage::parse(FULL_REPORT);
        settings.update(DeviceMessage::parse(report.toStdString()));
        dialog.update_settings(settings_report(settings));

        // Maps the row's field name to its widget; the slider's int value is widened to double for
        // the comparison.
        const QMap<QString, double> values{
            {"sleep", dialog.ui().spin_sleep_timer->value()},
            {"rise", dialog.ui().spin_calibration_rise->value()},
            {"reference", dialog.ui().spin_reference_voltage->value()},
            {"brightness", dialog.ui().slider_brightness->value()},
            {"offset", dialog.ui().spin_calibration_offset->value()},
        };
        QCOMPARE(values.value(field), shown);
        // The value alone would not show the display precision, so the rise's text is checked to
        // four decimals as well.
        if (field == "rise")
            QCOMPARE(dialog.ui().spin_calibration_rise->text(), QString::number(shown, 'f', 4));

        // Clicks the button so the Save path the user takes is tested, including the dialog being
        // accepted.
        dialog.ui().btn_save->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const DeviceMessage sent = f.settings_sent();
        // With no expected object, not even an empty one may be sent.
        if (expected.isEmpty()) {
            QCOMPARE(sent.size(), size_t(0));
        } else {
            QCOMPARE(sent.size(), size_t(1));
            QCOMPARE(QString::fromStdString(sent[0].dump()), expected);
        }
    }

    // Which update channels each mode offers, which one is preselected for the stored value, and
    // what Save writes back.
    void layout_and_channel_per_mode_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("preselected");
        QTest::addColumn<QString>("stored_after_save");
        // Normal mode offers only Release and keeps the box hidden. Saving leaves a stored "beta"
        // as it was rather than writing "release".
        QTest::newRow("normal leaves the channel alone") << "normal"
                                                         << "beta" << QStringList{"Release"} << "Release"
                                                         << "beta";
        // Expert mode has no Alpha item, so a stored alpha preselects Release, and Save writes
        // "release".
        QTest::newRow("expert with alpha stored") << "expert"
                                                  << "alpha" << QStringList{"Release", "Beta"} << "Release"
                                                  << "release";
        // Beta is offered to experts, so a stored beta is preselected and kept.
        QTest::newRow("expert keeps beta") << "expert"
                                           << "beta" << QStringList{"Release", "Beta"} << "Beta"
                                           << "beta";
        // Only service mode adds Alpha, so the stored channel survives Save.
        QTest::newRow("service offers alpha") << "service"
                                              << "alpha" << QStringList{"Release", "Beta", "Alpha"} << "Alpha"
                                              << "alpha";
    }
    // Checks the layout and channel for one mode, then saves with nothing changed.
    void layout_and_channel_per_mode()
    {
        QFETCH(QString, mode);
        QFETCH(QString, stored);
        QFETCH(QStringList, offered);
        QFETCH(QString, preselected);
        QFETCH(QString, stored_after_save);
        Fixture f(mode, stored);
        PreferencesDialog dialog(&f.session, f.config.get(), f.access);
        // Service counts as expert here: both show the calibration fields and the channel box.
        const bool expert = mode != "normal";
        QCOMPARE(dialog.windowTitle(), QString("Preferences"));
        // The channel box and the four calibration fields are hidden only in normal mode;
        // brightness and sleep are shown in every mode.
        QCOMPARE(dialog.ui().combo_update_channel->isHidden(), !expert);
        for (QWidget *calibration :
             QList<QWidget *>{dialog.ui().spin_reference_voltage, dialog.ui().spin_dcr_calibration,
                              dialog.ui().spin_calibration_rise, dialog.ui().spin_calibration_offset})
            QCOMPARE(calibration->isHidden(), !expert);
        QVERIFY(!dialog.ui().slider_brightness->isHidden());
        QVERIFY(!dialog.ui().spin_sleep_timer->isHidden());
        // Items are shown capitalised while the config holds the lower-case name, as the
        // Release/"release" rows show.
        QStringList items;
        for (int i = 0; i < dialog.ui().combo_update_channel->count(); ++i)
            items << dialog.ui().combo_update_channel->itemText(i);
        QCOMPARE(items, offered);
        QCOMPARE(dialog.ui().combo_update_channel->currentText(), preselected);

        // Save with nothing changed: no message, channel stored, closed.
        dialog.update_settings(settings_report(DeviceMessage::parse(FULL_REPORT)));
        // The full report matches every shown value, so nothing differs and no settings message
        // may go out.
        dialog.save_settings();
        QCOMPARE(f.settings_sent().size(), size_t(0));
        // The channel is written even when no settings message is sent.
        QCOMPARE(f.config->get_update_channel(), stored_after_save);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // Before any report the baselines are zero; only what the user set may be sent.
    void save_before_first_reply_sends_only_user_edits()
    {
        // Service mode exposes all six fields, so every baseline is in play.
        Fixture f("service");
        // Nothing reported and nothing edited: Save must send nothing even though every baseline
        // is zero.
        PreferencesDialog untouched(&f.session, f.config.get(), f.access);
        untouched.save_settings();
        QCOMPARE(f.settings_sent().size(), size_t(0));

        // Only the two fields the user set go out; the other four stay unsent although no report
        // has given them a value.
        PreferencesDialog dialog(&f.session, f.config.get(), f.access);
        dialog.ui().slider_brightness->setValue(42);
        dialog.ui().spin_calibration_offset->setValue(7);
        dialog.save_settings();
        QCOMPARE(QString::fromStdString(f.settings_sent().dump()),
                 QString(R"([{"brightness":42,"calibration_offset":7}])"));
    }

    // Checks that the request starts on show, repeats every 250 ms, and stops at the first report.
    void request_repeats_until_first_reply()
    {
        Fixture f("normal");
        PreferencesDialog dialog(&f.session, f.config.get(), f.access);
        // Constructing the dialog alone sends no request.
        QCOMPARE(f.requests_sent(), 0);
        dialog.show();
        // Show sends the first request at once, without waiting for the timer's first tick.
        QCOMPARE(f.requests_sent(), 1);
        QVERIFY(dialog.settings_timer()->isActive());
        QCOMPARE(dialog.settings_timer()->interval(), 250);
        // QTRY_VERIFY keeps the event loop running until the timer has fired at least once more.
        QTRY_VERIFY(f.requests_sent() >= 2);
        // Even a report with only the logging level ends the repetition.
        dialog.update_settings(settings_report(DeviceMessage::parse(R"({"logging_level":"info"})")));
        // Any decoded report stops the timer, even one that holds none of the six settings.
        QVERIFY(!dialog.settings_timer()->isActive());
        // Without a reported sleep_timer, the field rests at its lowest value of 1 minute.
        QCOMPARE(dialog.ui().spin_sleep_timer->value(), 1);
        // A report without the six keys leaves Save sending nothing.
        dialog.save_settings();
        // Nothing was reported, so no field has a baseline to differ from, and Save sends nothing.
        QCOMPARE(f.settings_sent().size(), size_t(0));
    }

    // The answers to the requests sent before the first one came are late for the user: they
    // leave the fields changed since, and a settings message nobody asked for sets nothing.
    void late_answers_keep_what_the_user_changed()
    {
        // Lets several requests go out before the first answer, so answers to them are still open.
        Fixture f("normal");
        PreferencesDialog dialog(&f.session, f.config.get(), f.access);
        dialog.show();
        QTRY_VERIFY(f.requests_sent() >= 2);
        // The first answer stops the repetition and sets every field: 600 s shows as 10.
        f.session.deliver(DeviceMessage::parse(R"({"settings":{"brightness":100,"sleep_timer":600}})"));
        QVERIFY(!dialog.settings_timer()->isActive());
        QCOMPARE(dialog.ui().spin_sleep_timer->value(), 10);
        // A user edit made after the first answer.
        dialog.ui().spin_sleep_timer->setValue(20);
        // The first delivery answered one request; this many more answers are still due.
        const int still_open = f.requests_sent() - 1;
        for (int i = 0; i < still_open; ++i)
            f.session.deliver(DeviceMessage::parse(R"({"settings":{"brightness":150,"sleep_timer":1800}})"));
        // Late answers leave the edited sleep field alone but still move brightness, which the
        // user did not touch.
        QCOMPARE(dialog.ui().spin_sleep_timer->value(), 20);
        QCOMPARE(dialog.ui().slider_brightness->value(), 150);
        // An answer beyond the open requests was asked for by no one and changes nothing.
        f.session.deliver(DeviceMessage::parse(R"({"settings":{"brightness":50,"sleep_timer":60}})"));
        QCOMPARE(dialog.ui().slider_brightness->value(), 150);
        // Save sends the user's value against the instrument's last answer.
        dialog.save_settings();
        // 20 minutes gives 1200 s, against the last answer of 1800, so it is sent. Brightness
        // equals the last answer of 150 and stays out.
        QCOMPARE(QString::fromStdString(f.settings_sent().dump()), QStringLiteral(R"([{"sleep_timer":1200}])"));
    }

    // Close stops the repeating request and rejects the dialog.
    void closing_stops_the_request()
    {
        Fixture f("normal");
        PreferencesDialog dialog(&f.session, f.config.get(), f.access);
        dialog.show();
        QVERIFY(dialog.settings_timer()->isActive());
        dialog.ui().btn_close->click();
        QVERIFY(!dialog.settings_timer()->isActive());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // Opening never marks a field red, before or after the report; until the instrument has
    // reported a value its field says it is waiting, takes no edit and sends nothing.
    void opens_honest_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("normal") << "normal";
        QTest::newRow("expert") << "expert";
        QTest::newRow("service") << "service";
    }
    // Runs once per mode, checking the dialog before and after its first report.
    void opens_honest()
    {
        QFETCH(QString, mode);
        Fixture f(mode);
        PreferencesDialog dialog(&f.session, f.config.get(), f.access);
        dialog.show();
        // Waits until the window is on screen, so the isVisible checks below mean something.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QList<QAbstractSpinBox *> spins{dialog.ui().spin_sleep_timer, dialog.ui().spin_reference_voltage,
                                              dialog.ui().spin_dcr_calibration, dialog.ui().spin_calibration_rise,
                                              dialog.ui().spin_calibration_offset};
        // A field counts as red when its style sheet holds #CC0000, the mark for an out-of-range
        // entry.
        auto no_field_red = [&] {
            for (QAbstractSpinBox *spin : spins)
                if (spin->styleSheet().contains("#CC0000"))
                    return false;
            return true;
        };
        QVERIFY(no_field_red());
        // Save stays enabled while waiting; with nothing reported, it sends only edits.
        QVERIFY(dialog.ui().btn_save->isEnabled());
        QVERIFY(dialog.ui().lbl_waiting->isVisible());
        QVERIFY(!dialog.ui().slider_brightness->isEnabled());
        for (QAbstractSpinBox *spin : spins) {
            QVERIFY(!spin->isEnabled());
            // The spin boxes show the text "waiting…" instead of a number until a value arrives.
            QCOMPARE(spin->text(), QString("waiting…"));
        }

        // A report of the lowest values (0 is a real setting, not "waiting"), without brightness.
        dialog.update_settings(settings_report(DeviceMessage::parse(
            R"({"sleep_timer":60,"reference_voltage":3150,"dcr_calibration":0,"calibration_rise":900000,"calibration_offset":0})")));
        // Lets the label's visibility and the fields' enabling take effect before they are
        // checked.
        QApplication::processEvents();
        QVERIFY(no_field_red());
        QVERIFY(dialog.ui().btn_save->isEnabled());
        QVERIFY(!dialog.ui().lbl_waiting->isVisible());
        // 60 s is shown as 1 minute.
        QCOMPARE(dialog.ui().spin_sleep_timer->text(), QString("1"));
        QVERIFY(dialog.ui().spin_sleep_timer->isEnabled());
        // The calibration fields are shown only outside normal mode; 0 must appear as 0, not as
        // waiting.
        if (mode != "normal") {
            QCOMPARE(dialog.ui().spin_dcr_calibration->text(), QString("0"));
            QCOMPARE(dialog.ui().spin_calibration_offset->text(), QString("0"));
            QVERIFY(dialog.ui().spin_calibration_offset->isEnabled());
        }
        // Brightness was not reported: it stays out of reach and out of what Save sends.
        QVERIFY(!dialog.ui().slider_brightness->isEnabled());
        // Every reported field matches its shown value and brightness has no baseline, so nothing
        // is sent.
        dialog.ui().btn_save->click();
        QCOMPARE(f.settings_sent().size(), size_t(0));
    }

    // The job server: host, port, database, user and bench name in config.json, the password only
    // in the keyring; a keyring that is not running is said so, on opening and on saving.
    void job_server_is_kept_with_its_password_in_the_keyring_data()
    {
        QTest::addColumn<bool>("keyring_running");
        QTest::newRow("keyring running") << true;
        QTest::newRow("no keyring service") << false;
    }
    // Runs once with the keyring up and once with it down. Either way the password must reach the
    // program and stay out of config.json.
    void job_server_is_kept_with_its_password_in_the_keyring()
    {
        QFETCH(bool, keyring_running);
        Fixture f("normal");
        ScriptedPrompts prompts;
        FakePasswordStore store;
        // Must be set before use_password_store, because the store is read as soon as the dialog
        // has it.
        store.running = keyring_running;
        // In order: host, port, database, user, password, bench. The password's space and quotes
        // test that it goes through unchanged.
        const JobServerSettings wanted{QStringLiteral("db.workshop.example"),
                                       6543,
                                       QStringLiteral("jobs"),
                                       QStringLiteral("bench"),
                                       QStringLiteral("pa55 'word'"),
                                       QStringLiteral("Bench 3")};
        {
            // Scoped so this dialog is gone before the config is read back from disk.
            PreferencesDialog dialog(&f.session, f.config.get(), f.access);
            dialog.use_password_store(&store);
            // No server yet: the bench is this computer's, and the note says jobs stay here.
            QCOMPARE(dialog.ui().edit_bench_name->text(), job_server::default_bench_name());
            QVERIFY(dialog.ui().lbl_server_note->text().contains(QStringLiteral("this computer only")));
            // Types key by key so the host's edit signals fire; the note then switches from
            // local-only to the TLS wording.
            QTest::keyClicks(dialog.ui().edit_server_host, wanted.host);
            QVERIFY(dialog.ui().lbl_server_note->text().contains(QStringLiteral("encrypted (TLS)")));
            dialog.ui().spin_server_port->setValue(wanted.port);
            dialog.ui().edit_server_database->setText(wanted.database);
            dialog.ui().edit_server_user->setText(wanted.user);
            QTest::keyClicks(dialog.ui().edit_server_password, wanted.password);
            dialog.ui().edit_bench_name->setText(wanted.bench);
            // Spies on the signal that carries the saved settings out of the dialog.
            QSignalSpy saved(&dialog, &PreferencesDialog::job_server_saved);
            dialog.ui().btn_save->click();
            QCOMPARE(saved.size(), 1);
            // The program uses the password until it ends, kept or not.
            QVERIFY(saved.at(0).at(0).value<JobServerSettings>() == wanted);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            // A keyring that is not running produces exactly one prompt, holding the store's own
            // error text.
            QCOMPARE(prompts.shown.size(), keyring_running ? 0 : 1);
            if (!keyring_running)
                QVERIFY(prompts.shown.at(0).text.contains(QStringLiteral("No keychain service available")));
        }
        // Reads config.json again from disk, so only what was written counts.
        ConfigManager reread(f.config->path());
        JobServerSettings kept = job_server_config::load(reread);
        QVERIFY(kept.password.isEmpty());
        // The password is restored here only so the remaining fields can be compared in one step.
        kept.password = wanted.password;
        QVERIFY(kept == wanted);
        QFile file(f.config->path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The raw bytes are searched, so no form of the password may reach the file.
        QVERIFY(!file.readAll().contains("pa55"));
        // The key is derived from the settings themselves; a keyring that was down holds nothing
        // under it.
        QCOMPARE(store.kept.value(job_server_config::password_key(wanted)),
                 keyring_running ? wanted.password : QString());

        // The fullest form of the dialog, server rows and all, fits a 1366 x 768 screen with its frame
        // and a taskbar.
        PreferencesDialog service(&f.session, f.config.get(), SettingsAccess::Service);
        // The size hint must stay within 1300 × 680, leaving room on a 1366 × 768 screen.
        QVERIFY2(
            service.sizeHint().height() <= 680 && service.sizeHint().width() <= 1300,
            qPrintable(QStringLiteral("%1 x %2").arg(service.sizeHint().width()).arg(service.sizeHint().height())));

        // Opened again: the password comes back from the keyring, or the note says why not.
        PreferencesDialog again(&f.session, &reread, f.access);
        again.use_password_store(&store);
        QCOMPARE(again.ui().edit_server_host->text(), wanted.host);
        QCOMPARE(again.ui().edit_server_password->text(), keyring_running ? wanted.password : QString());
        // When the keyring is down, the note carries its error instead of the password.
        QCOMPARE(again.ui().lbl_server_note->text().contains(QStringLiteral("No keychain service available")),
                 !keyring_running);
    }

    // Typing an out-of-range reference marks the field red and disables Save until the entry is
    // back in range.
    void entry_out_of_range_is_marked_and_blocks_save()
    {
        Fixture f("expert");
        PreferencesDialog dialog(&f.session, f.config.get(), f.access);
        dialog.show();
        dialog.update_settings(settings_report(DeviceMessage::parse(FULL_REPORT)));
        QVERIFY(dialog.ui().btn_save->isEnabled());
        // Types into the spin box's own line edit, as a user would, so the intermediate text is
        // checked too.
        QLineEdit *edit = dialog.ui().spin_reference_voltage->findChild<QLineEdit *>();
        QVERIFY(edit);
        edit->selectAll();
        // With the text selected, "31" replaces it: 31 is below 3150, so Save is disabled and the
        // field turns red.
        QTest::keyClicks(edit, "31");
        QVERIFY(!dialog.ui().btn_save->isEnabled());
        QVERIFY(dialog.ui().spin_reference_voltage->styleSheet().contains("#CC0000"));
        // Appends to give 3160, which is in range, so the mark and the block are both lifted.
        QTest::keyClicks(edit, "60");
        QVERIFY(dialog.ui().btn_save->isEnabled());
        QVERIFY(dialog.ui().spin_reference_voltage->styleSheet().isEmpty());
        dialog.save_settings();
        // 3160 differs from the reported 3300, so it alone is sent.
        QCOMPARE(QString::fromStdString(f.settings_sent().dump()), QString(R"([{"reference_voltage":3160}])"));
    }
};

// A widget dialog needs a full QApplication, not the GUI-less main.
QTEST_MAIN(TestPreferences)
#include "test_preferences.moc"
