// The typed decoders of the instrument's unasked families: what each one reads from a family, and
// what it leaves alone when members are missing or of another type.
#include <QTest>

#include "core/protocol.h"

namespace {

// Three states, so a missing flag ("-") is told apart from a false one ("0").
QString flag_text(const std::optional<bool> &flag)
{
    return flag ? (*flag ? QStringLiteral("1") : QStringLiteral("0")) : QStringLiteral("-");
}

// Quotes present text, so an empty string shows as "" while a missing one shows as "-".
QString opt_text(const std::optional<QString> &text)
{
    return text ? QLatin1Char('"') + *text + QLatin1Char('"') : QStringLiteral("-");
}

// One line per decoded value, so a table row names everything the decoder produced.
QString decoded(const QString &decoder, const DeviceMessage &family)
{
    // Used when a decoder returns nothing at all, as opposed to a report in which every member is
    // empty.
    const QString none = QStringLiteral("none");
    if (decoder == QLatin1String("screen")) {
        const auto u = protocol::decode_screen(family);
        if (!u)
            return none;
        // Keys are written in the order up, down, back, enter, start, one character each. The
        // frame reads "-" when it was not announced, its hex when it came as text, and "announced"
        // otherwise.
        return QStringLiteral("mode=%1 safe=%2 screen=%3 keys=%4%5%6%7%8 frame=%9")
            .arg(opt_text(u->mode), flag_text(u->safe_to_switch), opt_text(u->screen), flag_text(u->keys.up),
                 flag_text(u->keys.down), flag_text(u->keys.back), flag_text(u->keys.enter), flag_text(u->keys.start),
                 !u->frame_announced ? QStringLiteral("-")
                 : u->frame_hex      ? QString::fromStdString(*u->frame_hex)
                                     : QStringLiteral("announced"));
    }
    if (decoder == QLatin1String("system")) {
        const auto s = protocol::decode_system_status(family);
        // Each version is quoted text; it can be absent on its own.
        return s ? QStringLiteral("fw=%1 hw=%2").arg(opt_text(s->firmware), opt_text(s->hardware)) : none;
    }
    if (decoder == QLatin1String("log")) {
        const auto e = protocol::decode_log_entry(family);
        // A log entry needs both level and message; with either one missing the decoder returns
        // nothing.
        return e ? QStringLiteral("%1: %2").arg(e->level, e->message) : none;
    }
    if (decoder == QLatin1String("level")) {
        const auto level = protocol::decode_logging_level(family);
        return level ? *level : none;
    }
    if (decoder == QLatin1String("pulse")) {
        const auto status = protocol::decode_pulse_status(family);
        // The status is dumped as compact JSON, so the row sees it exactly as decoded.
        return status ? QString::fromStdString(status->dump()) : none;
    }
    // An unknown decoder name cannot match any expected value, so a mistyped row fails.
    return QStringLiteral("unknown decoder");
}

} // namespace

class TestProtocol : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void decodes_as_tolerantly_as_before_data()
    {
        QTest::addColumn<QString>("decoder");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("expected");
        // The decoder name is read as Latin-1; the family and the expected text are read as UTF-8.
        const auto row = [](const char *name, const char *decoder, const char *family, const char *expected) {
            QTest::newRow(name) << QString::fromLatin1(decoder) << QString::fromUtf8(family)
                                << QString::fromUtf8(expected);
        };
        row("screen: full report", "screen",
            R"({"mode":"auto","safe":true,"screen":"Main","up":true,"down":false,"back":false,"enter":true,"start":false,"frame":"00ff"})",
            R"(mode="auto" safe=1 screen="Main" keys=10010 frame=00ff)");
        // An empty object still decodes into a report with every member unknown, unlike a
        // non-object, which gives none.
        row("screen: nothing known", "screen", "{}", "mode=- safe=- screen=- keys=----- frame=-");
        // Members of another type are left out one by one, never the whole report.
        row("screen: wrong types", "screen", R"({"mode":1,"safe":"yes","screen":null,"up":1,"start":true})",
            "mode=- safe=- screen=- keys=----1 frame=-");
        // A frame member of any type announces a frame; only text also carries its hex.
        row("screen: frame not text still announces", "screen", R"({"frame":12})",
            "mode=- safe=- screen=- keys=----- frame=announced");
        row("screen: not an object", "screen", R"("auto")", "none");
        row("system: both", "system", R"({"firmware":"1.4.0","hardware":"C"})", R"(fw="1.4.0" hw="C")");
        // Versions are shown as sent, whatever their type.
        row("system: numbers shown as JSON", "system", R"({"firmware":2,"hardware":[1,"a"]})",
            R"(fw="2" hw="[1,"a"]")");
        row("system: one missing", "system", R"({"hardware":"B"})", R"(fw=- hw="B")");
        row("system: not an object", "system", R"("status")", "none");
        row("log: entry", "log", R"({"level":"info","message":"started"})", "info: started");
        // Both members are dumped as JSON when they are not text, so the entry is still shown.
        row("log: level not text", "log", R"({"level":3,"message":{"a":1}})", R"(3: {"a":1})");
        row("log: no message", "log", R"({"level":"info"})", "none");
        row("log: no level", "log", R"({"message":"x"})", "none");
        row("log: not an object", "log", R"("x")", "none");
        row("level: text", "level", R"({"logging_level":"debug","brightness":5})", "debug");
        // A numeric level comes back as its JSON text, "2".
        row("level: number shown as JSON", "level", R"({"logging_level":2})", "2");
        row("level: other settings only", "level", R"({"brightness":5})", "none");
        row("level: not an object", "level", R"("logging_level")", "none");
        row("pulse: status", "pulse", R"({"status":{"state":"running"}})", R"({"state":"running"})");
        // A library answer carries no status; a status that is not an object is not one.
        row("pulse: library list", "pulse", R"({"names":["a"]})", "none");
        // A null status counts as absent, so even with names present nothing is decoded.
        row("pulse: null status", "pulse", R"({"names":["a"],"status":null})", "none");
        row("pulse: text status", "pulse", R"({"status":"idle"})", "none");
        row("pulse: not an object", "pulse", R"(["a","b"])", "none");
    }
    void decodes_as_tolerantly_as_before()
    {
        QFETCH(QString, decoder);
        QFETCH(QString, family);
        QFETCH(QString, expected);
        // The family is parsed from the row's text, so each row is one whole JSON value.
        QCOMPARE(decoded(decoder, DeviceMessage::parse(family.toStdString())), expected);
    }
};

QTEST_MAIN(TestProtocol)
#include "test_protocol.moc"
