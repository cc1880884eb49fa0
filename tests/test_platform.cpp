#include <QTest>
#include <csignal>

#include "platform/interrupt_watch.h"
#include "platform/system.h"

namespace {
volatile std::sig_atomic_t earlier_handler_calls = 0;

extern "C" void count_earlier_handler(int)
{
    earlier_handler_calls = earlier_handler_calls + 1;
}
} // namespace

// What of src/platform/ behaves on this system in a way no other test reaches.
class TestPlatform : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // An interrupt the program declines (the user keeps the window) leaves the watch on for the
    // next one; once one is taken, the watch takes no more; when it ends, the signal's earlier
    // handling is back.
    void interrupts_reach_the_event_loop()
    {
        if (platform::this_system() == platform::System::Windows)
            QSKIP("a Windows window program has no terminal to be interrupted from");
        earlier_handler_calls = 0;
        const auto earlier = std::signal(SIGINT, count_earlier_handler);
        {
            int calls = 0;
            const platform::InterruptWatch watch([&calls] { return ++calls == 2; });
            QVERIFY(watch.watching());
            std::raise(SIGINT);
            QTRY_COMPARE(calls, 1);
            QVERIFY(watch.watching());
            std::raise(SIGINT);
            QTRY_COMPARE(calls, 2);
            QVERIFY(!watch.watching());
            QCOMPARE(int(earlier_handler_calls), 0);
        }
        std::raise(SIGINT);
        QCOMPARE(int(earlier_handler_calls), 1);
        std::signal(SIGINT, earlier);
    }
};

QTEST_GUILESS_MAIN(TestPlatform)
#include "test_platform.moc"
