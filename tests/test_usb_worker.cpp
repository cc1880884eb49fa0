/*
 * End-to-end tests of UsbWorker over a pseudo-terminal from the link harness: VirtualInstrument
 * plays the instrument, a port backend offers its path, and LinkRecorder captures the worker's
 * signals, exposing counters and event lists that the tests read. A typical test calls
 * make_worker, starts the worker, waits for the connection, then sends bytes from the instrument
 * side or commands from the test, and compares what arrived at each end. FolderVolumes supplies a
 * changeable list of mounted volumes for the boot drive search and counts its calls, which the
 * tests take as a sign that a discovery pass ran. init builds fresh shared state before each test,
 * and cleanup stops and destroys the worker afterwards.
 */
#include <QtTest>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "core/wire_codec.h"
#include "link/usb_worker.h"
#include "link_harness.h"

// The serial worker end to end: a pseudo-terminal announced with the instrument's ids is opened
// by the real QSerialPort code, and the test plays the instrument on the master side.

namespace {

// Serves the volume list shared with the fixture, so a test can change it while the worker runs.
// The worker thread reads it while the test thread writes it, hence the mutex.
class FolderVolumes : public VolumeLister
{
public:
    // Shared pointers let the fixture keep the list and the counter after the worker takes
    // ownership of the lister; a null counter means calls are not counted.
    explicit FolderVolumes(std::shared_ptr<QList<VolumeInfo>> volumes, std::shared_ptr<std::atomic<int>> calls = {})
        : volumes_(std::move(volumes)), calls_(std::move(calls))
    {
    }
    QList<VolumeInfo> mounted_volumes() const override
    {
        // The counter is atomic, so it is bumped outside the lock and the test thread can poll it
        // at any time.
        if (calls_)
            ++*calls_;
        std::lock_guard lock(mutex_);
        // Returns a copy taken under the lock, so the caller never sees a half-replaced list.
        return *volumes_;
    }
    void set(QList<VolumeInfo> volumes)
    {
        // Replaces the whole list at once; callers cannot add or remove single volumes.
        std::lock_guard lock(mutex_);
        *volumes_ = std::move(volumes);
    }

private:
    std::shared_ptr<QList<VolumeInfo>> volumes_;
    std::shared_ptr<std::atomic<int>> calls_;
    mutable std::mutex mutex_;
};

} // namespace

// The real port, with the worker thread losing the processor once, right after a wait that saw
// nothing: while it is away the rest of a line arrives (`meanwhile`), as on a busy machine.
class AwayAfterWaitConnection : public SerialConnection
{
public:
    // Forwards every call to the real connection except wait_for_incoming, which can be armed to
    // simulate the worker thread being held up after a wait.
    AwayAfterWaitConnection(std::unique_ptr<SerialConnection> port, std::function<void()> meanwhile,
                            std::shared_ptr<std::atomic<bool>> armed)
        : port_(std::move(port)), meanwhile_(std::move(meanwhile)), armed_(std::move(armed))
    {
    }
    std::optional<qint64> bytes_waiting() override { return port_->bytes_waiting(); }
    std::optional<QByteArray> read_waiting(qint64 max_bytes) override { return port_->read_waiting(max_bytes); }
    void wait_for_incoming(int msecs) override
    {
        port_->wait_for_incoming(msecs);
        // exchange(false) makes the hold-up happen only once per arming. The sleep lasts twice
        // kStaleAfterMs, so the fragment would count as stale if only elapsed time were judged,
        // even though the rest of its line is already waiting in the port.
        if (armed_->exchange(false)) {
            meanwhile_();
            std::this_thread::sleep_for(std::chrono::milliseconds(2 * wire::IncomingLineBuffer::kStaleAfterMs));
        }
    }
    bool write(QByteArrayView bytes, int timeout_ms) override { return port_->write(bytes, timeout_ms); }
    bool discard_buffers() override { return port_->discard_buffers(); }
    bool set_dtr(bool active) override { return port_->set_dtr(active); }
    bool set_rts(bool active) override { return port_->set_rts(active); }
    void close() override { port_->close(); }

private:
    std::unique_ptr<SerialConnection> port_;
    std::function<void()> meanwhile_;
    std::shared_ptr<std::atomic<bool>> armed_;
};

// Opens ports like FixedPortListBackend and wraps each opened connection, so the worker sees the
// real port plus the injected hold-up.
class AwayAfterWaitBackend : public FixedPortListBackend
{
public:
    AwayAfterWaitBackend(QList<SerialPortInfo> ports, std::function<void()> meanwhile,
                         std::shared_ptr<std::atomic<bool>> armed)
        : FixedPortListBackend(std::move(ports)), meanwhile_(std::move(meanwhile)), armed_(std::move(armed))
    {
    }
    std::unique_ptr<SerialConnection> open(const SerialPortInfo &port, QString *error) override
    {
        std::unique_ptr<SerialConnection> real = FixedPortListBackend::open(port, error);
        // A failed open is passed on unwrapped, keeping the error text the base class wrote.
        if (!real)
            return nullptr;
        return std::make_unique<AwayAfterWaitConnection>(std::move(real), meanwhile_, armed_);
    }

private:
    std::function<void()> meanwhile_;
    std::shared_ptr<std::atomic<bool>> armed_;
};

class TestUsbWorker : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void identification_data();
    void identification();
    void incoming_lines_kept_and_dropped();
    void stalled_line_does_not_take_the_next_message_data();
    void stalled_line_does_not_take_the_next_message();
    void line_whole_when_the_thread_was_away();
    void log_entries_written_to_log_file();
    void writes_framed_in_order_and_paced();
    void burst_of_lines_delivered_in_order();
    void cable_pulled_gives_one_disconnect_and_empty_queue();
    void nothing_sent_while_disconnected();
    void stop_writes_what_was_handed_over_data();
    void stop_writes_what_was_handed_over();
    void boot_drive_presence();
    void boot_drive_search_data();
    void boot_drive_search();

private:
    // Replaces worker_ with a fresh worker that uses a fixed port list, the shared volume list and
    // a log file in the test folder; the returned pointer stays owned by the fixture.
    UsbWorker *make_worker(QList<SerialPortInfo> ports);
    bool wait_connected(LinkRecorder &recorder);

    // Recreated by init for every test, so each test has its own log file.
    std::unique_ptr<QTemporaryDir> dir_;
    std::shared_ptr<QList<VolumeInfo>> volumes_;
    std::shared_ptr<std::atomic<int>> volume_calls_;
    // Non-owning pointer to the lister held by the worker; it is valid only while worker_ lives
    // and is refreshed by each make_worker call.
    FolderVolumes *lister_ = nullptr;
    std::unique_ptr<UsbWorker> worker_;
};

void TestUsbWorker::init()
{
    // Fresh per test, so volume lists and call counts never carry over from an earlier test.
    dir_ = std::make_unique<QTemporaryDir>();
    volumes_ = std::make_shared<QList<VolumeInfo>>();
    volume_calls_ = std::make_shared<std::atomic<int>>(0);
}

void TestUsbWorker::cleanup()
{
    // The worker is stopped explicitly before it is destroyed, including when a test failed
    // halfway.
    if (worker_)
        worker_->stop();
    worker_.reset();
}

UsbWorker *TestUsbWorker::make_worker(QList<SerialPortInfo> ports)
{
    worker_ = std::make_unique<UsbWorker>();
    worker_->set_port_backend(std::make_unique<FixedPortListBackend>(std::move(ports)));
    auto lister = std::make_unique<FolderVolumes>(volumes_, volume_calls_);
    lister_ = lister.get();
    worker_->set_volume_lister(std::move(lister));
    worker_->set_log_file_path(dir_->filePath("log.txt"));
    return worker_.get();
}

bool TestUsbWorker::wait_connected(LinkRecorder &recorder)
{
    // qWaitFor keeps processing events while it waits, so the worker's queued signals reach the
    // recorder; it gives up after 5 s.
    return QTest::qWaitFor([&] { return recorder.connects > 0; }, 5000);
}

void TestUsbWorker::identification_data()
{
    // A port is taken either by its vendor and product ids, with any serial, or by the serial mark
    // together with a product string. The reported serial has every upper-case mark removed, for
    // example "XVELORA_II_7VELORA_II_" gives "X7". A lower-case mark still matches but is reported
    // unchanged.
    QTest::addColumn<int>("vid");
    QTest::addColumn<int>("pid");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("product");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("reported_serial");

    QTest::newRow("ids, any serial") << 0x2E8A << 0x000A << "E66038B7"
                                     << "" << true << "E66038B7";
    QTest::newRow("ids, mark removed") << 0x2E8A << 0x000A << "VELORA_II_0042"
                                       << "" << true << "0042";
    QTest::newRow("ids, no serial") << 0x2E8A << 0x000A << ""
                                    << "" << true << "";
    QTest::newRow("name match") << 0x1234 << 0x0001 << "XVELORA_II_7VELORA_II_"
                                << "Velora" << true << "X7";
    QTest::newRow("lower-case mark matches, kept") << 0x1234 << 0x0001 << "velora_ii_0042"
                                                   << "Velora" << true << "velora_ii_0042";
    QTest::newRow("name without product string") << 0x1234 << 0x0001 << "VELORA_II_0042"
                                                 << "" << false << "";
    QTest::newRow("product string, no serial") << 0x1234 << 0x0001 << ""
                                               << "Velora" << false << "";
    QTest::newRow("vendor only") << 0x2E8A << 0x0003 << ""
                                 << "Pico" << false << "";
    QTest::newRow("other device") << 0x0403 << 0x6001 << "FT1234"
                                  << "FT232R" << false << "";
}

void TestUsbWorker::identification()
{
    QFETCH(int, vid);
    QFETCH(int, pid);
    QFETCH(QString, serial);
    QFETCH(QString, product);
    QFETCH(bool, taken);
    QFETCH(QString, reported_serial);

    VirtualInstrument instrument;
    SerialPortInfo port;
    port.name = instrument.port_path();
    port.vendor_id = quint16(vid);
    port.product_id = quint16(pid);
    port.serial_number = serial;
    port.product = product;
    // The static check is compared first; the full run then confirms that the worker acts on the
    // same decision.
    QCOMPARE(UsbWorker::is_instrument_port(port), taken);

    UsbWorker *worker = make_worker({port});
    LinkRecorder recorder(worker);
    worker->start();
    // A discovery that finds nothing goes on to look for the boot drive.
    QVERIFY(QTest::qWaitFor([&] { return recorder.connects > 0 || *volume_calls_ > 0; }, 5000));
    worker->stop();
    // Delivers signals still queued from the worker thread before the recorder is inspected.
    QCoreApplication::processEvents();
    if (taken) {
        // The event form is "connection 1 <port> <serial>", and exactly one such event is allowed.
        QCOMPARE(recorder.events, QStringList{QStringLiteral("connection 1 %1 %2").arg(port.name, reported_serial)});
        QVERIFY(worker->is_port_open());
    } else {
        QCOMPARE(recorder.connects, 0);
        QVERIFY(!worker->is_port_open());
    }
}

void TestUsbWorker::incoming_lines_kept_and_dropped()
{
    VirtualInstrument instrument;
    UsbWorker *worker = make_worker({instrument_port(instrument.port_path())});
    LinkRecorder recorder(worker);
    worker->start();
    QVERIFY(wait_connected(recorder));

    // Mixed input: a CRLF line, blank and whitespace lines, a line that is not valid UTF-8, a
    // cut-off object, a bare array, a line with non-ASCII text and unsorted keys, and a final line
    // split across two sends. The line feed after the cut-off object ends it, so it cannot swallow
    // the array line.
    instrument.send("{\"a\":1}\r\n"
                    "\n   \r\n"
                    "{\"t\":\"\xff\xfe\"}\n"
                    "{\"b\":2}\n"
                    "{\"broken\":\n"
                    "[1,2,3]\n"
                    "{\"c\":\"\xc3\xa4\",\"z\":0,\"y\":1}\n"
                    "{\"d\":");
    QTest::qWait(50); // the rest of a line arrives later
    instrument.send("4}\n");
    QVERIFY(QTest::qWaitFor([&] { return recorder.messages.size() >= 4; }, 5000));
    // A further wait catches any extra message that arrives after the fourth.
    QTest::qWait(50);
    // Only the four valid objects survive, with the CR removed, the UTF-8 text intact and the keys
    // in the order sent.
    QCOMPARE(recorder.messages,
             QStringList({R"({"a":1})", R"({"b":2})", "{\"c\":\"\xc3\xa4\",\"z\":0,\"y\":1}", R"({"d":4})"}));
    QCOMPARE(recorder.disconnects, 0);
}

void TestUsbWorker::stalled_line_does_not_take_the_next_message_data()
{
    QTest::addColumn<QByteArray>("before_stall");
    QTest::addColumn<QStringList>("messages");
    // Half an object is discarded after the pause and does not prefix the next line; a whole
    // object that lacked only its line feed is still delivered before it.
    QTest::newRow("half a message") << QByteArray("{\"ui\":{\"scr") << QStringList{R"({"seq":1})"};
    QTest::newRow("a whole message without its line feed")
        << QByteArray("{\"seq\":0}") << QStringList{R"({"seq":0})", R"({"seq":1})"};
}

void TestUsbWorker::stalled_line_does_not_take_the_next_message()
{
    QFETCH(QByteArray, before_stall);
    VirtualInstrument instrument;
    UsbWorker *worker = make_worker({instrument_port(instrument.port_path())});
    LinkRecorder recorder(worker);
    worker->start();
    QVERIFY(wait_connected(recorder));

    instrument.send(before_stall); // the instrument stalls here, as after a reset
    // The pause is long enough for the worker to treat the unfinished fragment as stale.
    QTest::qWait(600);
    instrument.send("{\"seq\":1}\n");
    QVERIFY(QTest::qWaitFor([&] { return recorder.messages.contains(R"({"seq":1})"); }, 5000));
    // QTEST compares against the "messages" column of the current data row.
    QTEST(recorder.messages, "messages");
    QCOMPARE(recorder.disconnects, 0);
}

// A fragment is stale only once the port has been seen silent for long enough: bytes that waited
// unread while the worker thread was away still complete it.
void TestUsbWorker::line_whole_when_the_thread_was_away()
{
    VirtualInstrument instrument;
    const auto armed = std::make_shared<std::atomic<bool>>(false);
    // Built by hand instead of through make_worker so the port backend can inject the hold-up;
    // lister_ is not refreshed because this test never changes the volumes.
    worker_ = std::make_unique<UsbWorker>();
    worker_->set_port_backend(std::make_unique<AwayAfterWaitBackend>(
        QList<SerialPortInfo>{instrument_port(instrument.port_path())}, [&instrument] { instrument.send("ll\"}\n"); },
        armed));
    worker_->set_volume_lister(std::make_unique<FolderVolumes>(volumes_, volume_calls_));
    worker_->set_log_file_path(dir_->filePath("log.txt"));
    LinkRecorder recorder(worker_.get());
    worker_->start();
    QVERIFY(wait_connected(recorder));

    instrument.send("{\"seq\":1,\"text\":\"fu");
    QTest::qWait(100); // the fragment is in the worker's hands, and the port is quiet
    *armed = true;
    QVERIFY(QTest::qWaitFor([&] { return !recorder.messages.isEmpty(); }, 5000));
    // The fragment "fu" and the late "ll\"}" join into one message, so bytes waiting unread during
    // the hold-up must not make the fragment stale.
    QCOMPARE(recorder.messages, QStringList{R"({"seq":1,"text":"full"})"});
}

void TestUsbWorker::log_entries_written_to_log_file()
{
    VirtualInstrument instrument;
    UsbWorker *worker = make_worker({instrument_port(instrument.port_path())});
    LinkRecorder recorder(worker);
    worker->start();
    QVERIFY(wait_connected(recorder));

    // Four messages but three log lines: the entry without a level is not written, an entry
    // sharing its message with a "ui" member is still logged, and one level holds an embedded line
    // feed.
    instrument.send("{\"log\":{\"level\":\"info\",\"message\":\"Pump primed\"}}\n"
                    "{\"log\":{\"message\":\"no level\"}}\n"
                    "{\"log\":{\"level\":\"warning\",\"message\":\"Coil hot\"},\"ui\":{}}\n"
                    "{\"log\":{\"level\":\"info\\n2026-01-01 00:00:00.000000 ERROR\",\"message\":\"forged\"}}\n");
    QVERIFY(QTest::qWaitFor([&] { return recorder.messages.size() == 4; }, 5000));
    // Stopped before the file is read, so the worker has finished writing to it.
    worker->stop();

    QFile log(dir_->filePath("log.txt"));
    QVERIFY(log.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromLocal8Bit(log.readAll()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3); // one line per entry, whatever the instrument puts in it
    // Each line is a timestamp with microseconds, the upper-cased level, a colon and the message
    // text.
    static const QRegularExpression form(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{6} (\w+): (.*)$)");
    const auto first = form.match(lines[0]);
    const auto second = form.match(lines[1]);
    QVERIFY2(first.hasMatch() && second.hasMatch(), qPrintable(lines.join('|')));
    QCOMPARE(first.captured(1) + ": " + first.captured(2), QStringLiteral("INFO: Pump primed"));
    QCOMPARE(second.captured(1) + ": " + second.captured(2), QStringLiteral("WARNING: Coil hot"));
    // The embedded line feed comes out as a space, so the forged text stays on its entry's line
    // and cannot pose as a separate entry.
    QVERIFY2(lines[2].endsWith(" INFO 2026-01-01 00:00:00.000000 ERROR: forged"), qPrintable(lines[2]));
}

void TestUsbWorker::writes_framed_in_order_and_paced()
{
    VirtualInstrument instrument;
    UsbWorker *worker = make_worker({instrument_port(instrument.port_path())});
    LinkRecorder recorder(worker);
    worker->start();
    QVERIFY(wait_connected(recorder));

    worker->send_command(DeviceMessage::parse(R"({"tick":true})"));
    worker->send_command(DeviceMessage::parse(R"({"ui":"auto"})"));
    worker->send_command(DeviceMessage::parse(R"({"system":"status"})"));
    // This second tick is not in the expected list either: a tick still waiting is dropped once
    // another command is queued behind it.
    worker->send_command(DeviceMessage::parse(R"({"tick":true})"));
    worker->send_command(DeviceMessage::parse(R"({"settings":{"name":"Jüri"}})"));
    QVERIFY(QTest::qWaitFor([&] { return instrument.lines().size() >= 3; }, 5000));
    QTest::qWait(150);

    const auto lines = instrument.lines();
    QStringList texts;
    for (const auto &line : lines)
        texts.append(QString::fromLatin1(line.text));
    // The first tick was either written at once or replaced by the command after it.
    if (texts.value(0) == R"({"tick":true})")
        texts.removeFirst();
    QCOMPARE(texts,
             QStringList({R"({"ui":"auto"})", R"({"system":"status"})", R"({"settings":{"name":"J\u00fcri"}})"}));
    // The raw stream both starts and ends with a line feed, so each written line is framed on both
    // sides.
    QVERIFY(instrument.raw().startsWith('\n') && instrument.raw().endsWith('\n'));
    // The protocol's minimum gap between writes, seen from the instrument: the longest gap its
    // observations allow must reach 50 ms (a busy machine only widens what they allow; two lines
    // written back to back arrive within a few milliseconds and fail this).
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const auto longest_possible =
            std::chrono::duration_cast<std::chrono::microseconds>(lines[i].arrived - lines[i - 1].earliest);
        QVERIFY2(longest_possible.count() >= 50000,
                 qPrintable(QStringLiteral("gap at most %1 us").arg(longest_possible.count())));
    }
}

void TestUsbWorker::burst_of_lines_delivered_in_order()
{
    VirtualInstrument instrument;
    UsbWorker *worker = make_worker({instrument_port(instrument.port_path())});
    LinkRecorder recorder(worker);
    worker->start();
    QVERIFY(wait_connected(recorder));

    QByteArray burst;
    for (int i = 0; i < 1000; ++i)
        burst += "{\"ui\":{\"frame\":\"" + QByteArray(100, 'A') + "\",\"n\":" + QByteArray::number(i) + "}}\n";
    QVERIFY(instrument.send(burst));
    QVERIFY(QTest::qWaitFor([&] { return recorder.messages.size() >= 1000; }, 10000));
    QCOMPARE(recorder.messages.size(), 1000);
    for (int i = 0; i < 1000; ++i) {
        const auto message = DeviceMessage::parse(recorder.messages[i].toStdString());
        // Every message is parsed again and its "n" must equal its position, proving that none was
        // lost, duplicated or reordered.
        QCOMPARE(message["ui"]["n"].get<int>(), i);
    }
}

void TestUsbWorker::cable_pulled_gives_one_disconnect_and_empty_queue()
{
    VirtualInstrument instrument;
    UsbWorker *worker = make_worker({instrument_port(instrument.port_path())});
    LinkRecorder recorder(worker);
    worker->start();
    QVERIFY(wait_connected(recorder));

    // Commands are queued after the cable is pulled; they must neither reach anyone nor raise
    // extra signals.
    instrument.pull_cable();
    for (int i = 0; i < 5; ++i)
        worker->send_command(DeviceMessage::parse(R"({"ui":"auto"})"));
    QVERIFY(QTest::qWaitFor([&] { return recorder.disconnects > 0; }, 5000));
    QTest::qWait(1500); // a further discovery pass fails on the vanished port without a second signal
    // Exactly two events: the connect, then one disconnect with an empty port and serial.
    QCOMPARE(recorder.events, QStringList({QStringLiteral("connection 1 %1 0042").arg(instrument.port_path()),
                                           QStringLiteral("connection 0  ")}));
    QVERIFY(!worker->is_port_open());
}

void TestUsbWorker::nothing_sent_while_disconnected()
{
    auto first = std::make_unique<VirtualInstrument>();
    // Starts with an empty fixed list, then swaps in a SwitchingBackend whose port list the test
    // can change while the worker runs.
    UsbWorker *worker = make_worker({});
    auto backend = std::make_unique<SwitchingBackend>();
    SwitchingBackend *ports = backend.get();
    ports->set({instrument_port(first->port_path())});
    worker->set_port_backend(std::move(backend));
    LinkRecorder recorder(worker);
    // A command handed over before start is not kept for the first connection.
    worker->send_command(DeviceMessage::parse(R"({"before_start":1})"));
    worker->start();
    QVERIFY(wait_connected(recorder));

    // Commands waiting for their turn when the cable is pulled are thrown away with the link.
    for (int i = 0; i < 10; ++i)
        worker->send_command(DeviceMessage::parse(QStringLiteral(R"({"queued":%1})").arg(i).toStdString()));
    first->pull_cable();
    QVERIFY(QTest::qWaitFor([&] { return recorder.disconnects == 1; }, 5000));
    worker->send_command(DeviceMessage::parse(R"({"while_unplugged":1})"));

    VirtualInstrument second;
    ports->set({instrument_port(second.port_path())});
    // The worker rediscovers on its own and connects a second time once the new port is listed.
    QVERIFY(QTest::qWaitFor([&] { return recorder.connects == 2; }, 5000));
    worker->send_command(DeviceMessage::parse(R"({"after_reconnect":1})"));
    QVERIFY(QTest::qWaitFor([&] { return !second.lines().isEmpty(); }, 5000));
    QTest::qWait(200);
    const auto lines = second.lines();
    // The second instrument receives only the command sent after reconnecting; nothing queued
    // during or before the first link carries over.
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.first().text, QByteArray(R"({"after_reconnect":1})"));
    // The first instrument never received the command sent before start or the one sent while
    // unplugged.
    for (const auto &line : first->lines())
        QVERIFY(!line.text.contains("before_start") && !line.text.contains("while_unplugged"));
}

void TestUsbWorker::stop_writes_what_was_handed_over_data()
{
    QTest::addColumn<int>("count");    // commands handed over right before stopping
    QTest::addColumn<int>("padding");  // bytes of filler in each
    QTest::addColumn<bool>("reading"); // whether the instrument reads meanwhile
    QTest::addColumn<bool>("all");     // whether all of them must arrive
    QTest::newRow("a few commands") << 3 << 0 << true << true;
    // Paced at 50 ms, a hundred would hold closing up for five seconds: only a part is written.
    QTest::newRow("a long queue") << 100 << 0 << true << false;
    // A full terminal takes nothing: stopping gives up instead of waiting on every command.
    QTest::newRow("instrument not reading") << 20 << 256 * 1024 << false << false;
}

void TestUsbWorker::stop_writes_what_was_handed_over()
{
    QFETCH(int, count);
    QFETCH(int, padding);
    QFETCH(bool, reading);
    QFETCH(bool, all);
    VirtualInstrument instrument;
    UsbWorker *worker = make_worker({instrument_port(instrument.port_path())});
    LinkRecorder recorder(worker);
    worker->start();
    QVERIFY(wait_connected(recorder));

    // When reading is off the terminal fills, and with 256 KB per command the twenty commands come
    // to about 5 MB.
    instrument.set_reading(reading);
    for (int i = 0; i < count; ++i) {
        // Builds {"n":i} directly; the padding member comes after "n", which the expected texts
        // mirror.
        DeviceMessage message{{"n", i}};
        if (padding > 0)
            message["pad"] = std::string(padding, 'p');
        worker->send_command(message);
    }
    // A command sent after stop must not appear, and the expected list leaves it out.
    worker->stop();
    worker->send_command(DeviceMessage::parse(R"({"after_stop":1})"));
    // Reading is switched back on so that whatever the link wrote can be drained and recorded.
    instrument.set_reading(true);
    QTest::qWait(300); // what the link wrote is in the terminal; let the instrument drain it

    const auto lines = instrument.lines();
    QStringList texts;
    for (const auto &line : lines)
        texts.append(QString::fromLatin1(line.text));
    QStringList expected;
    for (int i = 0; i < count; ++i)
        expected.append(padding > 0 ? QStringLiteral(R"({"n":%1,"pad":"%2"})").arg(i).arg(QString(padding, 'p'))
                                    : QStringLiteral(R"({"n":%1})").arg(i));
    // While the instrument is reading, stopping must still write at least some of what was handed
    // over.
    if (reading)
        QVERIFY(!texts.isEmpty());
    if (all) {
        QCOMPARE(texts, expected);
    } else {
        QVERIFY2(texts.size() < count, qPrintable(QString::number(texts.size())));
        // Whatever arrived came whole and in order (a line cut off by a given-up write aside).
        for (qsizetype i = 0; i + 1 < texts.size(); ++i)
            QCOMPARE(texts[i], expected[i]);
    }
}

void TestUsbWorker::boot_drive_presence()
{
    QTemporaryDir drive;
    // The drive is listed from the start, while the only port points at a path that does not
    // exist, so every discovery fails to open it and then searches the volumes.
    volumes_->append({drive.path(), QStringLiteral("RPI-RP2")});
    auto instrument = std::make_unique<VirtualInstrument>();
    SerialPortInfo unplugged = instrument_port(dir_->filePath("no-such-port"));
    UsbWorker *worker = make_worker({});
    auto backend = std::make_unique<SwitchingBackend>();
    SwitchingBackend *ports = backend.get();
    ports->set({unplugged});
    worker->set_port_backend(std::move(backend));
    LinkRecorder recorder(worker);
    worker->start();
    // Three discovery passes still give a single "drive 1" event, because the signal fires only
    // when the flag changes.
    QVERIFY(QTest::qWaitFor([&] { return *volume_calls_ >= 3; }, 5000)); // three discoveries
    QCoreApplication::processEvents();
    QCOMPARE(recorder.events, QStringList{"drive 1"});
    QVERIFY(worker->boot_drive_present());

    ports->set({instrument_port(instrument->port_path())});
    QVERIFY(wait_connected(recorder));
    QTest::qWait(20);
    // Connecting clears the drive flag and emits "drive 0" even though the volume is still listed.
    QCOMPARE(recorder.events,
             QStringList({"drive 1", QStringLiteral("connection 1 %1 0042").arg(instrument->port_path()), "drive 0"}));
    QVERIFY(!worker->boot_drive_present());

    // Unplugged again with the drive gone: no drive signal, as the flag is already clear.
    lister_->set({});
    instrument->pull_cable();
    // Baseline call count, so the wait below needs a fresh discovery pass after the cable is
    // pulled.
    const int calls = *volume_calls_;
    QVERIFY(QTest::qWaitFor([&] { return *volume_calls_ > calls; }, 5000));
    QCoreApplication::processEvents();
    QCOMPARE(recorder.events.last(), QStringLiteral("connection 0  "));

    // The drive appears, then disappears.
    lister_->set({{drive.path(), QStringLiteral("RPI-RP2")}});
    // A drive appearing while no instrument is connected sets the flag again; it disappearing
    // clears it, for two "drive 1" events in all.
    QVERIFY(QTest::qWaitFor([&] { return recorder.events.last() == "drive 1"; }, 5000));
    lister_->set({});
    QVERIFY(QTest::qWaitFor([&] { return recorder.events.last() == "drive 0"; }, 5000));
    QCOMPARE(recorder.events.count("drive 1"), 2);
}

void TestUsbWorker::boot_drive_search_data()
{
    QTest::addColumn<QStringList>("labels"); // one temporary folder per label, listed in this order
    QTest::addColumn<int>("found");          // index of the drive found, -1 for none

    // The label must match exactly, including letter case and trailing blanks; the first matching
    // volume wins, and a listed root that does not exist is skipped.
    QTest::newRow("exact label") << QStringList{"DATA", "RPI-RP2"} << 1;
    QTest::newRow("first of two") << QStringList{"RPI-RP2", "RPI-RP2"} << 0;
    QTest::newRow("letter case differs") << QStringList{"rpi-rp2"} << -1;
    QTest::newRow("trailing blank") << QStringList{"RPI-RP2 "} << -1;
    QTest::newRow("none") << QStringList{} << -1;
    QTest::newRow("root gone") << QStringList{"<gone>RPI-RP2"} << -1;
}

void TestUsbWorker::boot_drive_search()
{
    QFETCH(QStringList, labels);
    QFETCH(int, found);
    QList<std::shared_ptr<QTemporaryDir>> folders;
    // label is taken by value so removing the marker changes only this copy.
    for (QString label : labels) {
        auto folder = std::make_shared<QTemporaryDir>();
        QString root = folder->path();
        if (label.startsWith("<gone>")) {
            label.remove("<gone>");
            // A subfolder that does not exist, so the volume is listed but its root is gone.
            root += "/missing";
        }
        volumes_->append({root, label});
        // Keeps each temporary folder alive until the test ends; otherwise its directory would
        // already be deleted.
        folders.append(folder);
    }
    UsbWorker *worker = make_worker({});
    // The search returns the root of the drive it found, or an empty string when no volume
    // qualifies.
    QCOMPARE(worker->find_boot_drive(), found < 0 ? QString() : folders[found]->path());
    for (qsizetype i = 0; i < labels.size(); ++i)
        if (!labels[i].startsWith("<gone>"))
            QCOMPARE(worker->get_volume_label(folders[i]->path() + "/"), labels[i]);
    // A folder that is not among the listed volumes has no label.
    QCOMPARE(worker->get_volume_label(dir_->path()), QString());
}

// Creates a QCoreApplication without a GUI; the moc include is needed because the Q_OBJECT classes
// are declared in this file.
QTEST_GUILESS_MAIN(TestUsbWorker)
#include "test_usb_worker.moc"
