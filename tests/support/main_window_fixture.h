#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <memory>

#include "app/main_window.h"
#include "core/clock.h"
#include "core/config_manager.h"
#include "fake_device_worker.h"
#include "link/instrument_session.h"
#include "offline_config.h"

// A main window on a fake worker, with its configuration in a temporary folder and a clock the
// test moves by hand.
struct MainWindowFixture
{
    MainWindowFixture()
    {
        clock_source::set_for_tests({[this] { return now; }, [this] { return now; }, {}});
        config = std::make_unique<ConfigManager>(dir.filePath("config.json"));
        mark_update_checks_done(*config);
        worker = new FakeDeviceWorker;
        window = std::make_unique<MainWindow>(&translator, config.get(), worker);
        window->session()->keep_alive_timer()->stop(); // tests run the periodic pass themselves
    }
    ~MainWindowFixture()
    {
        window.reset();
        clock_source::reset_for_tests();
    }
    void advance(double seconds) { now += seconds; }

    double now = 1000.0;
    QTemporaryDir dir;
    QTranslator translator;
    std::unique_ptr<ConfigManager> config;
    FakeDeviceWorker *worker = nullptr;
    std::unique_ptr<MainWindow> window;
};
