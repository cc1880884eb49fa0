// The session the main window hands the tool windows follows what the link reports.
#include <QSignalSpy>
#include <QTest>

#include "link/instrument_session.h"
#include "main_window_fixture.h"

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
        QCOMPARE(s->is_connected(), w.is_connected());
    }

private Q_SLOTS:
    void initTestCase() { register_device_message_metatype(); }

    void follows_the_link()
    {
        MainWindowFixture f;
        const MainWindow &w = *f.window;
        InstrumentSession *session = w.session();
        QVERIFY(session);
        QCOMPARE(session->worker(), f.worker);
        QSignalSpy connections(session, &InstrumentSession::connection_changed);
        QSignalSpy messages(session, &InstrumentSession::data_received);
        QVERIFY(!session->is_connected());

        f.worker->connect_instrument(QStringLiteral("ttyACM0"), QStringLiteral("VX-1"));
        QVERIFY(session->is_connected());
        QCOMPARE(session->serial_number(), std::optional<QString>("VX-1"));
        verify_in_step(w);

        f.worker->inject_json(R"({"system": {"firmware": "1.4.0", "hardware": "C"}})");
        QCOMPARE(session->firmware_version(), std::optional<QString>("1.4.0"));
        QCOMPARE(session->hardware_revision(), std::optional<QString>("C"));
        verify_in_step(w);
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.at(0).at(0).value<DeviceMessage>()["system"]["hardware"] == "C");

        // Another instrument: its versions are unknown until it reports them.
        f.worker->connect_instrument(QStringLiteral("ttyACM1"), QString());
        QVERIFY(!session->firmware_version() && !session->hardware_revision());
        QCOMPARE(session->port_name(), std::optional<QString>("ttyACM1"));
        verify_in_step(w);

        f.worker->inject_json(R"([1, 2])"); // not an object: the main window takes nothing from it
        QCOMPARE(messages.size(), 1);

        f.worker->disconnect_instrument();
        QVERIFY(!session->is_connected() && !session->port_name() && !session->serial_number());
        verify_in_step(w);
        QCOMPARE(connections.size(), 3);
        QCOMPARE(connections.at(0).at(0).toBool(), true);
        QCOMPARE(connections.at(1).at(0).toBool(), true);
        QCOMPARE(connections.at(2).at(0).toBool(), false);
    }
};

QTEST_MAIN(TestInstrumentSession)
#include "test_instrument_session.moc"
