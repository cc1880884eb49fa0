// The rules for requests and their answers, played as scripts of timed events.
#include <QStringList>
#include <QTest>

#include "core/request_ledger.h"

namespace {

// Drives RequestLedger through scripted timelines and compares the text it reports. play splits a
// script into steps, passes each step's time and kinds to open, answer, answer_any, advance or
// end_all, and turns every timeout, loss, answer or disconnection returned into one log entry.
// rules compares that log and the number still open against each row of rules_data. Every request
// opens with a 100 ms timeout and a 1000 ms keep time, so one opened at 0 times out once time
// reaches 100 and is lost at 1100. next_due_time checks the wake-up times the ledger asks for
// directly.
constexpr std::int64_t kTimeoutMs = 100;
constexpr std::int64_t kKeepMs = 1000;

// A kind is the code of the letter's first character, so "A" gives 65; callers pass single
// letters.
int kind_of(const QString &letter)
{
    return letter.at(0).unicode();
}

// Turns a kind back into its one-character name for the log, the inverse of kind_of.
QString name_of(int kind)
{
    return QString(QChar(kind));
}

// Plays "time verb [kinds]" steps separated by ';' (verbs: open, answer, refusal (answers any of
// the kinds), tick (time passes: what is due is reported), disconnect) and writes what the ledger
// reports, one entry per event.
QString play(const QString &script, RequestLedger &ledger)
{
    QStringList log;
    // Within one advance, timeouts are logged before losses, each in the order the ledger returns
    // them.
    const auto report_due = [&log](const RequestLedger::Due &due) {
        for (const RequestLedger::Request &r : due.timed_out)
            log << QStringLiteral("#%1 timed out").arg(r.id);
        for (const RequestLedger::Ended &e : due.ended)
            log << QStringLiteral("#%1 lost").arg(e.request.id);
    };
    // An empty optional means no open request matched; the log then echoes the kinds as the script
    // wrote them, e.g. "unasked AB" for a refusal.
    const auto report_answer = [&log](const std::optional<RequestLedger::Answer> &answer, const QString &kinds) {
        if (!answer)
            log << QStringLiteral("unasked %1").arg(kinds);
        else
            log << QStringLiteral("#%1 %2 answered%3")
                       .arg(answer->request.id)
                       .arg(name_of(answer->request.kind), answer->late ? QStringLiteral(" late") : QString());
    };
    // SkipEmptyParts lets a script end with ';' without producing an empty step.
    for (const QString &step : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // simplified drops the space after each ';' and collapses runs, so words[0] is the time
        // and words[1] the verb.
        const QStringList words = step.simplified().split(QLatin1Char(' '));
        // Times are absolute milliseconds; toLongLong gives 0 for text that is not a number.
        const std::int64_t now = words.at(0).toLongLong();
        const QString verb = words.at(1);
        // Only tick reports timeouts and losses, yet an answer at or past the deadline is still
        // marked late without one, as the row answered at 100 shows.
        if (verb == QLatin1String("tick")) {
            report_due(ledger.advance(now));
        } else if (verb == QLatin1String("open")) {
            ledger.open(kind_of(words.at(2)), now, kTimeoutMs, kKeepMs);
        } else if (verb == QLatin1String("answer")) {
            report_answer(ledger.answer(kind_of(words.at(2)), now), words.at(2));
        } else if (verb == QLatin1String("refusal")) {
            std::vector<int> kinds;
            // Each letter becomes one kind, so "refusal AB" offers kinds 65 and 66 to answer_any.
            for (const QChar c : words.at(2))
                kinds.push_back(c.unicode());
            report_answer(ledger.answer_any(kinds, now), words.at(2));
        } else if (verb == QLatin1String("disconnect")) {
            // end_all returns every request it closes, timed-out ones included, in opening order.
            for (const RequestLedger::Ended &e : ledger.end_all(RequestLedger::EndReason::Disconnected))
                log << QStringLiteral("#%1 disconnected").arg(e.request.id);
        } else {
            // An unknown verb aborts the run rather than silently skipping a step.
            qFatal("unknown verb");
        }
    }
    return log.join(QStringLiteral("; "));
}

} // namespace

class TestRequestLedger : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rules_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("reported");
        QTest::addColumn<int>("left_open");
        QTest::newRow("answered in time") << "0 open A; 99 answer A"
                                          << "#1 A answered" << 0;
        QTest::newRow("answered late after a timeout") << "0 open A; 150 tick; 600 answer A"
                                                       << "#1 timed out; #1 A answered late" << 0;
        QTest::newRow("answered late before the timeout was seen") << "0 open A; 100 answer A"
                                                                   << "#1 A answered late" << 0;
        // The answer at 250 goes to the timed-out #1, not to #2 opened at 200; only the answer at
        // 260 reaches #2.
        QTest::newRow("a late answer is not taken for a newer request")
            << "0 open A; 150 tick; 200 open A; 250 answer A; 260 answer A"
            << "#1 timed out; #1 A answered late; #2 A answered" << 0;
        // The keep time counts from the deadline at 100, not from the tick at 150 that saw it, so
        // #1 is lost at 1100 and not at 1099.
        QTest::newRow("never answered") << "0 open A; 150 tick; 1099 tick; 1100 tick; 1200 answer A"
                                        << "#1 timed out; #1 lost; unasked A" << 0;
        // The first answer comes before anything is open; the second finds only B open, which
        // stays open and gives left_open 1.
        QTest::newRow("answered without being asked") << "0 answer A; 10 open B; 20 answer A"
                                                      << "unasked A; unasked A" << 1;
        // Answers to one kind go oldest first: #1 before #2, with B's #3 answered in between.
        QTest::newRow("two requests of one kind open at once")
            << "0 open A; 10 open A; 20 open B; 30 answer A; 40 answer B; 50 answer A; 60 answer A"
            << "#1 A answered; #3 B answered; #2 A answered; unasked A" << 0;
        // C is never offered, so refusals take #2 (opened at 5) before #3 (at 10), and C's #1 is
        // what stays open.
        QTest::newRow("a refusal answers the oldest of its kinds")
            << "0 open C; 5 open B; 10 open A; 20 refusal AB; 30 refusal AB; 40 refusal AB"
            << "#2 B answered; #3 A answered; unasked AB" << 1;
        // Disconnection ends timed-out #1 and #2 along with #3, leaving nothing for the later
        // answer.
        QTest::newRow("a disconnection with requests open")
            << "0 open A; 10 open B; 150 tick; 160 open A; 170 disconnect; 180 answer A"
            << "#1 timed out; #2 timed out; #1 disconnected; #2 disconnected; #3 disconnected; unasked A" << 0;
    }
    void rules()
    {
        QFETCH(QString, script);
        QFETCH(QString, reported);
        QFETCH(int, left_open);
        // A fresh ledger per row, so ids start at 1 in every script.
        RequestLedger ledger;
        QCOMPARE(play(script, ledger), reported);
        QCOMPARE(ledger.open_count(), left_open);
    }

    // The next due time follows the oldest deadline, then the keep time of a timed-out request.
    void next_due_time()
    {
        RequestLedger ledger;
        QVERIFY(!ledger.next_due_ms());
        const RequestLedger::Id first = ledger.open(1, 0, kTimeoutMs, kKeepMs);
        ledger.open(2, 50, kTimeoutMs, kKeepMs);
        // Deadlines at 100 and 150 are pending; the earlier one wins.
        QCOMPARE(ledger.next_due_ms(), std::optional<std::int64_t>(kTimeoutMs));
        QCOMPARE(ledger.advance(kTimeoutMs).timed_out.size(), std::size_t(1));
        // A timed-out request stays open until its keep time passes.
        QVERIFY(ledger.is_open(first));
        QCOMPARE(ledger.next_due_ms(), std::optional<std::int64_t>(50 + kTimeoutMs));
        ledger.advance(50 + kTimeoutMs);
        // With both timed out, the next due time is #1's end at 100 + 1000 = 1100.
        QCOMPARE(ledger.next_due_ms(), std::optional<std::int64_t>(kTimeoutMs + kKeepMs));
        QCOMPARE(ledger.open_count(1), 1);
        QVERIFY(ledger.advance(kTimeoutMs + kKeepMs).ended.size() == 1);
        QVERIFY(!ledger.is_open(first));
        // Ending #1 leaves kind 2's request, still within its keep time.
        QCOMPARE(ledger.open_count(2), 1);
        ledger.end_all(RequestLedger::EndReason::Disconnected);
        // After end_all nothing is pending, so no wake-up time is reported.
        QVERIFY(!ledger.next_due_ms());
    }
};

QTEST_APPLESS_MAIN(TestRequestLedger)
#include "test_request_ledger.moc"
