// Which fields an answer may set, and when the user's changes wait for the instrument's values.
#include <QStringList>
#include <QTest>

#include "core/field_edits.h"

// Replays a scripted run of requests, edits, resets, answers and lost links against one FieldEdits
// of five fields, and compares what each answer reports.
class TestFieldEdits : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Steps: "request" (keeps the stamp), "edit N", "reset", "answer" (the answer to the oldest
    // open request goes in), "lost link". Reported per answer: the fields it may set ('1') and
    // whether held changes must be sent then.
    void answers_against_edits_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("reported");
        QTest::newRow("answered before any change") << "request; answer"
                                                    << "11111";
        // Field 3 is held, so the answer may not set it, and answer_taken() asks for the held
        // change to be sent.
        QTest::newRow("typed before the first answer: kept and sent with it") << "request; edit 3; answer"
                                                                              << "11101 send";
        QTest::newRow("a reset before the first answer keeps every field") << "request; reset; answer"
                                                                           << "00000 send";
        // The second request is stamped before field 0 changes, so its answer may not set field 0;
        // the values are already known, so nothing is sent.
        QTest::newRow("changed after a later request: a late answer keeps it")
            << "request; answer; request; edit 0; answer"
            << "11111; 01111";
        QTest::newRow("changed before the request: the answer holds it") << "request; answer; edit 2; request; answer"
                                                                         << "11111; 11111";
        // The answer goes to the middle request, stamped before field 1 changed; the last request
        // stays open.
        QTest::newRow("an older request's answer keeps what changed since it")
            << "request; answer; request; edit 1; request; answer"
            << "11111; 10111";
        // Forgetting the values makes the edit to field 4 wait again, so the next answer reports
        // "send".
        QTest::newRow("after a lost link changes wait again") << "request; answer; lost link; request; edit 4; answer"
                                                              << "11111; 11110 send";
    }
    void answers_against_edits()
    {
        QFETCH(QString, steps);
        QFETCH(QString, reported);
        FieldEdits edits(5);
        QList<FieldEdits::Stamp> requests; // open, oldest first
        QStringList log;
        for (const QString &step : steps.split(QLatin1Char(';'))) {
            // simplified() trims the spaces left around each step by splitting on ';', and "lost
            // link" is matched by its first word.
            const QStringList words = step.simplified().split(QLatin1Char(' '));
            if (words.at(0) == QLatin1String("request")) {
                requests.append(edits.stamp());
            } else if (words.at(0) == QLatin1String("edit")) {
                edits.edited(words.at(1).toInt());
                // After any edit, either the values are known or the change is held.
                QVERIFY(edits.values_known() || edits.has_held());
            } else if (words.at(0) == QLatin1String("reset")) {
                edits.edited_all();
            } else if (words.at(0) == QLatin1String("answer")) {
                QString mask;
                // Each answer takes the stamp of the oldest open request, so every answer step
                // needs an unanswered request before it.
                for (const bool settable : edits.settable_by_answer(requests.takeFirst()))
                    mask += settable ? QLatin1Char('1') : QLatin1Char('0');
                if (edits.answer_taken())
                    mask += QStringLiteral(" send");
                // After any answer the values are known and nothing is held.
                QVERIFY(edits.values_known() && !edits.has_held());
                log << mask;
            } else if (words.at(0) == QLatin1String("lost")) {
                edits.forget_values();
            }
        }
        QCOMPARE(log.join(QStringLiteral("; ")), reported);
    }
};

// No QApplication is created; the test needs no widgets.
QTEST_APPLESS_MAIN(TestFieldEdits)
#include "test_field_edits.moc"
