/*
 * Exercises the device link's text protocol without a port: wire::encode_frame writes a message as
 * one compact ASCII JSON object between two line feeds, IncomingLineBuffer cuts incoming bytes
 * into lines by line feed and by age, and wire::decode_line turns one line back into a message or
 * drops it. SendQueue is checked for how ticks and commands wait, and device_log for the form of a
 * log line and that a written entry holds only printable text. Several tests round-trip through
 * two of these at once, so a change on one side shows on the other.
 */
#include <QtTest>

#include "core/device_log_file.h"
#include "core/send_queue.h"
#include "core/wire_codec.h"

// The wire format, the line splitter, the send queue's tick rule and the log line: the pure rules
// of the device link, without a port.
class TestWire : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void encode_data();
    void encode();
    void encode_keeps_member_order_as_built();
    void encode_rejects_invalid_utf8_text();
    void decode_data();
    void decode();
    void line_buffer_splits_across_chunks();
    void line_buffer_bounds_a_line_without_end();
    void line_buffer_gives_out_a_stale_fragment_on_its_own();
    void queue_data();
    void queue();
    void log_line_format();
    void log_line_needs_text_level_and_message_data();
    void log_line_needs_text_level_and_message();
    void log_file_holds_only_printable_text_data();
    void log_file_holds_only_printable_text();
};

namespace {
// Builds the one-member object {key: value} that most rows need.
DeviceMessage with(const char *key, DeviceMessage value)
{
    DeviceMessage m = DeviceMessage::object();
    m[key] = std::move(value);
    return m;
}
} // namespace

void TestWire::encode_data()
{
    QTest::addColumn<DeviceMessage>("message");
    QTest::addColumn<QByteArray>("bytes");

    // Whitespace between tokens is dropped, null and booleans are written as themselves, and a
    // line feed goes on both ends of the frame.
    QTest::newRow("compact, framed by line feeds")
        << DeviceMessage::parse(R"({"ui" : {"button": "up", "held": true}, "tick": false, "n": null})")
        << QByteArray("\n{\"ui\":{\"button\":\"up\",\"held\":true},\"tick\":false,\"n\":null}\n");
    QTest::newRow("spaces inside texts stay") << with("log", "a b  c") << QByteArray("\n{\"log\":\"a b  c\"}\n");
    QTest::newRow("non-ASCII as \\u escapes")
        << with("name", "Püls € 😀") << QByteArray("\n{\"name\":\"P\\u00fcls \\u20ac \\ud83d\\ude00\"}\n");
    // The full 64-bit range passes through, up to the unsigned maximum.
    QTest::newRow("integers") << with("v", DeviceMessage::parse("[0, -3, 32767, 18446744073709551615]"))
                              << QByteArray("\n{\"v\":[0,-3,32767,18446744073709551615]}\n");
    // A float with no fraction is written as an integer, so 100.0 goes out as 100 and -0.0 as 0;
    // past the 64-bit range, 1e21 keeps its exponent form instead.
    QTest::newRow("whole floats as integers")
        << with("v", DeviceMessage::array({100.0, -0.0, 3e9, -2.0})) << QByteArray("\n{\"v\":[100,0,3000000000,-2]}\n");
    QTest::newRow("whole floats beyond 64 bits keep the exponent")
        << with("v", 1e21) << QByteArray("\n{\"v\":1e+21}\n");
    // Other floats use the shortest text that reads back to the same double: 1.0 / 3.0 needs
    // sixteen digits, 0.1 only one.
    QTest::newRow("fractions in shortest round-trip form")
        << with("v", DeviceMessage::array({0.1, 2.5, 1.0 / 3.0, 1e-05, -0.125}))
        << QByteArray("\n{\"v\":[0.1,2.5,0.3333333333333333,1e-05,-0.125]}\n");
    // Not-a-number has no JSON form and is sent as null.
    QTest::newRow("no number for not-a-number") << with("v", std::nan("")) << QByteArray("\n{\"v\":null}\n");
}

void TestWire::encode()
{
    QFETCH(DeviceMessage, message);
    QFETCH(QByteArray, bytes);
    const QByteArray frame = wire::encode_frame(message);
    QCOMPARE(frame, bytes);
    // Every byte of the frame must be below 0x80, that is, ASCII.
    for (const char c : frame)
        QVERIFY(static_cast<unsigned char>(c) < 0x80);
    // What is sent reads back as what was meant.
    const auto back = wire::decode_line(frame.toStdString());
    QVERIFY(back.has_value());
    QCOMPARE(QByteArray::fromStdString(wire::encode_json_text(*back)), bytes.mid(1, bytes.size() - 2));
}

void TestWire::encode_keeps_member_order_as_built()
{
    // Members come out in the order they were set, z, a, m, also inside the nested object, not
    // sorted by key.
    DeviceMessage m = DeviceMessage::object();
    m["z"] = 1;
    m["a"] = DeviceMessage::object();
    m["a"]["screen"] = "Cycle Test";
    m["a"]["mode"] = "auto";
    m["m"] = "status";
    QCOMPARE(wire::encode_frame(m),
             QByteArray("\n{\"z\":1,\"a\":{\"screen\":\"Cycle Test\",\"mode\":\"auto\"},\"m\":\"status\"}\n"));
}

void TestWire::encode_rejects_invalid_utf8_text()
{
    // A text that is not valid UTF-8 cannot be sent: encode_frame throws the JSON library's
    // exception and gives no frame.
    QVERIFY_THROWS_EXCEPTION(nlohmann::json::exception, wire::encode_frame(with("name", std::string("a\xff"))));
}

void TestWire::decode_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("expected"); // compact JSON, or empty when the line is dropped

    QTest::newRow("plain") << QByteArray("{\"ui\":{\"screen\":\"main\"}}\n") << R"({"ui":{"screen":"main"}})";
    // Blanks, tabs, carriage returns and line feeds around the object are stripped before parsing.
    QTest::newRow("CR LF") << QByteArray("{\"a\":1}\r\n") << R"({"a":1})";
    QTest::newRow("surrounding blanks") << QByteArray(" \t{\"a\":1} \r") << R"({"a":1})";
    QTest::newRow("member order kept") << QByteArray("{\"z\":1,\"a\":2,\"m\":3}") << R"({"z":1,"a":2,"m":3})";
    QTest::newRow("UTF-8 text") << QByteArray("{\"t\":\"\xc3\xa4\xe2\x82\xac\"}") << R"({"t":"\u00e4\u20ac"})";
    QTest::newRow("fractional and whole") << QByteArray("{\"a\":1.5,\"b\":2}") << R"({"a":1.5,"b":2})";
    // A line is dropped, giving no message, when it is blank or empty, is not valid UTF-8 in any
    // of the ways below, is not one complete JSON value, has anything after it, or is valid JSON
    // but not an object.
    QTest::newRow("blank") << QByteArray("   \r\n") << "";
    QTest::newRow("empty") << QByteArray("") << "";
    QTest::newRow("invalid UTF-8") << QByteArray("{\"t\":\"\xff\"}") << "";
    QTest::newRow("overlong UTF-8") << QByteArray("{\"t\":\"\xc0\xaf\"}") << "";
    QTest::newRow("UTF-8 surrogate") << QByteArray("{\"t\":\"\xed\xa0\x80\"}") << "";
    QTest::newRow("truncated UTF-8") << QByteArray("{\"t\":\"\xe2\x82") << "";
    QTest::newRow("invalid JSON") << QByteArray("{\"a\":") << "";
    QTest::newRow("trailing junk") << QByteArray("{\"a\":1}x") << "";
    QTest::newRow("array") << QByteArray("[1,2]") << "";
    QTest::newRow("number") << QByteArray("42") << "";
    QTest::newRow("text") << QByteArray("\"hi\"") << "";
    // A number beyond the range of a double is dropped too.
    QTest::newRow("number out of range") << QByteArray("{\"a\":1e400}") << "";
    // The object counts as one level, so kMaxIncomingDepth - 1 arrays inside it reach exactly the
    // limit and are accepted; the 100000-deep rows, of arrays or of objects, are dropped.
    QTest::newRow("nested at the limit") << (QByteArray("{\"a\":") + QByteArray(wire::kMaxIncomingDepth - 1, '[') +
                                             QByteArray(wire::kMaxIncomingDepth - 1, ']') + "}")
                                         << QString("{\"a\":" + QString(wire::kMaxIncomingDepth - 1, '[') +
                                                    QString(wire::kMaxIncomingDepth - 1, ']') + "}");
    QTest::newRow("nested too deep") << (QByteArray("{\"a\":") + QByteArray(100000, '[') + QByteArray(100000, ']') +
                                         "}")
                                     << "";
    QTest::newRow("objects nested too deep")
        << (QByteArray("{\"a\":").repeated(100000) + "1" + QByteArray(100000, '}')) << "";
    // Only brackets outside texts add depth: a thousand [ inside a text, followed by an escaped
    // quote that must not end the text, still decode.
    QTest::newRow("brackets inside texts do not count") << (QByteArray("{\"a\":\"") + QByteArray(1000, '[') + "\\\"\"}")
                                                        << QString("{\"a\":\"" + QString(1000, '[') + "\\\"\"}");
}

void TestWire::decode()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, expected);
    const auto message = wire::decode_line(std::string_view(line.constData(), size_t(line.size())));
    if (expected.isEmpty()) {
        QVERIFY(!message.has_value());
        return;
    }
    QVERIFY(message.has_value());
    // dump(-1, ' ', true) writes compact JSON with non-ASCII escaped, the form the expected column
    // uses.
    QCOMPARE(QString::fromStdString(message->dump(-1, ' ', true)), expected);
}

void TestWire::line_buffer_splits_across_chunks()
{
    wire::IncomingLineBuffer buffer;
    QList<QByteArray> lines;
    const auto collect = [&](std::string_view line) { lines.append(QByteArray(line.data(), qsizetype(line.size()))); };
    // feed hands each complete line to the callback without its line feed and keeps the unfinished
    // tail; the second argument is the arrival time in milliseconds, held at 0 here so nothing
    // goes stale.
    buffer.feed("{\"a\":1}\n{\"b\"", 0, collect);
    QCOMPARE(lines, QList<QByteArray>({"{\"a\":1}"}));
    buffer.feed(":2}", 0, collect);
    QCOMPARE(lines.size(), 1);
    // An empty line between two line feeds is still given out, and a carriage return before a line
    // feed stays in the line for decode_line to trim.
    buffer.feed("\n\n{\"c\":3}\r\n", 0, collect);
    QCOMPARE(lines, QList<QByteArray>({"{\"a\":1}", "{\"b\":2}", "", "{\"c\":3}\r"}));
    // Nothing is held once the input ends with a line feed.
    QCOMPARE(buffer.pending_size(), 0);
}

void TestWire::line_buffer_bounds_a_line_without_end()
{
    wire::IncomingLineBuffer buffer;
    QList<qsizetype> line_sizes;
    const auto collect = [&](std::string_view line) { line_sizes.append(qsizetype(line.size())); };
    // 64 KiB of x with no line feed, fed until the buffer stops waiting for the end.
    const QByteArray chunk(64 * 1024, 'x');
    qsizetype fed = 0;
    while (line_sizes.isEmpty()) {
        buffer.feed(chunk, 0, collect);
        fed += chunk.size();
        // Held bytes stay within kMaxPartialLine after each feed: the first feed that takes them
        // past it gives them all out as one line, that chunk included, so the forced line can
        // exceed the limit by up to one chunk.
        QVERIFY(buffer.pending_size() <= wire::IncomingLineBuffer::kMaxPartialLine);
    }
    QCOMPARE(line_sizes.first(), fed);
    QVERIFY(fed > wire::IncomingLineBuffer::kMaxPartialLine);
    // The stream goes on normally after the fragment: the rest up to the line feed is one more
    // (invalid) line, and the next line is whole.
    buffer.feed("yy\n{\"a\":1}\n", 0, collect);
    // After the forced line the buffer starts afresh: the 2 bytes up to the next line feed form a
    // line of their own, and the 7-byte object after it is whole.
    QCOMPARE(line_sizes.mid(1), QList<qsizetype>({2, 7}));
}

void TestWire::line_buffer_gives_out_a_stale_fragment_on_its_own()
{
    using Buffer = wire::IncomingLineBuffer;
    Buffer buffer;
    QList<QByteArray> lines;
    const auto collect = [&](std::string_view line) { lines.append(QByteArray(line.data(), qsizetype(line.size()))); };

    // A line completed in time is whole, however many pieces it came in.
    buffer.feed("{\"a\"", 0, collect);
    // A tail goes stale kStaleAfterMs after its first byte; one millisecond short of that, expire
    // leaves it and the later bytes complete it.
    buffer.feed(":", Buffer::kStaleAfterMs - 1, collect);
    buffer.expire(Buffer::kStaleAfterMs - 1, collect);
    buffer.feed("1}\n{\"b\"", Buffer::kStaleAfterMs - 1, collect);
    QCOMPARE(lines, QList<QByteArray>({"{\"a\":1}"}));

    // The remainder's time starts with the bytes that began it; once it has waited long enough it
    // goes out alone, and what arrives later is a line of its own.
    const qint64 b_began = Buffer::kStaleAfterMs - 1;
    // One millisecond short nothing goes out; at the limit exactly, the tail is given out without
    // a line feed.
    buffer.expire(b_began + Buffer::kStaleAfterMs - 1, collect);
    QCOMPARE(lines.size(), 1);
    buffer.expire(b_began + Buffer::kStaleAfterMs, collect);
    QCOMPARE(lines.last(), QByteArray("{\"b\""));
    QCOMPARE(buffer.pending_size(), 0);
    buffer.feed("{\"c\":3}\n", 2000, collect);
    QCOMPARE(lines.last(), QByteArray("{\"c\":3}"));

    // Bytes arriving after a fragment went stale never join it, even when nobody asked in between.
    buffer.feed("{\"half", 3000, collect);
    // The half line began at 3000 and these bytes arrive exactly kStaleAfterMs later, so feed
    // gives the old tail out before adding them; lines from index 3 on are the two pieces.
    buffer.feed("{\"d\":4}\n", 3000 + Buffer::kStaleAfterMs, collect);
    QCOMPARE(lines.mid(3), QList<QByteArray>({"{\"half", "{\"d\":4}"}));
}

void TestWire::queue_data()
{
    // Each step hands over one message: 't' a tick, a letter another message named by it.
    QTest::addColumn<QString>("handed_over");
    QTest::addColumn<QString>("waiting");

    // The queue holds at most one tick, and only while nothing else waits: a tick into a non-empty
    // queue is dropped, and a command arriving behind a waiting tick takes its place.
    QTest::newRow("tick into an empty queue") << "t"
                                              << "t";
    QTest::newRow("second tick dropped") << "tt"
                                         << "t";
    QTest::newRow("tick dropped behind a command") << "at"
                                                   << "a";
    QTest::newRow("command replaces the waiting tick") << "ta"
                                                       << "a";
    QTest::newRow("commands keep their order") << "abc"
                                               << "abc";
    QTest::newRow("ticks never pile up") << "tatbtt"
                                         << "ab";
    // Trace of ttatbtc: the first tick waits, the second is dropped, a replaces the first, and
    // each later tick finds a command waiting and is dropped, leaving abc.
    QTest::newRow("only commands remain") << "ttatbtc"
                                          << "abc";
}

void TestWire::queue()
{
    QFETCH(QString, handed_over);
    QFETCH(QString, waiting);
    SendQueue queue;
    for (const QChar step : handed_over) {
        // A tick is {"tick":true}; any other step is a command object holding its letter under
        // cmd.
        if (step == 't')
            queue.push(DeviceMessage::parse(R"({"tick":true})"));
        else
            queue.push(with("cmd", QString(step).toStdString()));
    }
    QString taken;
    // take returns an empty optional once the queue is drained, which ends the loop; each message
    // taken is written back as t or its letter.
    while (auto message = queue.take())
        taken += SendQueue::is_tick(*message) ? QStringLiteral("t")
                                              : QString::fromStdString((*message)["cmd"].get<std::string>());
    QCOMPARE(taken, waiting);
    QVERIFY(queue.empty());
    // is_tick looks for a true tick member at the top level, other members allowed beside it; one
    // nested inside another member does not count.
    QVERIFY(SendQueue::is_tick(DeviceMessage::parse(R"({"ui":"auto","tick":true})")));
    QVERIFY(!SendQueue::is_tick(DeviceMessage::parse(R"({"ui":{"tick":true}})")));
}

void TestWire::log_line_format()
{
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7, 8));
    // The second argument gives the six-digit fraction of the second, so 8042 prints as .008042;
    // the level is upper-cased and followed by a colon and the message.
    QCOMPARE(device_log::format_line(when, 8042, "warning", "Coil hot"),
             QStringLiteral("2026-03-04 05:06:07.008042 WARNING: Coil hot"));

    // line_for_payload stamps the line with the current time, so only its shape is checked.
    const QString line = device_log::line_for_payload(DeviceMessage::parse(R"({"level":"info","message":"Ready"})"));
    static const QRegularExpression form(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{6} INFO: Ready$)");
    QVERIFY2(form.match(line).hasMatch(), qPrintable(line));
}

void TestWire::log_line_needs_text_level_and_message_data()
{
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QString>("ending"); // empty: no line

    // A line needs a text level and a message member; otherwise line_for_payload returns an empty
    // string, as it does for a payload that is not an object.
    QTest::newRow("no level") << R"({"message":"x"})"
                              << "";
    QTest::newRow("level not text") << R"({"level":3,"message":"x"})"
                                    << "";
    QTest::newRow("no message") << R"({"level":"info"})"
                                << "";
    QTest::newRow("not an object") << R"("status")"
                                   << "";
    // A message that is a number is written as its JSON text.
    QTest::newRow("message a number") << R"({"level":"error","message":42})"
                                      << " ERROR: 42";
    // Line feeds and carriage-return line-feed pairs each become one space, in the message and in
    // the level alike, so the entry stays on one line; the level is also upper-cased.
    QTest::newRow("line breaks stay on one line") << R"({"level":"info","message":"a\nb\r\nc"})"
                                                  << " INFO: a b c";
    QTest::newRow("line breaks in the level too")
        << R"({"level":"info\n2026-01-01 00:00:00.000000 err\r\nor","message":"x"})"
        << " INFO 2026-01-01 00:00:00.000000 ERR OR: x";
}

void TestWire::log_line_needs_text_level_and_message()
{
    QFETCH(QString, payload);
    QFETCH(QString, ending);
    const QString line = device_log::line_for_payload(DeviceMessage::parse(payload.toStdString()));
    if (ending.isEmpty())
        QVERIFY(line.isEmpty());
    else
        QVERIFY2(line.endsWith(ending), qPrintable(line));
}

// What the instrument sends in a log entry's level or message must neither drive the terminal
// that shows log.txt nor split its line: each control becomes a visible escape; tab stays.
void TestWire::log_file_holds_only_printable_text_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written"); // as the message; the level is the same, upper case
    QTest::newRow("ESC sequence") << QStringLiteral("\x1b[2J\x1b]0;OWNED\x07")
                                  << QStringLiteral("\\x1B[2J\\x1B]0;OWNED\\x07");
    QTest::newRow("VT and FF") << QStringLiteral("A\vB\fC") << QStringLiteral("A\\x0BB\\x0CC");
    QTest::newRow("NEL") << QStringLiteral("A") + QChar(0x85) + QStringLiteral("B") << QStringLiteral("A\\u0085B");
    QTest::newRow("line and paragraph separators")
        << QStringLiteral("A") + QChar(0x2028) + QStringLiteral("B") + QChar(0x2029) + QStringLiteral("C")
        << QStringLiteral("A\\u2028B\\u2029C");
    QTest::newRow("NUL, DEL, other C1") << QStringLiteral("A") + QChar(0) + QChar(0x7f) + QChar(0x9b) +
                                               QStringLiteral("B")
                                        << QStringLiteral("A\\x00\\x7F\\u009BB");
    QTest::newRow("tab and letters stay") << QStringLiteral("T\tÄ€") << QStringLiteral("T\tÄ€");
}

void TestWire::log_file_holds_only_printable_text()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    // The same text goes in the level, after WARN, and in the message, after m:, so one row checks
    // both fields.
    const DeviceMessage payload{{"level", ("WARN" + text).toStdString()}, {"message", ("m:" + text).toStdString()}};
    QVERIFY(device_log::append_entry(path, payload));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString line = QString::fromUtf8(file.readAll());
#ifdef Q_OS_WIN
    const QLatin1String line_end("\r\n"); // written as text, with Windows' line ends
#else
    const QLatin1String line_end("\n");
#endif
    // The entry must end with the platform's line end; the loop below then covers every character
    // before it.
    QVERIFY2(line.endsWith(line_end), qPrintable(line));
    const QString content = line.chopped(line_end.size());
    for (const QChar c : content) {
        const char16_t code = c.unicode();
        // Allowed: tab, and anything at or above space that is not DEL, a C1 control, U+2028 or
        // U+2029; a failure prints the offending code in hex.
        QVERIFY2(code == u'\t' || (code >= 0x20 && code != 0x7f && !(code >= 0x80 && code <= 0x9f) && code != 0x2028 &&
                                   code != 0x2029),
                 qPrintable(QString::number(code, 16)));
    }
    // Both fields must come out escaped the same way, joined as level, colon, message.
    QVERIFY2(content.endsWith(" WARN" + written + ": m:" + written), qPrintable(content));
}

QTEST_GUILESS_MAIN(TestWire)
#include "test_wire.moc"
