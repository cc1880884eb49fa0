/*
 * Tests the simulated pulse-test worker by connecting to its data_received and
 * connection_status_changed signals and recording each message as compact JSON. replies_to starts
 * the worker, waits out the two start-up messages, sends commands, and gathers the replies that
 * its timers deliver later. The rows cover ignored commands, the list, get, save, rename and
 * delete answers of the pulse library, the full-library limit, and reply ordering, including after
 * stop. full_library calls handle_pulse_command directly, which returns the reply without starting
 * the worker.
 */
#include <QtTest>

#include "core/pulse_model.h"
#include "sim/pulse_test_shim_worker.h"

// The simulator: what it reports at start, how it answers the pulse library commands, and in
// which order the delayed replies arrive.
class TestShimWorker : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QTest calls init before every test function, so each one starts with a fresh shim and empty
    // records.
    void init();
    void start_reports_connection_screen_and_status();
    void ignored_commands_data();
    void ignored_commands();
    void pulse_commands_data();
    void pulse_commands();
    void rename_moves_pulse_to_the_end();
    void full_library_data();
    void full_library();
    void ui_reply_comes_before_pulse_reply();
    void replies_keep_command_order();

private:
    // Sends the commands to a started simulator and returns the replies as compact JSON.
    QStringList replies_to(const QList<DeviceMessage> &commands, int wait_ms = 120);

    // received_ collects every data_received message as a compact JSON dump. connections_ collects
    // each status change as "connected port serial".
    std::unique_ptr<PulseTestShimWorker> shim_;
    QStringList received_;
    QStringList connections_;
};

void TestShimWorker::init()
{
    shim_ = std::make_unique<PulseTestShimWorker>();
    received_.clear();
    connections_.clear();
    connect(shim_.get(), &DeviceWorker::data_received, this,
            [this](const DeviceMessage &m) { received_.append(QString::fromStdString(m.dump())); });
    connect(shim_.get(), &DeviceWorker::connection_status_changed, this,
            [this](bool connected, const QString &port, const QString &serial) {
                // arg(bool) prints true as 1, giving for example "1 COM-SHIM PULSE_SHIM".
                connections_.append(QStringLiteral("%1 %2 %3").arg(connected).arg(port, serial));
            });
}

// If the start-up pair does not arrive within 2 s, or a reply arrives synchronously, a single
// marker string is returned so the QCOMPARE failure shows why. Otherwise the replies that arrived
// within wait_ms are returned in order.
QStringList TestShimWorker::replies_to(const QList<DeviceMessage> &commands, int wait_ms)
{
    shim_->start();
    if (!QTest::qWaitFor([&] { return received_.size() == 2; }, 2000))
        return {QStringLiteral("<start-up messages missing>")};
    received_.clear();
    for (const auto &command : commands)
        shim_->send_command(command);
    // Replies come from timers, never from inside send_command.
    if (!received_.isEmpty())
        return {QStringLiteral("<reply inside send_command>")};
    QTest::qWait(wait_ms);
    return received_;
}

void TestShimWorker::start_reports_connection_screen_and_status()
{
    shim_->start();
    // Right after start nothing has been reported yet; the connection arrives later from the event
    // loop.
    QVERIFY(connections_.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(received_.size(), 2, 2000);
    QCOMPARE(connections_, QStringList{"1 COM-SHIM PULSE_SHIM"});
    QCOMPARE(received_.value(0), QStringLiteral(R"({"ui":{"mode":"auto","safe":true,"screen":"USB Mode"}})"));
    // The start-up status reports one failed test and gives a count for every error kind.
    QCOMPARE(received_.value(1),
             QStringLiteral(R"({"pulse":{"status":{"state":"failed","success":0,"failed":1,"total":1,"error":{)"
                            R"("60V":3,"14V":4,"S60V":5,"S14V":6,"short":7,"OCP":8,"target":9,"bad_config":10,)"
                            R"("HiZ":11,"ADC":12,"DMA":13,"timing":14,"internal":15}}}})"));

    // Stopped before the 50 ms are up: it never reports a connection.
    int quick_signals = 0;
    PulseTestShimWorker quick; // dies before the count its slots write
    // Using quick as the connection context drops these connections when quick is destroyed.
    connect(&quick, &DeviceWorker::connection_status_changed, &quick, [&] { ++quick_signals; });
    connect(&quick, &DeviceWorker::data_received, &quick, [&] { ++quick_signals; });
    // Stopping at once, before the 50 ms delay, and then waiting 120 ms must yield no signal at
    // all.
    quick.start();
    quick.stop();
    QTest::qWait(120);
    QCOMPARE(quick_signals, 0);
}

void TestShimWorker::ignored_commands_data()
{
    QTest::addColumn<QString>("command");
    // Each row is a command the shim receives without answering.
    QTest::newRow("tick") << R"({"tick":true})";
    QTest::newRow("system status") << R"({"system":"status"})";
    QTest::newRow("other ui value") << R"({"ui":"auto"})";
    QTest::newRow("ui object") << R"({"ui":{"screen":"main"}})";
    QTest::newRow("pulse null") << R"({"pulse":null})";
    QTest::newRow("pulse text") << R"({"pulse":"list"})";
    QTest::newRow("pulse stop") << R"({"pulse":{"action":"stop"}})";
    QTest::newRow("pulse without action") << R"({"pulse":{"name":"pulse 1"}})";
    QTest::newRow("not an object") << R"(["pulse"])";
}

void TestShimWorker::ignored_commands()
{
    QFETCH(QString, command);
    QCOMPARE(replies_to({DeviceMessage::parse(command.toStdString())}), QStringList());

    // Before start and after stop nothing is answered, even a command that would be.
    int replies = 0;
    // idle is never started, so even a list request goes unanswered.
    PulseTestShimWorker idle;
    connect(&idle, &DeviceWorker::data_received, &idle, [&] { ++replies; });
    idle.send_command(DeviceMessage::parse(R"({"pulse":{"action":"list"}})"));
    // shim_ was started by replies_to. After stop, the same list request is also ignored.
    shim_->stop();
    shim_->send_command(DeviceMessage::parse(R"({"pulse":{"action":"list"}})"));
    QTest::qWait(80);
    QCOMPARE(replies, 0);
    QCOMPARE(received_, QStringList());
}

void TestShimWorker::pulse_commands_data()
{
    QTest::addColumn<QStringList>("commands"); // `pulse` values, sent in order
    QTest::addColumn<QStringList>("replies");  // `pulse` values (or whole messages for log replies)

    // The library starts with "pulse 1" and "pulse 2", in that order.
    QTest::newRow("list") << QStringList{R"({"action":"list"})"} << QStringList{R"({"pulse":["pulse 1","pulse 2"]})"};
    // A pulse value that is a list is answered with each element turned into text.
    QTest::newRow("list command echoed as texts")
        << QStringList{R"(["a",5,1.5,true])"} << QStringList{R"({"pulse":["a","5","1.5","true"]})"};
    QTest::newRow("get") << QStringList{R"({"action":"get","name":"pulse 2"})"}
                         << QStringList{
                                R"({"pulse":{"name":"pulse 2","steps":[{"mode":0,"length":400,"pwm":32767}]}})"};
    QTest::newRow("get unknown") << QStringList{R"({"action":"get","name":"nope"})"}
                                 << QStringList{
                                        R"({"pulse":{"action":"error","error":"Pulse not found","name":"nope"}})"};
    QTest::newRow("save new, then list and get")
        << QStringList{R"({"action":"save","name":"p3","steps":[{"mode":1}]})", R"({"action":"list"})",
                       R"({"action":"get","name":"p3"})"}
        << QStringList{R"({"pulse":{"action":"saved","name":"p3"}})", R"({"pulse":["pulse 1","pulse 2","p3"]})",
                       R"({"pulse":{"name":"p3","steps":[{"mode":1}]}})"};
    // Saving an existing name keeps its place in the list. Steps that are not a list are stored as
    // an empty list.
    QTest::newRow("save replaces in place, steps not a list become empty")
        << QStringList{R"({"action":"save","name":"pulse 1","steps":"bad"})", R"({"action":"list"})",
                       R"({"action":"get","name":"pulse 1"})"}
        << QStringList{R"({"pulse":{"action":"saved","name":"pulse 1"}})", R"({"pulse":["pulse 1","pulse 2"]})",
                       R"({"pulse":{"name":"pulse 1","steps":[]}})"};
    // A missing name and an empty name both give the same error with name "".
    QTest::newRow("save without name") << QStringList{R"({"action":"save","steps":[]})",
                                                      R"({"action":"save","name":"","steps":[]})",
                                                      R"({"action":"list"})"}
                                       << QStringList{
                                              R"({"pulse":{"action":"error","error":"Missing pulse name","name":""}})",
                                              R"({"pulse":{"action":"error","error":"Missing pulse name","name":""}})",
                                              R"({"pulse":["pulse 1","pulse 2"]})"};
    // Renaming "pulse 2" to "pulse 1" replaces the pulse of that name, leaving one entry. The
    // reply names the old name.
    QTest::newRow("rename onto an existing name takes its place")
        << QStringList{R"({"action":"save","name":"pulse 2","new_name":"pulse 1","steps":[]})", R"({"action":"list"})"}
        << QStringList{R"({"pulse":{"action":"saved","name":"pulse 2"}})", R"({"pulse":["pulse 1"]})"};
    // The second delete of the same name fails because the first one already removed it.
    QTest::newRow("delete") << QStringList{R"({"action":"delete","name":"pulse 1"})", R"({"action":"list"})",
                                           R"({"action":"delete","name":"pulse 1"})"}
                            << QStringList{
                                   R"({"pulse":{"action":"deleted","name":"pulse 1"}})", R"({"pulse":["pulse 2"]})",
                                   R"({"pulse":{"action":"error","error":"Pulse not found","name":"pulse 1"}})"};
    QTest::newRow("run answers only with a log line")
        << QStringList{R"({"action":"run","name":"pulse 1"})"}
        << QStringList{R"({"log":{"level":"info","message":"Pulse run command accepted by shim"}})"};
    // The pulse library window's "Single" and "Run" send `cycle`.
    QTest::newRow("cycle answers like run")
        << QStringList{R"({"action":"cycle","count":1,"ppm":60,"steps":[{"mode":1,"length":300,"current":20.0}],)"
                       R"("buffer":"full"})"}
        << QStringList{R"({"log":{"level":"info","message":"Pulse run command accepted by shim"}})"};
    // A numeric name is turned into text, so 7 becomes "7" in the reply.
    QTest::newRow("name converted to text")
        << QStringList{R"({"action":"get","name":7})"}
        << QStringList{R"({"pulse":{"action":"error","error":"Pulse not found","name":"7"}})"};
}

void TestShimWorker::pulse_commands()
{
    QFETCH(QStringList, commands);
    QFETCH(QStringList, replies);
    QList<DeviceMessage> messages;
    // Each row value is wrapped under a top-level "pulse" key before sending.
    for (const QString &command : commands) {
        DeviceMessage message = DeviceMessage::object();
        message["pulse"] = DeviceMessage::parse(command.toStdString());
        messages.append(message);
    }
    QCOMPARE(replies_to(messages), replies);
}

void TestShimWorker::rename_moves_pulse_to_the_end()
{
    // Unlike a save in place, a rename removes "pulse 1" and appends "injector A" after "pulse 2".
    const auto replies = replies_to({DeviceMessage::parse(R"({"pulse":{"action":"save","name":"pulse 1",)"
                                                          R"("new_name":"injector A","steps":[{"mode":2}]}})"),
                                     DeviceMessage::parse(R"({"pulse":{"action":"list"}})"),
                                     DeviceMessage::parse(R"({"pulse":{"action":"get","name":"injector A"}})")});
    QCOMPARE(replies,
             QStringList({R"({"pulse":{"action":"saved","name":"pulse 1"}})", R"({"pulse":["pulse 2","injector A"]})",
                          R"({"pulse":{"name":"injector A","steps":[{"mode":2}]}})"}));
}

void TestShimWorker::full_library_data()
{
    // A save into a library holding as many pulses as the instrument keeps; "pulse 1" is one of them.
    QTest::addColumn<QString>("save");
    QTest::addColumn<QString>("reply");
    QTest::newRow("a new pulse is refused")
        << R"({"action":"save","name":"one more","steps":[]})"
        << R"({"pulse":{"action":"error","error":"Pulse library full","name":"one more"}})";
    QTest::newRow("a kept pulse is replaced") << R"({"action":"save","name":"pulse 1","steps":[]})"
                                              << R"({"pulse":{"action":"saved","name":"pulse 1"}})";
    QTest::newRow("a kept pulse is renamed") << R"({"action":"save","name":"pulse 1","new_name":"renamed","steps":[]})"
                                             << R"({"pulse":{"action":"saved","name":"pulse 1"}})";
}

void TestShimWorker::full_library()
{
    QFETCH(QString, save);
    QFETCH(QString, reply);
    PulseTestShimWorker shim;
    // handle_pulse_command answers synchronously without start. Starting from the two default
    // pulses, the names run from "filler 2" up to kMaxPulses - 1.
    for (int i = static_cast<int>(shim.library().size()); i < kMaxPulses; ++i) {
        const std::string name = "filler " + std::to_string(i);
        QCOMPARE(QString::fromStdString(shim.handle_pulse_command({{"action", "save"}, {"name", name}}).dump()),
                 QStringLiteral(R"({"pulse":{"action":"saved","name":"%1"}})").arg(QString::fromStdString(name)));
    }
    QCOMPARE(static_cast<int>(shim.library().size()), kMaxPulses);
    QCOMPARE(QString::fromStdString(shim.handle_pulse_command(DeviceMessage::parse(save.toStdString())).dump()), reply);
    // The size stays at kMaxPulses in every row: the new pulse is refused, and replacing or
    // renaming adds no entry.
    QCOMPARE(static_cast<int>(shim.library().size()), kMaxPulses);
}

void TestShimWorker::ui_reply_comes_before_pulse_reply()
{
    // A message with both keys gets two replies, with the ui reply first.
    const auto replies = replies_to({DeviceMessage::parse(R"({"pulse":{"action":"list"},"ui":"usb_mode"})")});
    QCOMPARE(replies, QStringList({R"({"ui":{"screen":"USB Mode","mode":"auto","safe":true}})",
                                   R"({"pulse":["pulse 1","pulse 2"]})"}));
}

void TestShimWorker::replies_keep_command_order()
{
    // Stopping does not cancel replies already scheduled.
    shim_->start();
    QTRY_COMPARE_WITH_TIMEOUT(received_.size(), 2, 2000);
    received_.clear();
    shim_->send_command(DeviceMessage::parse(R"({"pulse":{"action":"get","name":"pulse 1"}})"));
    shim_->send_command(DeviceMessage::parse(R"({"pulse":{"action":"delete","name":"pulse 1"}})"));
    shim_->send_command(DeviceMessage::parse(R"({"pulse":{"action":"get","name":"pulse 1"}})"));
    shim_->stop();
    QTest::qWait(120);
    QCOMPARE(received_.size(), 3);
    // The replies arrive in sending order and reflect the library at each step: the first get
    // finds the pulse, the delete removes it, and the second get no longer finds it.
    QVERIFY(received_[0].contains("\"steps\""));
    QVERIFY(received_[1].contains("deleted"));
    QVERIFY(received_[2].contains("Pulse not found"));
}

// QTEST_MAIN creates the application and runs the slots. The .moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestShimWorker)
#include "test_shim_worker.moc"
