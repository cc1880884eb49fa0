#include <QApplication>
#include <QTest>
#include <QTranslator>

#include "app/main_window.h"
#include "core/config_manager.h"
#include "fake_device_worker.h"
#include "link/instrument_session.h"

class TestSmoke : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void builds_main_window_with_fake_worker()
    {
        ConfigManager config(QDir::temp().filePath("velora-smoke-config.json"));
        QTranslator translator;
        auto *worker = new FakeDeviceWorker;
        MainWindow window(&translator, &config, worker);
        QVERIFY(window.ui().plot_widget != nullptr);
        QCOMPARE(window.session()->worker(), worker);
        QCOMPARE(worker->parent(), window.session()); // the session owns the link
    }
};

QTEST_MAIN(TestSmoke)
#include "test_smoke.moc"
