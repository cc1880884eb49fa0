#include <QtTest>

#include <QDir>
#include <QRandomGenerator>
#include <algorithm>

#include "link/usb_worker.h"
#include "link_harness.h"

// The serial link against a misbehaving instrument, through a pseudo-terminal and the real
// QSerialPort code: the cable pulled at the worst moments, endless or broken lines, an instrument
// that stops reading, a hundred reconnections and a minute of traffic at full USB speed. Each case
// ends with the link working again, the right connection signals, no message lost that the line
// rules keep, and memory that stays bounded.

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool memory_figures_meaningful = false; // shadow memory and quarantines swamp them
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool memory_figures_meaningful = false;
#else
constexpr bool memory_figures_meaningful = true;
#endif
#else
constexpr bool memory_figures_meaningful = true;
#endif

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM").
qint64 status_kib(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines)
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Starts a new peak: VmHWM falls back to the present resident size.
void reset_peak_rss()
{
    QFile clear_refs(QStringLiteral("/proc/self/clear_refs"));
    if (clear_refs.open(QIODevice::WriteOnly))
        clear_refs.write("5");
}

int open_file_count()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

// The files that stay open: the worker opens the mount table for a moment each time it looks for
// the boot drive, so the fewest of a few looks, 10 ms apart, counts.
int lasting_file_count()
{
    int fewest = open_file_count();
    for (int look = 1; look < 5; ++look) {
        QTest::qWait(10);
        fewest = std::min(fewest, open_file_count());
    }
    return fewest;
}

QByteArray sequence_line(int seq)
{
    return "{\"seq\":" + QByteArray::number(seq) + "}\n";
}

QString sequence_message(int seq)
{
    return QStringLiteral("{\"seq\":%1}").arg(seq);
}

DeviceMessage command(const char *json)
{
    return DeviceMessage::parse(json);
}

// A command far larger than the terminal's buffer, so that writing it blocks until the
// instrument reads.
DeviceMessage oversized_command()
{
    DeviceMessage message;
    message["settings"]["name"] = std::string(4 << 20, 'n');
    return message;
}

} // namespace

class TestLinkFaults : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void cable_pulled_mid_line();
    void cable_pulled_during_write();
    void instrument_stops_reading();
    void garbage_between_messages_data();
    void garbage_between_messages();
    void hundred_reconnections();
    void flood_at_full_usb_speed();
    void flood_against_a_slow_receiver();

private:
    UsbWorker *make_worker();
    // The instrument appears in the port list; true once the link reports the given count of
    // connections.
    bool plug_in(VirtualInstrument &instrument, const LinkRecorder &recorder, int connects);
    // The instrument leaves the port list and hangs up; true once the link reports the given
    // count of disconnections.
    bool unplug(VirtualInstrument &instrument, const LinkRecorder &recorder, int disconnects);
    SwitchingBackend *ports_ = nullptr;
    std::unique_ptr<UsbWorker> worker_;
    QTemporaryDir dir_;
};

void TestLinkFaults::cleanup()
{
    if (worker_)
        worker_->stop();
    worker_.reset();
}

UsbWorker *TestLinkFaults::make_worker()
{
    worker_ = std::make_unique<UsbWorker>();
    auto backend = std::make_unique<SwitchingBackend>();
    ports_ = backend.get();
    worker_->set_port_backend(std::move(backend));
    worker_->set_volume_lister(std::make_unique<StorageInfoVolumeLister>());
    worker_->set_log_file_path(dir_.filePath("log.txt"));
    worker_->set_discovery_interval_ms(50);
    return worker_.get();
}

bool TestLinkFaults::plug_in(VirtualInstrument &instrument, const LinkRecorder &recorder, int connects)
{
    ports_->set({instrument_port(instrument.port_path())});
    return QTest::qWaitFor([&] { return recorder.connects == connects; }, 5000);
}

bool TestLinkFaults::unplug(VirtualInstrument &instrument, const LinkRecorder &recorder, int disconnects)
{
    ports_->set({});
    instrument.pull_cable();
    return QTest::qWaitFor([&] { return recorder.disconnects == disconnects; }, 5000);
}

void TestLinkFaults::cable_pulled_mid_line()
{
    UsbWorker *worker = make_worker();
    auto first = std::make_unique<VirtualInstrument>();
    const QString first_path = first->port_path();
    LinkRecorder recorder(worker);
    worker->start();
    QVERIFY(plug_in(*first, recorder, 1));

    first->send(sequence_line(1) + "{\"seq\":");
    QVERIFY(QTest::qWaitFor([&] { return recorder.messages.size() == 1; }, 5000));
    QTest::qWait(50); // the half line is in the link's hands
    QVERIFY(unplug(*first, recorder, 1));

    // The rest of the line arrives on the next connection: it must not be joined to the half
    // line of the one before.
    VirtualInstrument second;
    QVERIFY(plug_in(second, recorder, 2));
    second.send("2}\n" + sequence_line(3));
    QVERIFY(QTest::qWaitFor([&] { return recorder.messages.size() >= 2; }, 5000));
    QTest::qWait(50);
    QCOMPARE(recorder.messages, QStringList({sequence_message(1), sequence_message(3)}));
    QCOMPARE(recorder.events,
             QStringList({QStringLiteral("connection 1 %1 0042").arg(first_path), QStringLiteral("connection 0  "),
                          QStringLiteral("connection 1 %1 0042").arg(second.port_path())}));
}

void TestLinkFaults::cable_pulled_during_write()
{
    UsbWorker *worker = make_worker();
    auto first = std::make_unique<VirtualInstrument>();
    LinkRecorder recorder(worker);
    worker->start();
    QVERIFY(plug_in(*first, recorder, 1));

    first->set_reading(false);
    worker->send_command(oversized_command());
    QTest::qWait(100); // the write is blocked on the full terminal
    QVERIFY(unplug(*first, recorder, 1));

    VirtualInstrument second;
    QVERIFY(plug_in(second, recorder, 2));
    worker->send_command(command(R"({"after":1})"));
    QVERIFY(QTest::qWaitFor([&] { return !second.lines().isEmpty(); }, 5000));
    QTest::qWait(100);
    QCOMPARE(second.lines().size(), 1);
    QCOMPARE(second.lines().first().text, QByteArray(R"({"after":1})"));
    QCOMPARE(recorder.disconnects, 1);
}

void TestLinkFaults::instrument_stops_reading()
{
    UsbWorker *worker = make_worker();
    VirtualInstrument instrument;
    LinkRecorder recorder(worker);
    worker->start();
    QVERIFY(plug_in(instrument, recorder, 1));

    instrument.set_reading(false);
    QElapsedTimer since_write;
    since_write.start();
    worker->send_command(oversized_command());
    QVERIFY(QTest::qWaitFor([&] { return recorder.disconnects == 1; }, 5000));
    const qint64 waited = since_write.elapsed();
    QVERIFY2(waited >= UsbWorker::kWriteTimeoutMs - 20 && waited < 3000, qPrintable(QString::number(waited)));

    // The port is still there, so the next discovery opens it again; once the instrument reads
    // again, the next command arrives whole, on a line of its own after whatever was cut off.
    QVERIFY(QTest::qWaitFor([&] { return recorder.connects == 2; }, 5000));
    instrument.set_reading(true);
    worker->send_command(command(R"({"after":1})"));
    QVERIFY(QTest::qWaitFor(
        [&] {
            const auto lines = instrument.lines();
            return !lines.isEmpty() && lines.last().text == R"({"after":1})";
        },
        5000));
    QCOMPARE(recorder.disconnects, 1);
    // Messages the instrument sends now are read as before.
    instrument.send(sequence_line(7));
    QVERIFY(QTest::qWaitFor([&] { return recorder.messages == QStringList{sequence_message(7)}; }, 5000));
}

void TestLinkFaults::garbage_between_messages_data()
{
    QTest::addColumn<QByteArray>("garbage"); // sent between two numbered messages
    QTest::addColumn<int>("repeats");

    // Four times over where memory is measured, so that what the link keeps is seen not to grow
    // with what arrives.
    QTest::newRow("10 MB without a line feed") << QByteArray(10 << 20, 'x') + '\n'
                                               << (memory_figures_meaningful ? 4 : 1);

    QByteArray invalid_utf8;
    auto *random = QRandomGenerator::global();
    while (invalid_utf8.size() < 64 * 1024) {
        QByteArray line;
        for (int i = 0; i < 80; ++i)
            line += char(0x80 + random->bounded(0x80)); // lone continuation and lead bytes
        invalid_utf8 += line + '\n';
        invalid_utf8 += "{\"text\":\"\x80" + line.left(6) + "\"}\n"; // a JSON object, but not UTF-8
        invalid_utf8 += "{\"overlong\":\"\xc0\xaf\",\"surrogate\":\"\xed\xa0\x80\"}\r\n";
    }
    QTest::newRow("invalid UTF-8, 2 MB") << invalid_utf8 << 32;

    QByteArray not_json;
    while (not_json.size() < 64 * 1024)
        not_json += "{\"a\":\n[1,2,3]\nnull\n\"text\"\n{\"a\":1}}\n{'a':1}\n}{\n" + QByteArray(200, '[') + "\n" +
                    QByteArray(100, '[') + QByteArray(100, ']') + "\n";
    QTest::newRow("not JSON, 2 MB") << not_json << 32;
}

void TestLinkFaults::garbage_between_messages()
{
    QFETCH(QByteArray, garbage);
    QFETCH(int, repeats);
    UsbWorker *worker = make_worker();
    VirtualInstrument instrument;
    LinkRecorder recorder(worker);
    worker->start();
    QVERIFY(plug_in(instrument, recorder, 1));

    reset_peak_rss();
    const qint64 rss_before = status_kib("VmRSS");
    std::atomic<bool> sent{false};
    std::thread sender([&] {
        instrument.send(sequence_line(0));
        for (int i = 1; i <= repeats; ++i) {
            for (qsizetype at = 0; at < garbage.size(); at += 64 * 1024)
                instrument.send(garbage.mid(at, 64 * 1024));
            instrument.send(sequence_line(i));
        }
        sent = true;
    });
    const bool all_arrived = QTest::qWaitFor([&] { return sent && recorder.messages.size() > repeats; }, 60000);
    sender.join();
    QVERIFY(all_arrived);
    QTest::qWait(50);
    QStringList expected;
    for (int i = 0; i <= repeats; ++i)
        expected.append(sequence_message(i));
    QCOMPARE(recorder.messages, expected);
    QCOMPARE(recorder.disconnects, 0);

    const qint64 peak_growth_kib = status_kib("VmHWM") - rss_before;
    qInfo("%s: %lld bytes, peak resident growth %lld KiB", QTest::currentDataTag(), qlonglong(garbage.size()) * repeats,
          qlonglong(peak_growth_kib));
    // Nothing grows with the amount received (40 MB in the first row). At one time the link holds
    // at most 1 MiB taken in from the port, one read of it, a fragment of up to 2 MiB while it
    // grows, and the line handed out; the allocator keeps some freed blocks on each thread on top
    // of that. Measured at 10 to 12 MiB; 8 MiB was under that now and then.
    if (memory_figures_meaningful)
        QVERIFY2(peak_growth_kib < 16 * 1024, qPrintable(QString::number(peak_growth_kib)));
}

void TestLinkFaults::hundred_reconnections()
{
    UsbWorker *worker = make_worker();
    worker->set_discovery_interval_ms(10);
    LinkRecorder recorder(worker);
    worker->start();

    constexpr int cycles = 100;
    int files_after_first = -1;
    QStringList expected_events;
    for (int i = 1; i <= cycles; ++i) {
        if (i == 2)
            files_after_first = lasting_file_count();
        VirtualInstrument instrument;
        expected_events << QStringLiteral("connection 1 %1 0042").arg(instrument.port_path())
                        << QStringLiteral("connection 0  ");
        QVERIFY2(plug_in(instrument, recorder, i), qPrintable(QString::number(i)));
        instrument.send(sequence_line(i));
        QVERIFY(QTest::qWaitFor([&] { return recorder.messages.size() == i; }, 5000));
        QCOMPARE(recorder.messages.last(), sequence_message(i));
        const QByteArray reply = "{\"ack\":" + QByteArray::number(i) + "}";
        worker->send_command(DeviceMessage::parse(reply.toStdString()));
        QVERIFY(QTest::qWaitFor(
            [&] {
                const auto lines = instrument.lines();
                return !lines.isEmpty() && lines.last().text == reply;
            },
            5000));
        QVERIFY(unplug(instrument, recorder, i));
    }
    QCOMPARE(recorder.events, expected_events);
    // Every port, notifier and lock of a connection is released with it: a leak would leave about
    // a hundred more.
    const int files_at_end = lasting_file_count();
    QVERIFY2(files_at_end <= files_after_first,
             qPrintable(QStringLiteral("%1 -> %2").arg(files_after_first).arg(files_at_end)));
}

void TestLinkFaults::flood_at_full_usb_speed()
{
    // USB full speed carries at most 19 bulk packets of 64 bytes per 1 ms frame.
    constexpr qint64 bytes_per_second = 19 * 64 * 1000;
    const int seconds =
        qEnvironmentVariableIsSet("VELORA_FLOOD_SECONDS") ? qEnvironmentVariableIntValue("VELORA_FLOOD_SECONDS") : 60;
    UsbWorker *worker = make_worker();
    VirtualInstrument instrument;
    ports_->set({instrument_port(instrument.port_path())});

    // The mix the instrument sends while a test runs: screen frames, captures, status and log.
    const QByteArray frame = QByteArray(2048, 'a');
    const QByteArray capture = QByteArray(3 * 2000, '7');
    auto line_for = [&](int seq) -> QByteArray {
        const QByteArray n = QByteArray::number(seq);
        switch (seq % 10) {
        case 0:
            return "{\"data\":{\"current\":\"" + capture + "\",\"voltage\":\"" + capture + "\"},\"seq\":" + n + "}\n";
        case 5:
            return "{\"log\":{\"level\":\"info\",\"message\":\"flood " + n + "\"},\"seq\":" + n + "}\n";
        case 3:
        case 7:
            return "{\"pulse\":{\"status\":{\"state\":\"running\",\"count\":" + n + "}},\"seq\":" + n + "}\n";
        default:
            return "{\"ui\":{\"frame\":\"" + frame + "\",\"screen\":\"Pulse Test\"},\"seq\":" + n + "}\n";
        }
    };

    int expected_seq = 0;
    int out_of_order = 0;
    std::atomic<int> sent_lines{0};
    int disconnects = 0;
    int connects = 0;
    // Dies before the counters its slots write: the instrument hangs up as this function ends,
    // and the disconnection the worker reports then must not reach a frame that is gone.
    QObject receiver;
    const StopWorkerOnExit stop_first(worker);
    connect(worker, &UsbWorker::data_received, &receiver, [&](const DeviceMessage &message) {
        const auto seq = message.find("seq");
        if (seq == message.end() || !seq->is_number_integer() || seq->get<int>() != expected_seq)
            ++out_of_order;
        ++expected_seq;
    });
    connect(worker, &UsbWorker::connection_status_changed, &receiver,
            [&](bool connected) { connected ? ++connects : ++disconnects; });
    worker->start();
    QVERIFY(QTest::qWaitFor([&] { return connects == 1; }, 5000));

    std::atomic<bool> done{false};
    std::atomic<qint64> sent_bytes{0};
    std::thread sender([&] {
        const auto start = Clock::now();
        const auto end = start + std::chrono::seconds(seconds);
        int seq = 0;
        auto tick = start;
        while (Clock::now() < end) {
            tick += std::chrono::milliseconds(10);
            const qint64 due = bytes_per_second *
                               std::chrono::duration_cast<std::chrono::microseconds>(tick - start).count() / 1000000;
            QByteArray chunk;
            while (sent_bytes + chunk.size() < due)
                chunk += line_for(seq++);
            if (!instrument.send(chunk))
                break;
            sent_bytes += chunk.size();
            sent_lines = seq;
            std::this_thread::sleep_until(tick);
        }
        done = true;
    });

    QList<qint64> rss_mib;
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done) {
        QTest::qWait(100);
        if (elapsed.elapsed() >= qint64(rss_mib.size()) * 5000)
            rss_mib.append(status_kib("VmRSS") / 1024);
    }
    sender.join();
    // The link may lag behind on a busy machine; what counts is that every line arrives, in
    // order. Only a link that stops delivering altogether fails here.
    for (int before = -1; expected_seq != before;) {
        before = expected_seq;
        if (QTest::qWaitFor([&] { return expected_seq >= sent_lines; }, 15000))
            break;
    }
    QVERIFY2(expected_seq >= sent_lines,
             qPrintable(QStringLiteral("%1 of %2 lines arrived (%3 out of order), then nothing for 15 s")
                            .arg(expected_seq)
                            .arg(int(sent_lines))
                            .arg(out_of_order)));
    QTest::qWait(100);
    rss_mib.append(status_kib("VmRSS") / 1024);

    const double seconds_taken = elapsed.elapsed() / 1000.0;
    QStringList curve;
    for (qint64 mib : rss_mib)
        curve.append(QString::number(mib));
    qInfo("flood: %d lines, %.1f MB in %.1f s (%.2f MB/s); resident MiB every 5 s: %s", int(sent_lines),
          sent_bytes / 1e6, seconds_taken, sent_bytes / 1e6 / seconds_taken, qPrintable(curve.join(' ')));
    QCOMPARE(expected_seq, int(sent_lines));
    QCOMPARE(out_of_order, 0);
    QCOMPARE(disconnects, 0);
    // A busy machine may not keep the instrument's pace; the lines sent must still all arrive.
    if (sent_bytes < bytes_per_second * seconds * 9 / 10)
        qInfo("flood: the sender fell behind the full-speed pace (machine busy)");
    // After the first seconds, memory does not follow the amount received.
    if (memory_figures_meaningful && rss_mib.size() >= 3)
        QVERIFY2(rss_mib.last() - rss_mib[1] < 16, qPrintable(curve.join(' ')));
    // Every log entry of the flood reached the log file.
    QFile log(dir_.filePath("log.txt"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll().count("INFO: flood "), qsizetype((int(sent_lines) + 4) / 10));
}

// A million lines as fast as the terminal takes them, while the receiving thread stalls now and
// then (a long paint, a modal loop): the worker stops reading while too much is undelivered, so
// memory stays bounded; no line is lost and none overtakes another.
void TestLinkFaults::flood_against_a_slow_receiver()
{
    // Sanitizers slow every message tenfold; the order and the count still show with fewer.
    const int lines = memory_figures_meaningful ? 1000000 : 100000;
    // What the undelivered messages may take at most, with the program's bounds (4,096 messages
    // or 4 MiB of text): far below what one stall piles up without them.
    constexpr qint64 kMemoryBoundMib = 32;
    UsbWorker *worker = make_worker();
    VirtualInstrument instrument(false);
    ports_->set({instrument_port(instrument.port_path())});

    int expected_seq = 0;
    int out_of_order = 0;
    int connects = 0;
    QObject receiver; // dies before the counters its slots write
    const StopWorkerOnExit stop_first(worker);
    connect(worker, &UsbWorker::data_received, &receiver, [&](const DeviceMessage &message) {
        const auto seq = message.find("seq");
        if (seq == message.end() || !seq->is_number_integer() || seq->get<int>() != expected_seq)
            ++out_of_order;
        ++expected_seq;
        // Slowed on purpose: a short pause every 2,000 lines, a long one twice.
        if (expected_seq % 2000 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (expected_seq == 1000 || expected_seq == lines / 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    });
    connect(worker, &UsbWorker::connection_status_changed, &receiver, [&](bool connected) { connects += connected; });
    worker->start();
    QVERIFY(QTest::qWaitFor([&] { return connects == 1; }, 5000));

    QTest::qWait(50);
    reset_peak_rss();
    const qint64 rss_before = status_kib("VmRSS");
    std::atomic<bool> sent{false};
    std::thread sender([&] {
        const QByteArray pad(40, 'p');
        QByteArray chunk;
        for (int seq = 0; seq < lines; ++seq) {
            chunk += "{\"seq\":" + QByteArray::number(seq) + ",\"pad\":\"" + pad + "\"}\n";
            if (chunk.size() >= 64 * 1024 || seq == lines - 1) {
                if (!instrument.send(chunk))
                    return;
                chunk.clear();
            }
        }
        sent = true;
    });
    QElapsedTimer took;
    took.start();
    for (int before = -1; expected_seq != before;) {
        before = expected_seq;
        if (QTest::qWaitFor([&] { return expected_seq >= lines; }, 15000))
            break;
    }
    sender.join();
    const qint64 peak_growth_mib = (status_kib("VmHWM") - rss_before) / 1024;
    qInfo("slow receiver: %d lines in %.1f s; peak resident growth %lld MiB; at most %d undelivered", expected_seq,
          took.elapsed() / 1000.0, peak_growth_mib, worker->most_undelivered());
    QVERIFY(sent);
    QCOMPARE(expected_seq, lines);
    QCOMPARE(out_of_order, 0);
    // One read may go past the bound before the worker holds back; the shortest line is 59 bytes.
    QVERIFY2(worker->most_undelivered() <= UsbWorker::kMaxUndeliveredMessages + UsbWorker::kReadPieceBytes / 59 + 1,
             qPrintable(QString::number(worker->most_undelivered())));
    if (memory_figures_meaningful)
        QVERIFY2(peak_growth_mib < kMemoryBoundMib, qPrintable(QString::number(peak_growth_mib)));
}

QTEST_GUILESS_MAIN(TestLinkFaults)
#include "test_link_faults.moc"
