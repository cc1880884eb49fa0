#pragma once

// A pulse library window on a main window with a fake link, for the pulse library tests.

#include <QApplication>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTranslator>
#include <memory>

#include "app/main_window.h"
#include "core/clock.h"
#include "core/config_manager.h"
#include "fake_device_worker.h"
#include "link/instrument_session.h"
#include "offline_config.h"
#include "pulses/manage_pulses_window.h"
#include "pulses/step_editor.h"
#include "scripted_prompts.h"
#include "session_play.h"

struct PulseWindowFixture
{
    // ready: connected and showing USB Mode, so pulse commands may be sent.
    explicit PulseWindowFixture(bool ready = true, const QStringList &names = {}, bool service = true)
    {
        // Requests time out on this clock alone, so that no answer is late by chance.
        clock_source::set_for_tests({{}, [this] { return now_s; }, {}});
        config = std::make_unique<ConfigManager>(dir.filePath(QStringLiteral("config.json")));
        mark_update_checks_done(*config);
        worker = new FakeDeviceWorker;
        mw = std::make_unique<MainWindow>(&translator, config.get(), worker);
        mw->set_modes(service, service);
        worker->clear_sent(); // the service mode asks for the log status; not the library's traffic
        if (ready)
            set_ready();
        // Built here rather than opened through the main window, so that it is not shown.
        const PulseWindowHost host{[this] { return mw->service_mode(); }, [this] { mw->reset_graph(); }};
        window = new ManagePulsesWindow(mw->session(), host, names, mw.get());
    }

    ~PulseWindowFixture() { clock_source::reset_for_tests(); }
    PulseWindowFixture(const PulseWindowFixture &) = delete;
    PulseWindowFixture &operator=(const PulseWindowFixture &) = delete;

    // Lets `ms` pass: requests whose time ran out are reported by the session.
    void pass_ms(int ms)
    {
        now_s += ms / 1000.0;
        mw->session()->deliver(DeviceMessage::object());
    }
    // The fetch on its way gets no answer in time (it stays open for a late answer).
    void fetch_times_out() { pass_ms(PulseLibrary::kGetTimeoutMs + 1); }
    // Every request still open is given up as lost.
    void answers_lost() { pass_ms(InstrumentSession::kDefaultTimeoutMs + InstrumentSession::kDefaultKeepMs + 1); }

    void set_ready()
    {
        session_play::connect_link(mw->session());
        session_play::report_screen(mw->session(), QStringLiteral("USB Mode"));
        session_play::report_safe_to_switch(mw->session(), true);
    }

    void reply(const char *json) { window->handle_pulse_response(DeviceMessage::parse(json)); }
    void reply(const DeviceMessage &payload) { window->handle_pulse_response(payload); }

    // The texts of the list items, "* " marks included.
    QStringList list_texts() const
    {
        QStringList out;
        for (int i = 0; i < window->ui().list_pulses->count(); ++i)
            out.append(window->ui().list_pulses->item(i)->text());
        return out;
    }

    // The pulse commands sent so far with a given action.
    QList<DeviceMessage> pulse_commands(const char *action) const
    {
        QList<DeviceMessage> out;
        for (const auto &m : worker->sent_with("pulse"))
            if (m["pulse"].is_object() && m["pulse"].value("action", "") == action)
                out.append(m["pulse"]);
        return out;
    }

    QStringList got_names() const
    {
        QStringList out;
        for (const auto &c : pulse_commands("get"))
            out.append(QString::fromStdString(c["name"].get<std::string>()));
        return out;
    }

    // Loads the steps of every listed pulse as the instrument would answer "get".
    void answer_gets(const char *steps_json = R"([{"mode": 1, "length": 100, "current": 2.0}])")
    {
        for (int guard = 0; guard < 64 && window->library()->fetching(); ++guard) {
            DeviceMessage r = DeviceMessage::object();
            r["name"] = window->library()->fetching()->toStdString();
            r["steps"] = DeviceMessage::parse(steps_json);
            reply(r);
        }
    }

    StepEditor *editor(int i) const { return window->ui().step_editors.value(i).data(); }

    double now_s = 1000.0;
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    QTranslator translator;
    std::unique_ptr<ConfigManager> config;
    FakeDeviceWorker *worker = nullptr;
    std::unique_ptr<MainWindow> mw;
    ManagePulsesWindow *window = nullptr; // owned by mw
};
