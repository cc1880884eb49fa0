/*
 * Table-driven checks of two version rules: is_newer, which orders version texts by number and
 * release stage, and decide_firmware_check, which decides from the last check's day, the
 * instrument's firmware version and the shipped image's version whether to record today and
 * whether to offer an update. Each _data slot fills a table that the slot of the same name reads
 * row by row with QFETCH and compares against one call.
 */
#include <QTest>

#include "core/version.h"

class TestVersion : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newer_data()
    {
        // Each row asks whether candidate is newer than current; false covers older, equal and any
        // text the rule does not accept.
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("newer");
        // Missing parts count as zero, so 1.0 and 1.0.0 are equal in either order and neither is
        // newer.
        QTest::newRow("missing trailing zero equal") << "1.0"
                                                     << "1.0.0" << false;
        QTest::newRow("missing trailing zero equal, reversed") << "1.0.0"
                                                               << "1.0" << false;
        // Parts compare as numbers: 10 beats 9 although the text sorts the other way; leading
        // zeros are ignored and a part too long for a 64-bit integer still compares by value.
        QTest::newRow("numeric not text") << "1.0.10"
                                          << "1.0.9" << true;
        QTest::newRow("older numeric") << "1.0.9"
                                       << "1.0.10" << false;
        QTest::newRow("same as running") << "1.0.34"
                                         << "1.0.34" << false;
        QTest::newRow("1.0.4 older than 1.0.34") << "1.0.4"
                                                 << "1.0.34" << false;
        QTest::newRow("1.0.35 newer") << "1.0.35"
                                      << "1.0.34" << true;
        QTest::newRow("1.1 newer") << "1.1"
                                   << "1.0.34" << true;
        // A lower-case v in front is accepted; the upper-case V row below is not, so it yields
        // false.
        QTest::newRow("v prefix") << "v1.0.35"
                                  << "1.0.34" << true;
        QTest::newRow("more parts") << "1.0.34.1"
                                    << "1.0.34" << true;
        QTest::newRow("leading zeros") << "1.0.010"
                                       << "1.0.9" << true;
        QTest::newRow("huge number") << "1.0.99999999999999999999999"
                                     << "1.0.34" << true;
        // Stages rank dev, then a, b, rc, then the plain release, then post; within one stage the
        // number after the mark decides numerically, so rc10 beats rc2.
        QTest::newRow("dev older than pre") << "1.1a1"
                                            << "1.1.dev5" << true;
        QTest::newRow("pre older than release") << "1.1"
                                                << "1.1rc2" << true;
        QTest::newRow("release older than post") << "1.1.post1"
                                                 << "1.1" << true;
        QTest::newRow("a before b") << "1.1b1"
                                    << "1.1a9" << true;
        QTest::newRow("b before rc") << "1.1rc1"
                                     << "1.1b9" << true;
        QTest::newRow("pre numbers") << "1.1rc2"
                                     << "1.1rc10" << false;
        QTest::newRow("post numbers") << "1.1.post10"
                                      << "1.1.post9" << true;
        // The release numbers are compared before the stage, so any stage of 1.1 outranks 1.0 and
        // its post releases.
        QTest::newRow("release newer than older post") << "1.1"
                                                       << "1.0.post9" << true;
        QTest::newRow("pre of newer release") << "1.1a1"
                                              << "1.0.34" << true;
        QTest::newRow("dev not newer than release") << "1.0.35.dev1"
                                                    << "1.0.35" << false;
        // Text the rule cannot read, on either side, never counts as newer: a word, an empty text,
        // a trailing dot, a blank inside, a stage mark with no number, or two stage marks.
        QTest::newRow("garbage candidate") << "latest"
                                           << "1.0.34" << false;
        QTest::newRow("garbage current") << "1.0.35"
                                         << "abc" << false;
        QTest::newRow("empty candidate") << ""
                                         << "1.0.34" << false;
        QTest::newRow("trailing dot") << "1.0."
                                      << "0.9" << false;
        QTest::newRow("blank inside") << "1.0 .35"
                                      << "1.0" << false;
        QTest::newRow("upper-case V") << "V2.0"
                                      << "1.0" << false;
        QTest::newRow("mark without number") << "2.0rc"
                                             << "1.0" << false;
        QTest::newRow("two marks") << "2.0rc1.post1"
                                   << "1.0" << false;
    }
    void newer()
    {
        QFETCH(QString, candidate);
        QFETCH(QString, current);
        QFETCH(bool, newer);
        QCOMPARE(version::is_newer(candidate, current), newer);
        // The second identical call must give the same answer, so is_newer keeps nothing between
        // calls.
        QCOMPARE(version::is_newer(candidate, current), newer);
    }

    void daily_firmware_check_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("instrument");
        QTest::addColumn<QString>("shipped");
        QTest::addColumn<bool>("store");
        QTest::addColumn<bool>("offer");
        // "-" stands for a missing value.
        QTest::newRow("already checked today") << "2026-12-16"
                                               << "1.0.3"
                                               << "1.0.4" << false << false;
        // A newer shipped image both records today and offers the update, on a first check or
        // after an earlier day; a check already made today does neither.
        QTest::newRow("newer image, first check") << "-"
                                                  << "1.0.3"
                                                  << "1.0.4" << true << true;
        QTest::newRow("newer image, checked yesterday") << "2026-12-15"
                                                        << "1.0.3"
                                                        << "1.0.4" << true << true;
        // Equal versions still record the date but offer nothing.
        QTest::newRow("same version") << "2026-12-15"
                                      << "1.0.4"
                                      << "1.0.4" << true << false;
        // Without an instrument version, or with an empty shipped version, nothing is stored and
        // nothing offered.
        QTest::newRow("instrument version unknown") << "2026-12-15"
                                                    << "-"
                                                    << "1.0.4" << false << false;
        QTest::newRow("no shipped version") << "2026-12-15"
                                            << "1.0.3"
                                            << "" << false << false;
    }
    void daily_firmware_check()
    {
        QFETCH(QString, last);
        QFETCH(QString, instrument);
        QFETCH(QString, shipped);
        QFETCH(bool, store);
        QFETCH(bool, offer);
        // Maps the "-" marker to an empty optional, so a row can stand for a missing last date or
        // instrument version.
        auto opt = [](const QString &v) { return v == "-" ? std::nullopt : std::optional<QString>(v); };
        // Today is passed in fixed, so each row's last date compares against one known day, not
        // the clock.
        const auto decision = version::decide_firmware_check("2026-12-16", opt(last), opt(instrument), shipped);
        QCOMPARE(decision.store_date, store);
        QCOMPARE(decision.offer_update, offer);
    }
};

QTEST_GUILESS_MAIN(TestVersion)
#include "test_version.moc"
