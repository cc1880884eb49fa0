// The pulse library's synchronisation rules, driven without any window: commands are collected as
// they are sent, replies are handed in as the instrument would answer, tied to their requests by
// the same rules the session keeps.

#include <QSignalSpy>
#include <QtTest>

#include "core/pulse_library.h"
#include "core/request_ledger.h"

namespace {

constexpr const char *kLoadedSteps = R"([{"mode": 1, "length": 100, "current": 2.0}])";

struct Harness
{
    static constexpr int kTimeoutMs = 1000;
    static constexpr int kKeepMs = 10000;
    bool ready = true;
    QList<DeviceMessage> sent;
    RequestLedger ledger;
    std::int64_t now_ms = 0;
    PulseLibrary library{[this](RequestKind kind, const DeviceMessage &m) {
                             sent.append(m);
                             return ledger.open(static_cast<int>(kind), now_ms, kTimeoutMs, kKeepMs);
                         },
                         [this] { return ready; }};

    void reply(const DeviceMessage &payload)
    {
        DeviceMessage message = DeviceMessage::object();
        message["pulse"] = payload;
        for (const std::vector<RequestKind> &kinds : instrument_requests::answers_in(message)) {
            std::vector<int> ledger_kinds;
            for (const RequestKind kind : kinds)
                ledger_kinds.push_back(static_cast<int>(kind));
            if (const auto answer = ledger.answer_any(ledger_kinds, now_ms))
                library.on_answered(answer->request.id, static_cast<RequestKind>(answer->request.kind), payload,
                                    answer->late);
            else
                library.on_unasked(payload);
        }
    }
    void pass_ms(int ms)
    {
        now_ms += ms;
        const RequestLedger::Due due = ledger.advance(now_ms);
        for (const RequestLedger::Request &r : due.timed_out)
            library.on_timed_out(r.id, static_cast<RequestKind>(r.kind));
        for (const RequestLedger::Ended &e : due.ended)
            library.on_request_ended(e.request.id, static_cast<RequestKind>(e.request.kind), RequestEndReason::Lost);
    }
    void reply(const char *json) { reply(DeviceMessage::parse(json)); }

    // The inner objects of the pulse commands sent with `action`.
    QList<DeviceMessage> commands(const char *action) const
    {
        QList<DeviceMessage> out;
        for (const DeviceMessage &m : sent)
            if (m.contains("pulse") && m["pulse"].value("action", "") == action)
                out.append(m["pulse"]);
        return out;
    }

    // Answers every fetch as the instrument would, until none is on its way.
    void answer_gets()
    {
        for (int guard = 0; guard < 64 && library.fetching(); ++guard) {
            DeviceMessage r = DeviceMessage::object();
            r["name"] = library.fetching()->toStdString();
            r["steps"] = DeviceMessage::parse(kLoadedSteps);
            reply(r);
        }
    }

    // Opens on the instrument's names and loads every pulse.
    void open(const QStringList &names)
    {
        library.add_device_names(names);
        library.request_missing();
        answer_gets();
    }

    void set_length(const QString &name, int length)
    {
        QList<EditorStep> steps = library.record(name)->steps;
        steps[0].length = length;
        QVERIFY(library.take_shown_steps(name, steps));
    }

    void saved(const QString &name)
    {
        DeviceMessage r = DeviceMessage::object();
        r["action"] = "saved";
        r["name"] = name.toStdString();
        reply(r);
    }
};

} // namespace

class TestPulseLibrary : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A "saved" reply settles a record only when it still is what was sent, and what every later
    // save of it still on its way sends; anything done meanwhile stays to be saved.
    void save_reply_settles_only_an_unchanged_record_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("final_name");
        QTest::addColumn<bool>("modified_after_first_reply");
        QTest::addColumn<bool>("modified_after_all_replies");
        QTest::newRow("nothing") << QStringLiteral("") << QStringLiteral("a") << false << false;
        QTest::newRow("steps edited") << QStringLiteral("edit") << QStringLiteral("a") << true << true;
        QTest::newRow("steps edited and put back")
            << QStringLiteral("edit and revert") << QStringLiteral("a") << false << false;
        QTest::newRow("renamed") << QStringLiteral("rename") << QStringLiteral("b") << true << true;
        QTest::newRow("saved again unchanged") << QStringLiteral("save again") << QStringLiteral("a") << false << false;
        QTest::newRow("edited and saved again")
            << QStringLiteral("edit and save again") << QStringLiteral("a") << true << false;
    }
    void save_reply_settles_only_an_unchanged_record()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, final_name);
        QFETCH(bool, modified_after_first_reply);
        QFETCH(bool, modified_after_all_replies);

        Harness h;
        h.open({QStringLiteral("a")});
        h.set_length(QStringLiteral("a"), 300);
        h.library.save(QStringLiteral("a"));
        QCOMPARE(h.commands("save").size(), 1);

        if (meanwhile.startsWith(QLatin1String("edit")))
            h.set_length(QStringLiteral("a"), 400);
        if (meanwhile == QLatin1String("edit and revert"))
            h.set_length(QStringLiteral("a"), 300);
        if (meanwhile == QLatin1String("rename"))
            QCOMPARE(h.library.rename(QStringLiteral("a"), QStringLiteral("b")), PulseLibrary::RenameResult::Renamed);
        if (meanwhile.endsWith(QLatin1String("save again")))
            h.library.save(QStringLiteral("a"));

        // One save of a pulse at a time: a save asked for meanwhile goes after this answer.
        QCOMPARE(h.commands("save").size(), 1);
        h.saved(QStringLiteral("a"));
        QVERIFY(h.library.record(final_name));
        QCOMPARE(h.library.record(final_name)->is_modified, modified_after_first_reply);
        QVERIFY(h.library.record(final_name)->ever_saved_to_device);
        for (qsizetype answered = 1; answered < h.commands("save").size(); ++answered)
            h.saved(QStringLiteral("a"));
        QCOMPARE(h.library.record(final_name)->is_modified, modified_after_all_replies);
        QCOMPARE(h.library.any_modified(), modified_after_all_replies);
        QVERIFY(h.library.save_queue().isEmpty());
    }

    // A pulse whose steps do not arrive stays without steps: it is not made up, not saved, and
    // asked for again on the next round of fetches.
    void failed_get_leaves_steps_missing_data()
    {
        QTest::addColumn<bool>("error_first");
        QTest::newRow("no answer") << false;
        QTest::newRow("refused") << true;
    }
    void failed_get_leaves_steps_missing()
    {
        QFETCH(bool, error_first);
        Harness h;
        QSignalSpy errors(&h.library, &PulseLibrary::error_received);
        h.library.add_device_names({QStringLiteral("a"), QStringLiteral("b")});
        h.library.request_missing();
        QCOMPARE(h.library.fetching(), std::optional<QString>(QStringLiteral("a")));
        QVERIFY(h.library.busy());
        QVERIFY(h.library.fetch_request() != 0);
        if (error_first) {
            // The refusal answers the fetch: nothing is left to wait for.
            h.reply(R"({"action": "error", "error": "Pulse not found", "name": "a"})");
            QCOMPARE(errors.size(), 1);
        } else {
            h.pass_ms(Harness::kTimeoutMs + 1);
        }
        QCOMPARE(h.library.fetching(), std::optional<QString>(QStringLiteral("b")));
        h.answer_gets();
        QVERIFY(!h.library.busy());

        const PulseRecord *a = h.library.record(QStringLiteral("a"));
        QVERIFY(a->steps.isEmpty() && !a->loaded_from_device && !a->is_modified);
        QVERIFY(h.library.steps_missing(QStringLiteral("a")));
        QVERIFY(!h.library.steps_missing(QStringLiteral("b")));
        // A refused pulse is not waited for (an export goes on without it); a timed-out one is.
        QCOMPARE(h.library.has_missing_steps(), !error_first);

        h.set_length(QStringLiteral("b"), 500);
        h.sent.clear();
        h.library.save(QStringLiteral("a"));
        h.library.save_all();
        QCOMPARE(h.commands("save").size(), 1);
        QCOMPARE(h.commands("save")[0]["name"], "b");

        h.saved(QStringLiteral("b"));
        h.sent.clear();
        h.library.request_missing();
        // A refused pulse is asked for again when the user asks for it, not on its own.
        QCOMPARE(h.commands("get").size(), error_first ? 0 : 1);
        if (error_first)
            h.library.request_pulse(QStringLiteral("a"));
        QCOMPARE(h.commands("get").size(), 1);
        QCOMPARE(h.commands("get")[0]["name"], "a");
    }

    // However long the instrument's name list, pulses with unsaved work here stay, after the
    // listed ones; the rest of the library becomes what the instrument lists.
    void long_name_list_keeps_local_unsaved_pulses_data()
    {
        QTest::addColumn<int>("listed");
        QTest::newRow("a full instrument") << kMaxPulses;
        QTest::newRow("more than the instrument should hold") << kMaxPulses + 5;
    }
    void long_name_list_keeps_local_unsaved_pulses()
    {
        QFETCH(int, listed);
        Harness h;
        h.open({QStringLiteral("old")});
        const std::optional<QString> added = h.library.add_pulse();
        QCOMPARE(added, std::optional<QString>(QStringLiteral("pulse 1")));
        QVERIFY(h.library.add_step(*added));
        h.set_length(*added, 321);

        DeviceMessage names = DeviceMessage::array();
        QStringList expected;
        for (int i = 0; i < listed; ++i) {
            names.push_back(QStringLiteral("p%1").arg(i).toStdString());
            expected.append(QStringLiteral("p%1").arg(i));
        }
        expected.append(*added);
        h.sent.clear();
        h.reply(names);

        QCOMPARE(h.library.order(), expected);
        QVERIFY(!h.library.record(QStringLiteral("old")));
        const PulseRecord *kept = h.library.record(*added);
        QVERIFY(kept->is_modified && kept->is_new);
        QCOMPARE(kept->steps.value(0).length, 321);
        QVERIFY(h.library.full());
        QVERIFY(!h.library.add_pulse());
        // The listed pulses are fetched, one at a time.
        QCOMPARE(h.commands("get").size(), 1);
        QCOMPARE(h.library.fetching(), std::optional<QString>(QStringLiteral("p0")));
    }

    // Not ready for pulse commands (not connected, or not in USB Mode): nothing is sent and the
    // library does not wait for anything.
    void nothing_is_sent_while_not_ready()
    {
        Harness h;
        h.ready = false;
        h.library.add_device_names({QStringLiteral("a")});
        h.library.request_missing();
        h.library.request_pulse(QStringLiteral("a"));
        QVERIFY(!h.library.busy());
        const std::optional<QString> added = h.library.add_pulse();
        QVERIFY(added && h.library.add_step(*added));
        h.library.save_all();
        QVERIFY(h.sent.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPulseLibrary)
#include "test_pulse_library.moc"
