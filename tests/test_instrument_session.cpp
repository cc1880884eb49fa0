// The session the main window hands the tool windows follows what the link reports.
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <map>
#include <stdexcept>

#include "core/clock.h"
#include "fake_device_worker.h"
#include "link/instrument_session.h"
#include "main_window_fixture.h"
#include "measurement/measurement_panel.h"
#include "settings/log_window.h"

namespace {

// The messages of the script below: a request of each letter's kind and an answer to it.
struct ScriptKind
{
    // Kind the session is told the request has, and the kind an answer to this letter is expected
    // to be reported under.
    RequestKind kind;
    const char *request;
    const char *answer;
};
// Builds the letter table once, on first call, as a function-local static; the scripts in
// request_rules name messages only by these letters.
const std::map<QChar, ScriptKind> &script_kinds()
{
    static const std::map<QChar, ScriptKind> kinds{
        {QLatin1Char('C'),
         {RequestKind::CycleTestParameters, R"({"cycle_test":"status"})",
          R"({"cycle_test":{"boost":12.5,"hold":5,"length":500,"count":50,"ppm":300}})"}},
        {QLatin1Char('A'), {RequestKind::AheParameters, R"({"ahe":"status"})", R"({"ahe":{"current":6}})"}},
        {QLatin1Char('L'), {RequestKind::PulseList, R"({"pulse":{"action":"list"}})", R"({"pulse":["a","b"]})"}},
        {QLatin1Char('G'),
         {RequestKind::PulseGet, R"({"pulse":{"action":"get","name":"a"}})", R"({"pulse":{"name":"a","steps":[]}})"}},
        {QLatin1Char('S'),
         {RequestKind::PulseSave, R"({"pulse":{"action":"save","name":"a","steps":[]}})",
          R"({"pulse":{"action":"saved","name":"a"}})"}},
        // Only an answer: a refusal names no kind.
        {QLatin1Char('R'),
         {RequestKind::PulseGet, "", R"({"pulse":{"action":"error","error":"Pulse not found","name":"x"}})"}},
    };
    // A reference to the static table, so the pointer taken from it for each script step stays
    // valid for the whole test.
    return kinds;
}

// Maps a reported kind back to its script letter for the log; 'R' is skipped because it shares
// PulseGet with 'G', so a PulseGet report always reads as G. Kinds with no letter read as '?'.
QChar letter_of(RequestKind kind)
{
    for (const auto &[letter, k] : script_kinds())
        if (k.kind == kind && letter != QLatin1Char('R'))
            return letter;
    return QLatin1Char('?');
}

} // namespace

// Qt Test class whose private slots QTest runs in declaration order; each data slot supplies the
// rows of the slot of the same name without the suffix.
class TestInstrumentSession : public QObject
{
    Q_OBJECT

    // The session's view agrees with the main window's own fields.
    static void verify_in_step(const MainWindow &w)
    {
        const InstrumentSession *s = w.session();
        QCOMPARE(s->port_name(), w.session()->port_name());
        QCOMPARE(s->serial_number(), w.session()->serial_number());
        QCOMPARE(s->firmware_version(), w.session()->firmware_version());
        QCOMPARE(s->hardware_revision(), w.session()->hardware_revision());
        // The window's own connection flag must agree with the session's after every change the
        // link reports.
        QCOMPARE(s->is_connected(), w.is_connected());
    }

private Q_SLOTS:
    // Runs once before the first test; registers the device-message type so spies can record it
    // and follows_the_link can read it back with value<DeviceMessage>().
    void initTestCase() { register_device_message_metatype(); }
    // Runs after every test; request_rules installs a clock whose function refers to a local
    // variable, so it must not outlive that test.
    void cleanup() { clock_source::reset_for_tests(); }

    // The session keeps the request rules over a link: steps are "ms verb [letter]" (verbs:
    // request, answer, wait (until the time is reported), disconnect), on a test clock; what
    // it reports is logged in order, each request by the order it was asked in.
    void request_rules_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("reported");
        // One request at 0 answered at 50, before the 100 ms timeout, is answered on time.
        QTest::newRow("answered in time") << "0 request C; 50 answer C"
                                          << "#1 C answered";
        // #1 times out at 100; the first answer at 250 goes to the older request #1 and is
        // reported late, the one at 260 to #2.
        QTest::newRow("answered late after a timeout")
            << "0 request C; 150 wait; 200 request C; 250 answer C; 260 answer C"
            << "#1 C timed out; #1 C answered late; #2 C answered";
        // L times out, then after the 400 ms keep window it is dropped as lost, so the answer at
        // 700 matches no request.
        QTest::newRow("never answered") << "0 request L; 150 wait; 600 wait; 700 answer L"
                                        << "#1 L timed out; #1 L lost; unasked L";
        // C is never asked, so both C answers are unasked; the refusal R finds no open PulseGet
        // and is not reported at all, and A stays open because no step waits for its timeout.
        QTest::newRow("answered without being asked") << "0 answer C; 10 request A; 20 answer C; 30 answer R"
                                                      << "unasked C; unasked C";
        // The refusal carries no kind of its own but closes the older open PulseGet, #2, so each
        // request is answered once.
        QTest::newRow("two requests of one kind open at once")
            << "0 request G; 10 request G; 20 request S; 30 answer G; 40 answer R; 50 answer S"
            << "#1 G answered; #2 G answered; #3 S answered";
        // Disconnecting ends both open requests; the C answer arriving later is unasked, and A,
        // asked with no link, ends as not connected.
        QTest::newRow("a disconnection with requests open")
            << "0 request C; 10 request L; 20 disconnect; 30 answer C; 40 request A"
            << "#1 C ended disconnected; #2 L ended disconnected; unasked C; #3 A ended not connected";
    }
    void request_rules()
    {
        QFETCH(QString, script);
        QFETCH(QString, reported);
        constexpr int kTimeoutMs = 100;
        constexpr int kKeepMs = 400;
        double clock_ms = 0;
        // Only the second entry is supplied: a function turning the script's milliseconds into
        // seconds, e.g. 150 ms gives 0.15.
        clock_source::set_for_tests({{}, [&clock_ms] { return clock_ms / 1000.0; }, {}});
        FakeDeviceWorker &worker = *new FakeDeviceWorker; // the session owns it
        InstrumentSession session(&worker);
        // Connected before the script runs, so requests are sent straight away until a disconnect
        // step.
        session.update_connection(true, QStringLiteral("ttyACM0"), QStringLiteral("0001"));
        QStringList log;
        // Request id to its 1-based order of asking, so the log does not depend on the id values;
        // at() throws for an id the script never got back from request().
        std::map<InstrumentSession::RequestId, int> order;
        const auto name = [&order](InstrumentSession::RequestId id, RequestKind kind) {
            return QStringLiteral("#%1 %2").arg(order.at(id)).arg(letter_of(kind));
        };
        connect(&session, &InstrumentSession::answered, &session,
                [&](InstrumentSession::RequestId id, RequestKind kind, const DeviceMessage &, bool late) {
                    log << name(id, kind) + QStringLiteral(" answered") + (late ? QStringLiteral(" late") : QString());
                });
        connect(&session, &InstrumentSession::timed_out, &session,
                [&](InstrumentSession::RequestId id, RequestKind kind) { log << name(id, kind) + " timed out"; });
        connect(&session, &InstrumentSession::request_ended, &session,
                [&](InstrumentSession::RequestId id, RequestKind kind, RequestEndReason reason) {
                    // Any reason besides Lost and Disconnected is logged as "ended not connected".
                    log << name(id, kind) + (reason == RequestEndReason::Lost           ? " lost"
                                             : reason == RequestEndReason::Disconnected ? " ended disconnected"
                                                                                        : " ended not connected");
                });
        connect(&session, &InstrumentSession::unasked_answer, &session, [&](RequestKind kind, const DeviceMessage &) {
            log << QStringLiteral("unasked %1").arg(letter_of(kind));
        });

        int requests = 0;
        // Steps are separated by ';'; an empty step, such as after a trailing ';', is skipped.
        for (const QString &step : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            // simplified() trims and collapses spaces, so " 150  wait" splits into exactly "150"
            // and "wait".
            const QStringList words = step.simplified().split(QLatin1Char(' '));
            // The clock moves to the step's time before the step acts, so the session sees that
            // time for sends and deadlines.
            clock_ms = words.at(0).toDouble();
            const QString verb = words.at(1);
            // The first character of the third word picks the message; at() throws for a letter
            // not in the table. Steps without a letter, wait and disconnect, get nullptr.
            const ScriptKind *kind = words.size() > 2 ? &script_kinds().at(words.at(2).at(0)) : nullptr;
            if (verb == QLatin1String("request")) {
                const qsizetype sent_before = worker.sent.size();
                order[session.request(kind->kind, DeviceMessage::parse(kind->request), kTimeoutMs, kKeepMs)] =
                    ++requests;
                // A request sends exactly one message while connected and none after a disconnect.
                QCOMPARE(worker.sent.size(), sent_before + (session.is_connected() ? 1 : 0));
            } else if (verb == QLatin1String("answer")) {
                session.deliver(DeviceMessage::parse(kind->answer));
            } else if (verb == QLatin1String("wait")) {
                // The session's own timer reports what is due at this time.
                const qsizetype before = log.size();
                // Spins the event loop until at least one new report arrives, failing after
                // QTRY_VERIFY's default wait; the clock stays at this step's time meanwhile.
                QTRY_VERIFY(log.size() > before);
            } else if (verb == QLatin1String("disconnect")) {
                // An empty port and serial number go with the disconnected state.
                session.update_connection(false, QString(), QString());
            }
        }
        QCoreApplication::processEvents(); // a request without a link ends from the event loop
        QCOMPARE(log.join(QStringLiteral("; ")), reported);
    }

    void follows_the_link()
    {
        MainWindowFixture f;
        const MainWindow &w = *f.window;
        InstrumentSession *session = w.session();
        QVERIFY(session);
        // The session drives the fixture's own worker, so the fixture's calls reach it.
        QCOMPARE(session->worker(), f.worker);
        QSignalSpy connections(session, &InstrumentSession::connection_changed);
        QSignalSpy messages(session, &InstrumentSession::data_received);
        QVERIFY(!session->is_connected());

        // Connecting sets the port and serial number the session reports.
        f.worker->connect_instrument(QStringLiteral("ttyACM0"), QStringLiteral("VX-1"));
        QVERIFY(session->is_connected());
        QCOMPARE(session->serial_number(), std::optional<QString>("VX-1"));
        verify_in_step(w);

        f.worker->inject_json(R"({"system": {"firmware": "1.4.0", "hardware": "C"}})");
        QCOMPARE(session->firmware_version(), std::optional<QString>("1.4.0"));
        QCOMPARE(session->hardware_revision(), std::optional<QString>("C"));
        verify_in_step(w);
        // Each object the link delivers is forwarded once as data_received.
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.at(0).at(0).value<DeviceMessage>()["system"]["hardware"] == "C");

        // Another instrument: its versions are unknown until it reports them.
        f.worker->connect_instrument(QStringLiteral("ttyACM1"), QString());
        // A new connection clears the versions the previous instrument reported.
        QVERIFY(!session->firmware_version() && !session->hardware_revision());
        QCOMPARE(session->port_name(), std::optional<QString>("ttyACM1"));
        verify_in_step(w);

        f.worker->inject_json(R"([1, 2])"); // not an object: the main window takes nothing from it
        // Still one: the array was not forwarded as data_received.
        QCOMPARE(messages.size(), 1);

        f.worker->disconnect_instrument();
        QVERIFY(!session->is_connected() && !session->port_name() && !session->serial_number());
        verify_in_step(w);
        // Three changes: the first connection, the switch to the other port, which also reports
        // true, and the disconnection.
        QCOMPARE(connections.size(), 3);
        QCOMPARE(connections.at(0).at(0).toBool(), true);
        QCOMPARE(connections.at(1).at(0).toBool(), true);
        QCOMPARE(connections.at(2).at(0).toBool(), false);
    }

    // One message with every family reaches each area that shows one, through the session alone.
    void every_area_takes_its_family_from_the_session()
    {
        MainWindowFixture f;
        MainWindow &w = *f.window;
        f.worker->connect_instrument(QStringLiteral("ttyACM0"), QStringLiteral("VX-1"));
        // The log window must exist before the message arrives for it to receive the log entry.
        w.show_log_window();
        LogWindow *log = w.log_window();
        QVERIFY(log);
        // Kept to show that the pulse status family changed the label, whatever text it shows.
        const QString pulse_before = w.ui().lbl_pulse_status->text();
        QSignalSpy messages(w.session(), &InstrumentSession::data_received);

        // One message carrying seven families at once; each check below reads a different area
        // that takes its family from the session.
        f.worker->inject_json(R"({"ui":{"mode":"auto","screen":"Main","safe":true,"up":true},
            "capture":{"type":"adc_current","data":"0a00ff7f","frequency":1000},
            "system":{"firmware":"1.4.0","hardware":"C"},
            "log":{"level":"warning","message":"hot"},
            "settings":{"logging_level":"debug"},
            "pulse":{"status":{"state":"failed","success":3,"failed":1}},
            "injector":{"resistance":480}})");

        QCOMPARE(w.session()->screen().active_screen, QStringLiteral("Main"));
        QCOMPARE(w.session()->screen().mode, QStringLiteral("auto"));
        QVERIFY(w.session()->screen().safe_to_switch);
        QVERIFY(!w.ui().btn_up->styleSheet().isEmpty());
        QVERIFY(w.session()->captures()->raw_data()["frequency"] == 1000);
        QVERIFY(w.ui().lbl_fw->text().contains(QStringLiteral("1.4.0")));
        QVERIFY(w.ui().lbl_hw->text().contains(QLatin1Char('C')));
        QCOMPARE(log->messages().size(), 1);
        QVERIFY(log->messages().constFirst().contains(QStringLiteral("hot")));
        QVERIFY(log->ui().lbl_current_level->text().contains(QStringLiteral("debug"), Qt::CaseInsensitive));
        QVERIFY(w.ui().lbl_pulse_status->text() != pulse_before);
        QVERIFY(w.ui().measurement_panel->shown().resistance == 480);
        // All families arrived in a single data_received.
        QCOMPARE(messages.size(), 1);
    }

    // A subscriber that fails on one family is logged and keeps neither the session's state nor
    // the other families nor the whole message from the rest.
    void a_failing_subscriber_keeps_the_others()
    {
        // A session without a main window; only its own signals and state are checked.
        FakeDeviceWorker &worker = *new FakeDeviceWorker; // the session owns it
        InstrumentSession session(&worker);
        // Every screen_frame subscriber throws, so the "ui" family fails in delivery.
        connect(&session, &InstrumentSession::screen_frame, &session,
                [](const protocol::ScreenUpdate &) { throw std::runtime_error("no room"); });
        QSignalSpy systems(&session, &InstrumentSession::system_status);
        QSignalSpy messages(&session, &InstrumentSession::data_received);
        // QTest fails the test if this warning, naming the family and the thrown text, is not
        // emitted.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(R"(for "ui": no room)")));
        worker.inject_json(R"({"ui":{"screen":"Main"},"system":{"firmware":"2.0"}})");
        // The session's own screen state is kept even though its subscriber threw.
        QCOMPARE(session.screen().active_screen, QStringLiteral("Main"));
        QCOMPARE(systems.size(), 1);
        QCOMPARE(session.firmware_version(), std::optional<QString>("2.0"));
        QCOMPARE(messages.size(), 1);
    }
};

// QTEST_MAIN creates the application object the widget tests need and runs every private slot.
QTEST_MAIN(TestInstrumentSession)
#include "test_instrument_session.moc"
