#pragma once

// Random, reproducible sequences of user actions and instrument events against the pulse library
// window, played against an instrument that keeps its own pulse store and answers in order. A
// model of what the user has seen and typed is kept beside it, and after every step:
// - every pulse shown without "* " equals what the instrument holds;
// - nothing the instrument holds changes unless the user saved or deleted that pulse, and a save
//   carries exactly the steps the user has seen and typed (a step never shown or never fetched is
//   not made up);
// - nothing the user typed vanishes, or is shown as saved when it is not;
// - no save overwrites a pulse the instrument holds under a name unless the user knows that
//   pulse to be the one saved (the instrument may hold pulses it has not listed yet).
// The steps the program should send and hold are worked out here from the rules, step member by
// step member, never through the program's own conversion.

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <memory>
#include <optional>
#include <random>

#include "app/main_window.h"
#include "core/clock.h"
#include "core/config_manager.h"
#include "core/pulse_model.h"
#include "fake_device_worker.h"
#include "link/instrument_session.h"
#include "offline_config.h"
#include "pulses/manage_pulses_window.h"
#include "pulses/step_editor.h"
#include "scripted_prompts.h"

struct PulseModelRun
{
    QString violation; // empty: every invariant held
    int step = 0;
    QStringList trace; // what happened, one line per step
};

namespace pulse_model_test {

using Steps = QList<DeviceMessage>; // device steps

inline DeviceMessage array_of(const Steps &steps)
{
    DeviceMessage a = DeviceMessage::array();
    for (const auto &s : steps)
        a.push_back(s);
    return a;
}

inline QString text_of(const DeviceMessage &m)
{
    return QString::fromStdString(m.dump());
}

inline bool is_single_channel(int mode)
{
    return mode >= 0 && mode <= 7;
}

inline bool pwm_mode(int mode)
{
    return mode == 0 || mode == 4 || mode == 8 || mode == 12;
}

// Whether the editor shows a step (single- or two-channel mode 0..7, length in range); others are
// shown read-only.
inline bool showable(const DeviceMessage &s)
{
    const int mode = s.value("mode", 6);
    const int length = s.value("length", 100);
    return (is_single_channel(mode) || is_single_channel(mode - 8)) && length >= 1 && length <= kMaxStepTimeUs;
}

// A step goes back exactly as it came unless it is an ordinary single-channel step with only the
// members the editor shows.
inline bool kept_as_it_came(const DeviceMessage &s)
{
    for (const auto &member : s.items())
        if (member.key() != "mode" && member.key() != "length" && member.key() != "pwm" && member.key() != "current")
            return true;
    return !showable(s) || !is_single_channel(s.value("mode", 6));
}

inline double percent(const DeviceMessage &s)
{
    double v = s.contains("pwm") ? s["pwm"].get<double>() : 0.0;
    if (v > 100.0)
        v = v / 62500.0 * 100.0;
    return std::clamp(v, 0.0, 100.0);
}

inline double amperes(const DeviceMessage &s)
{
    double v = s.contains("current") ? s["current"].get<double>() : 0.0;
    if (v > 30.0)
        v = v / 1000.0;
    return std::clamp(v, 0.0, 30.0);
}

// The step as the user edited it, in the program's units.
inline DeviceMessage typed_form(int mode, int length, double pwm, double current)
{
    DeviceMessage out = DeviceMessage::object();
    out["mode"] = mode;
    out["length"] = length;
    if (pwm_mode(mode))
        out["pwm"] = std::clamp(pwm, 0.0, 100.0);
    else
        out["current"] = std::clamp(current, 0.0, 30.0);
    return out;
}

inline DeviceMessage typed_form(const EditorStep &e)
{
    return typed_form(e.mode, e.length, e.pwm, e.current);
}

// A step the user changed: what the editor shows, and of a step kept as it came, also what the
// editor does not show (its channel, members the program does not know).
inline DeviceMessage edited_form(const DeviceMessage &before, const EditorStep &after)
{
    if (!kept_as_it_came(before))
        return typed_form(after);
    DeviceMessage out = before;
    const int mode = before.value("mode", 6);
    // Only a single-channel mode has a two-channel variant (the service mode's Debug has none).
    out["mode"] = mode >= 8 && mode <= 15 && is_single_channel(after.mode) ? after.mode + 8 : after.mode;
    out["length"] = after.length;
    if (pwm_mode(after.mode)) {
        out["pwm"] = std::clamp(after.pwm, 0.0, 100.0);
        out.erase("current");
    } else {
        out["current"] = std::clamp(after.current, 0.0, 30.0);
        out.erase("pwm");
    }
    return out;
}

// How the program must send back a step it received and nobody changed.
inline DeviceMessage expected_form(const DeviceMessage &s)
{
    if (kept_as_it_came(s))
        return s;
    return typed_form(s.value("mode", 6), s.value("length", 100), percent(s), amperes(s));
}

// How the program must hold a received step: the editor's four members and the step as it came
// when it is to be sent back so.
inline EditorStep held_form(const DeviceMessage &s)
{
    EditorStep e;
    const int mode = s.value("mode", 6);
    e.mode = is_single_channel(mode - 8) ? mode - 8 : mode;
    e.length = s.value("length", 100);
    e.pwm = s.contains("pwm") ? percent(s) : 0.0;
    e.current = s.contains("current") ? amperes(s) : 0.0;
    if (kept_as_it_came(s))
        e.original = s;
    return e;
}

inline DeviceMessage default_first_step()
{
    return typed_form(1, 100, 0.0, 0.0);
}

inline DeviceMessage default_later_step()
{
    return typed_form(6, 100, 0.0, 1.0);
}

// Steps the editor cannot hold all of: none, more than six, or one it cannot read (not an object,
// or a mode or length that is not a number). The program keeps them exactly as they came.
inline bool kept_whole_list(const DeviceMessage &steps)
{
    if (!steps.is_array() || steps.empty() || steps.size() > std::size_t(kMaxSteps))
        return true;
    for (const auto &s : steps)
        if (!s.is_object() || !s.value("mode", DeviceMessage()).is_number() ||
            !s.value("length", DeviceMessage()).is_number())
            return true;
    return false;
}

// The steps of an answer as the program must take them: as they came when it cannot hold them
// all, else each in the form it sends back.
inline Steps normalise(const DeviceMessage &steps)
{
    Steps out;
    if (kept_whole_list(steps)) {
        if (steps.is_array())
            for (const auto &s : steps)
                out.append(s);
        return out;
    }
    if (steps.is_array())
        for (const auto &s : steps) {
            if (out.size() >= kMaxSteps)
                break;
            if (s.is_object())
                out.append(expected_form(s));
        }
    if (out.isEmpty())
        out.append(default_first_step());
    return out;
}

// What an import takes: one to six steps, each readable, with its values inside the editor's
// ranges as they are written (nothing is scaled into them).
inline bool importable(const DeviceMessage &steps)
{
    if (!steps.is_array() || steps.empty() || steps.size() > std::size_t(kMaxSteps))
        return false;
    for (const auto &s : steps) {
        if (!s.is_object())
            return false;
        const auto within = [&s](const char *key, double low, double high) {
            return !s.contains(key) ||
                   (s[key].is_number() && s[key].get<double>() >= low && s[key].get<double>() <= high);
        };
        const bool whole = s.value("mode", DeviceMessage(0)).is_number_integer() &&
                           s.value("length", DeviceMessage(100)).is_number_integer();
        if (!whole || !within("length", 1, kMaxStepTimeUs) || !within("pwm", 0, 100) || !within("current", 0, 30))
            return false;
    }
    return true;
}

// The members of a held step that count: mode, length, the value of its mode, and its form as it
// came when kept so.
inline bool same_step(const EditorStep &a, const EditorStep &b)
{
    const bool value = pwm_mode(a.mode) ? a.pwm == b.pwm : a.current == b.current;
    // A step typed here that reads exactly as the instrument's copy is that copy.
    const bool same_form = a.original == b.original || (a.original.is_null() && typed_form(a) == b.original) ||
                           (b.original.is_null() && typed_form(b) == a.original);
    return a.mode == b.mode && a.length == b.length && value && same_form;
}

inline QList<EditorStep> held(const DeviceMessage &steps)
{
    QList<EditorStep> out;
    if (steps.is_array())
        for (const auto &s : steps)
            if (s.is_object() && out.size() < kMaxSteps)
                out.append(held_form(s));
    return out;
}

// Steps the instrument starts with: ordinary ones, raw units, and steps the editor cannot show.
inline const char *const STEP_POOL[] = {
    R"({"mode": 1, "length": 100, "current": 2.0})",    R"({"mode": 0, "length": 400, "pwm": 32767})",
    R"({"mode": 6, "length": 250, "current": 1.234})",  R"({"mode": 12, "length": 50, "pwm": 50.0})",
    R"({"mode": 3, "length": 900, "current": 2500})",   R"({"mode": 17, "length": 300, "current": 2500})",
    R"({"mode": 42, "length": 300, "current": 1.5})",   R"({"mode": 16, "length": 300, "current": 1.0})",
    R"({"mode": 1, "length": 200000, "current": 1.0})", R"({"mode": 1, "length": 80, "current": 2.0, "boost": 7})",
    R"({"mode": 9, "length": 120, "current": 1.5})",    R"({"mode": 13, "length": 60, "current": 3000, "x": [1]})",
};

// A model of one pulse as the user knows it.
struct Pulse
{
    int uid = 0;
    QString name;                  // as shown
    std::optional<Steps> expected; // the steps the user has seen and typed; empty: never arrived
    QString identity;              // the instrument's pulse the user knows this one to be
    bool reset_pending = false;    // "Reset" asked for the instrument's copy
    int reset_request = 0;         // the serial of the fetch "Reset" sent
    bool delete_requested = false;
    bool deleted = false;
};

class Harness
{
public:
    explicit Harness(quint32 seed) : rng_(seed)
    {
        // Requests time out when a step lets time pass, never by the machine's speed.
        clock_source::set_for_tests({{}, [this] { return now_s_; }, {}});
        config_ = std::make_unique<ConfigManager>(dir_.filePath(QStringLiteral("config.json")));
        mark_update_checks_done(*config_);
        worker_ = new FakeDeviceWorker;
        mw_ = std::make_unique<MainWindow>(&translator_, config_.get(), worker_);
        const bool service = coin(2);
        mw_->set_modes(service, service);
        export_path_ = dir_.filePath(QStringLiteral("export.json"));
        import_path_ = dir_.filePath(QStringLiteral("import.json"));

        const bool large = coin(4);
        const int size = large ? kMaxPulses - 1 + pick(3) : 2 + pick(4);
        for (int i = 1; i <= size; ++i) {
            // Names as the instrument may list them: spaces around and non-ASCII letters included.
            QString name = !large && i <= 2 ? QStringLiteral("pulse %1").arg(i) : QStringLiteral("inj %1").arg(i);
            if (i == 3)
                name = QStringLiteral("Форсунка %1").arg(i);
            else if (i == 4)
                name = QStringLiteral(" inj %1 ").arg(i);
            store_.append({name, random_steps(1 + pick(3))});
        }
        note(QStringLiteral("instrument holds %1 pulses, service mode %2").arg(size).arg(mw_->service_mode()));
        connect_instrument();
        mw_->request_manage_pulses_window();
        pump();
    }

    ~Harness() { clock_source::reset_for_tests(); }
    Harness(const Harness &) = delete;
    Harness &operator=(const Harness &) = delete;

    PulseModelRun run(int steps)
    {
        PulseModelRun result;
        for (int i = 0; i < steps && violation_.isEmpty(); ++i) {
            result.step = i;
            list_delivered_ = false;
            one_step();
            if (violation_.isEmpty())
                check();
            // Everything posted is handled now: left waiting, posted events of every sequence
            // pile up in the one process and each later step pays for all of them.
            QCoreApplication::sendPostedEvents();
        }
        result.violation = violation_;
        result.trace = trace_;
        return result;
    }

private:
    struct Entry
    {
        QString name;
        DeviceMessage steps;
        int writer = -1; // the pulse whose save wrote it; -1: the instrument's own
    };
    struct Command
    {
        DeviceMessage pulse; // the inner object
        int uid = -1;
        bool abandoned = false; // the session gave its request up before the answer came
        int serial = 0;         // the order in which it was sent
    };
    // A request the session holds open, as the session sees it: an answer belongs to the oldest
    // open request of its kind, a refusal to the oldest of any kind.
    struct OpenRequest
    {
        std::string action;
        QString name;
        int serial = 0;
    };
    struct Reply
    {
        DeviceMessage pulse;
        Command command;
    };

    // ------------------------------------------------------------------ randomness

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool coin(int one_in) { return pick(one_in) == 0; }

    DeviceMessage random_steps(int n)
    {
        // Now and then steps the editor cannot show whole: too many, none, or one it cannot read.
        if (pick(8) == 0) {
            const int kind = pick(3);
            n = kind == 0 ? kMaxSteps + 1 + pick(2) : kind == 1 ? 0 : 2;
            DeviceMessage a = random_steps_from_pool(n);
            if (kind == 2)
                a.insert(a.begin() + 1, DeviceMessage::parse(R"({"mode": 1, "length": null, "current": 1.0})"));
            return a;
        }
        return random_steps_from_pool(n);
    }

    DeviceMessage random_steps_from_pool(int n)
    {
        DeviceMessage a = DeviceMessage::array();
        for (int i = 0; i < n; ++i)
            a.push_back(DeviceMessage::parse(STEP_POOL[pick(std::size(STEP_POOL))]));
        return a;
    }

    void note(const QString &line) { trace_.append(line); }
    void fail(const QString &why)
    {
        if (violation_.isEmpty())
            violation_ = why;
    }

    // ------------------------------------------------------------------ model lookups

    ManagePulsesWindow *w() const { return mw_->manage_pulses_window(); }

    Pulse *by_uid(int uid)
    {
        for (Pulse &p : pulses_)
            if (p.uid == uid && !p.deleted)
                return &p;
        return nullptr;
    }
    Pulse *by_name(const QString &name)
    {
        for (Pulse &p : pulses_)
            if (p.name == name && !p.deleted)
                return &p;
        return nullptr;
    }
    Pulse *owner_of(const QString &entry)
    {
        for (Pulse &p : pulses_)
            if (!p.deleted && !entry.isEmpty() && p.identity == entry)
                return &p;
        return nullptr;
    }
    Pulse *current() { return w() && w()->current_pulse_name() ? by_name(*w()->current_pulse_name()) : nullptr; }
    qsizetype store_index(const QString &name) const
    {
        for (qsizetype i = 0; i < store_.size(); ++i)
            if (store_[i].name == name)
                return i;
        return -1;
    }
    bool in_sync(const Pulse &p) const
    {
        const qsizetype i = store_index(p.name);
        return p.expected && i >= 0 && normalise(store_[i].steps) == *p.expected;
    }
    bool unsaved(const Pulse &p) const { return p.expected && !in_sync(p); }
    Pulse &add_model_pulse(const QString &name, std::optional<Steps> expected, const QString &identity)
    {
        pulses_.append(Pulse{next_uid_++, name, std::move(expected), identity});
        return pulses_.last();
    }

    // ------------------------------------------------------------------ the link

    void connect_instrument()
    {
        connected_ = true;
        in_usb_mode_ = true;
        worker_->connect_instrument();
        worker_->inject(DeviceMessage::parse(R"({"ui": {"screen": "USB Mode", "mode": "auto", "safe": true}})"));
        pump();
    }

    void disconnect_instrument()
    {
        connected_ = false;
        inbox_.clear();
        outbox_.clear();
        // Their answers can no longer come; whether they were done, the next list tells.
        for (const auto &sent : std::as_const(saves_out_))
            unconfirmed_names_ += sent.second;
        saves_out_.clear();
        open_requests_.clear();
        worker_->disconnect_instrument();
        if (w())
            w()->guard_usb_mode();
        pump();
    }

    // Lets time pass; the session reports the requests whose time ran out.
    void pass_ms(int ms)
    {
        now_s_ += ms / 1000.0;
        mw_->session()->deliver(DeviceMessage::object());
    }

    // Takes what the window sent: the link passes it to the instrument while connected.
    void pump()
    {
        while (sent_seen_ < worker_->sent.size()) {
            const DeviceMessage m = worker_->sent[sent_seen_++];
            if (!m.is_object() || !m.contains("pulse") || !m["pulse"].is_object())
                continue;
            Command c{m["pulse"]};
            c.serial = ++next_serial_;
            if (connected_ && c.pulse.value("action", "") != "cycle") // a run expects no answer
                open_requests_.append(
                    {c.pulse.value("action", ""), QString::fromStdString(c.pulse.value("name", "")), c.serial});
            attribute(c);
            if (connected_)
                inbox_.append(c);
        }
    }

    // Ties a command to the pulse it was sent for and checks what it carries.
    void attribute(Command &c)
    {
        const std::string action = c.pulse.value("action", "");
        const QString name = QString::fromStdString(c.pulse.value("name", ""));
        if (action == "save") {
            const QString shown =
                c.pulse.contains("new_name") ? QString::fromStdString(c.pulse["new_name"].get<std::string>()) : name;
            Pulse *p = by_name(shown);
            if (!p)
                return fail(QStringLiteral("a save for %1, which is not shown").arg(shown));
            c.uid = p->uid;
            if (!p->expected)
                return fail(QStringLiteral("saving %1 sends steps that never arrived from the instrument: %2")
                                .arg(shown, text_of(c.pulse["steps"])));
            if (c.pulse["steps"] != array_of(*p->expected))
                return fail(QStringLiteral("saving %1 sends %2, the user has %3")
                                .arg(shown, text_of(c.pulse["steps"]), text_of(array_of(*p->expected))));
            const QString new_name = QString::fromStdString(c.pulse.value("new_name", ""));
            check_touches(*p, action, {name, new_name});
            // The instrument may hold a pulse under the name saved to that it has not listed yet:
            // only the pulse the user knows under it, or this pulse's own earlier copy, may go.
            const QString target = new_name.isEmpty() ? name : new_name;
            const qsizetype held_at = store_index(target);
            if (held_at >= 0 && p->identity != target && store_[held_at].writer != p->uid)
                fail(QStringLiteral(
                         "saving %1 overwrites the instrument's %2, which the user has not seen as this pulse")
                         .arg(shown, target));
            saves_out_.append({p->uid, {name, new_name}});
            // A rename moves the instrument's pulse under `name`: the one the user knows this pulse
            // to be, or a copy this pulse's own earlier save left there.
            if (!new_name.isEmpty() && p->identity != name && store_index(name) >= 0 &&
                store_[store_index(name)].writer != p->uid)
                fail(QStringLiteral("saving %1 renames the instrument's %2, which it is not").arg(shown, name));
        } else if (action == "delete") {
            // The pulse the user asked to delete: a delete may wait for a save's answer, by when
            // another pulse may be selected.
            Pulse *p = nullptr;
            for (qsizetype k = 0; k < deletes_asked_.size() && !p; ++k) {
                Pulse *asked = by_uid(deletes_asked_[k]);
                if (asked && (asked->name == name || asked->identity == name)) {
                    p = asked;
                    deletes_asked_.removeAt(k);
                }
            }
            if (!p && !deletes_asked_.isEmpty())
                p = by_uid(deletes_asked_.takeFirst());
            if (p) {
                check_touches(*p, action, {name});
                c.uid = p->uid;
                // Dropped by the link while disconnected, it leaves the pulse as it was.
                p->delete_requested = p->delete_requested || connected_;
            }
        } else if (action == "get") {
            Pulse *p = by_name(name);
            if (!p)
                p = owner_of(name);
            if (p) {
                c.uid = p->uid;
                if (resetting_) {
                    p->reset_pending = true;
                    p->reset_request = c.serial;
                }
            }
        } else if (action == "cycle") {
            Pulse *p = current();
            if (!p || !p->expected)
                return fail(QStringLiteral("running steps that never arrived: %1").arg(text_of(c.pulse["steps"])));
            // Until the user sets the "Voltage Graph" box, steps go as they came; once set, it
            // chooses the channel variant of every step the editor shows.
            const bool graph = w()->ui().chk_voltage_graph->isChecked();
            Steps wanted;
            for (DeviceMessage s : *p->expected) {
                if (graph_chosen_ && showable(s)) {
                    const int mode = s["mode"].get<int>();
                    const int single = is_single_channel(mode) ? mode : mode - 8;
                    s["mode"] = graph ? single + 8 : single;
                }
                wanted.append(s);
            }
            if (c.pulse["steps"] != array_of(wanted))
                return fail(QStringLiteral("running %1 sends %2, the user has %3")
                                .arg(p->name, text_of(c.pulse["steps"]), text_of(array_of(wanted))));
        }
    }

    // ------------------------------------------------------------------ the instrument

    void instrument_works()
    {
        if (inbox_.isEmpty())
            return;
        const Command c = inbox_.takeFirst();
        const std::string action = c.pulse.value("action", "");
        const QString name = QString::fromStdString(c.pulse.value("name", ""));
        const int fate = pick(100);
        if (fate < 6) {
            note(QStringLiteral("  instrument never received %1").arg(text_of(c.pulse)));
            return;
        }
        const auto error = [&](const char *text) {
            DeviceMessage e = DeviceMessage::object();
            e["action"] = "error";
            e["error"] = text;
            e["name"] = name.toStdString();
            return e;
        };
        DeviceMessage reply;
        if (fate < 12 && action != "list" && action != "cycle") {
            reply = error("Flash busy");
        } else if (action == "list") {
            reply = DeviceMessage::array();
            for (const Entry &e : store_)
                reply.push_back(e.name.toStdString());
        } else if (action == "get") {
            const qsizetype i = store_index(name);
            if (i < 0)
                reply = error("Pulse not found");
            else
                reply = DeviceMessage{{"name", name.toStdString()}, {"steps", store_[i].steps}};
        } else if (action == "save") {
            const QString new_name = QString::fromStdString(c.pulse.value("new_name", ""));
            // A rename names the pulse the instrument holds, unless this pulse's earlier save has
            // renamed it already.
            const qsizetype renamed = store_index(new_name);
            if (!new_name.isEmpty() && store_index(name) < 0 && (renamed < 0 || store_[renamed].writer != c.uid))
                fail(QStringLiteral("a save renames the instrument's %1, which it no longer holds").arg(name));
            if (!new_name.isEmpty()) {
                const qsizetype old = store_index(name);
                if (old >= 0)
                    store_.removeAt(old);
            }
            const QString stored = new_name.isEmpty() ? name : new_name;
            const qsizetype i = store_index(stored);
            if (i >= 0)
                store_[i] = {stored, c.pulse["steps"], c.uid};
            else
                store_.append({stored, c.pulse["steps"], c.uid});
            // Either name may come back.
            const QString answered = !new_name.isEmpty() && coin(2) ? new_name : name;
            reply = DeviceMessage{{"action", "saved"}, {"name", answered.toStdString()}};
        } else if (action == "delete") {
            const qsizetype i = store_index(name);
            // A delete names the pulse as the instrument holds it.
            const Pulse *asked = by_uid(c.uid);
            for (const Entry &e : std::as_const(store_))
                if (i < 0 && asked && e.writer == c.uid && e.name != name)
                    fail(QStringLiteral("deleting %1 names %2, the instrument holds it as %3")
                             .arg(asked->name, name, e.name));
            if (i < 0) {
                reply = error("Pulse not found");
            } else {
                store_.removeAt(i);
                reply = DeviceMessage{{"action", "deleted"}, {"name", name.toStdString()}};
            }
        } else {
            return; // a run: nothing changes in the store
        }
        if (fate < 20) {
            note(QStringLiteral("  instrument did %1, its answer is lost").arg(text_of(c.pulse)));
            return;
        }
        note(QStringLiteral("  instrument did %1, answers %2").arg(text_of(c.pulse), text_of(reply)));
        outbox_.append({reply, c});
    }

    // Only the pulse the user saved or deleted may change. What the user knows is what the window
    // has shown when the command leaves: a pulse the instrument holds but has not named yet cannot
    // be told apart from a free name (see the notes on name lists).
    void check_touches(const Pulse &mine, const std::string &action, std::initializer_list<QString> entries)
    {
        for (const QString &entry : entries) {
            const Pulse *owner = owner_of(entry);
            if (owner && owner->uid != mine.uid)
                fail(QStringLiteral("%1 of %2 would change the instrument's %3, which the user knows as %4")
                         .arg(QString::fromStdString(action), mine.name, entry, owner->name));
        }
    }

    void deliver()
    {
        if (outbox_.isEmpty())
            return;
        const Reply r = outbox_.takeFirst();
        note(QStringLiteral("  delivered %1").arg(text_of(r.pulse)));
        const std::string action = r.command.pulse.value("action", "");
        const bool error = r.pulse.is_object() && r.pulse.value("action", "") == "error";
        DeviceMessage message = DeviceMessage::object();
        message["pulse"] = r.pulse;
        const qsizetype shown_before = prompts_.shown.size();
        const int answered_request = tie_answer(action, error, r.pulse);
        worker_->inject(message);
        if (action == "list")
            learn_moved_aside(shown_before);
        Pulse *p = by_uid(r.command.uid);
        if (action == "get" && !p && !error) {
            const QString name = QString::fromStdString(r.pulse["name"].get<std::string>());
            p = by_name(name) ? by_name(name) : owner_of(name);
        }
        if (action == "list") {
            list_delivered_ = true;
            unconfirmed_names_.clear();
            reconcile(); // before the window's next commands are tied to pulses
        } else if (action == "save" && !error) {
            // Answered in order: the oldest save still out under this name is the one answered.
            const QString answered = QString::fromStdString(r.pulse.value("name", ""));
            for (qsizetype i = 0; i < saves_out_.size(); ++i)
                if (saves_out_[i].second.contains(answered)) {
                    saves_out_.removeAt(i);
                    break;
                }
            if (p)
                p->identity =
                    QString::fromStdString(r.command.pulse.value("new_name", r.command.pulse.value("name", "")));
        } else if (action == "delete" && p && !r.command.abandoned) {
            // (An answer nobody waits for any more tells the window nothing: the next list does.)
            if (error) // refused; unless an earlier delete of it went through after all
                p->delete_requested = store_index(QString::fromStdString(r.command.pulse.value("name", ""))) < 0;
            else
                p->deleted = true;
        } else if (action == "get" && !error && p) {
            take_copy(*p, r.pulse, answered_request);
        }
        pump();
        // The same answer once more: it must change nothing. Not an error (any error ends a delete
        // on its way), nor a "saved" while another save under that name is out: answers carry no
        // more than a name, so that one could not be told from the next save's answer.
        bool repeatable = !error && action != "delete";
        if (action == "save") {
            const QString answered = QString::fromStdString(r.pulse.value("name", ""));
            for (const auto &out : std::as_const(saves_out_))
                repeatable = repeatable && !out.second.contains(answered);
        }
        if (repeatable && coin(12) && violation_.isEmpty() && w()) {
            note(QStringLiteral("  delivered again %1").arg(text_of(r.pulse)));
            const qsizetype again_before = prompts_.shown.size();
            const int again_request = tie_answer(action, error, r.pulse);
            Pulse *q = by_uid(r.command.uid);
            if (action == "get" && !q && !error)
                q = by_name(QString::fromStdString(r.pulse["name"].get<std::string>()));
            if (action == "get" && !error && q)
                take_copy(*q, r.pulse, again_request);
            worker_->inject(message);
            if (action == "list") {
                learn_moved_aside(again_before);
                reconcile();
            }
            pump();
        }
    }

    // A copy of the pulse as the window must take it. Answers carry only a name: while "Reset"
    // waits, the answer the session ties to its fetch is the pulse's copy.
    void take_copy(Pulse &p, const DeviceMessage &pulse, int answered_request)
    {
        const Steps steps = normalise(pulse["steps"]);
        const QString name = QString::fromStdString(pulse["name"].get<std::string>());
        if (p.reset_pending && answered_request == p.reset_request) {
            p.expected = steps;
            p.name = name;
            p.identity = name;
            p.reset_pending = false;
        } else if (!p.expected) {
            p.expected = steps;
        }
    }

    // The request the session ties an answer to (its serial; 0: none), closing it as the session
    // does. A copy of another pulse than the one its request asked for answers the oldest open
    // fetch of the pulse it names, as the library takes it.
    int tie_answer(const std::string &action, bool error, const DeviceMessage &pulse)
    {
        qsizetype at = -1;
        for (qsizetype i = 0; i < open_requests_.size() && at < 0; ++i)
            if (error || open_requests_[i].action == action)
                at = i;
        if (at < 0)
            return 0;
        const OpenRequest tied = open_requests_.takeAt(at);
        if (action != "get" || error)
            return tied.serial;
        const QString name = QString::fromStdString(pulse.value("name", ""));
        if (tied.name == name)
            return tied.serial;
        for (qsizetype i = 0; i < open_requests_.size(); ++i)
            if (open_requests_[i].action == "get" && open_requests_[i].name == name)
                return open_requests_.takeAt(i).serial;
        return 0;
    }

    // A name list makes the window give the names of its own pulses up to pulses the instrument
    // holds; it tells the user which, and the model follows what it was told.
    void learn_moved_aside(qsizetype shown_before)
    {
        static const QRegularExpression moved(QStringLiteral("“([^”]*)” is now “([^”]*)”"));
        QList<QPair<Pulse *, QString>> renames;
        for (qsizetype i = shown_before; i < prompts_.shown.size(); ++i) {
            if (prompts_.shown[i].title != QLatin1String("Names Taken"))
                continue;
            for (auto it = moved.globalMatch(prompts_.shown[i].text); it.hasNext();) {
                const auto m = it.next();
                if (Pulse *p = by_name(m.captured(1)))
                    renames.append({p, m.captured(2)});
                else {
                    QStringList known;
                    for (const Pulse &q : std::as_const(pulses_))
                        known.append(q.name + (q.deleted ? QStringLiteral(" (deleted)") : QString()));
                    fail(QStringLiteral("moved %1 aside, which the user does not know (%2; knows %3)")
                             .arg(m.captured(1), prompts_.shown[i].text, known.join(QStringLiteral(", "))));
                }
            }
        }
        for (const auto &r : std::as_const(renames)) {
            note(QStringLiteral("  %1 is now %2").arg(r.first->name, r.second));
            r.first->name = r.second;
        }
    }

    // Time passes with answers still to come: a fetch's second, or every request's timeout (the
    // answers still on their way come late), or the session's whole keep time, after which the
    // requests are given up as lost and what still comes answers requests nobody waits for.
    void time_passes()
    {
        const int kind = pick(6);
        if (kind < 3 && w()->library()->fetch_request() == 0)
            return;
        if (kind < 3) {
            note(QStringLiteral("  no answer within a second"));
            pass_ms(PulseLibrary::kGetTimeoutMs + 1);
        } else if (kind < 5) {
            note(QStringLiteral("  answers are slow: every request's time runs out"));
            pass_ms(InstrumentSession::kDefaultTimeoutMs + 1);
        } else {
            // The instrument did what it was sent long ago; only its answers are late.
            while (!inbox_.isEmpty() && violation_.isEmpty())
                instrument_works();
            note(QStringLiteral("  answers are given up as lost"));
            pass_ms(InstrumentSession::kDefaultTimeoutMs + InstrumentSession::kDefaultKeepMs + 1);
            for (Reply &r : outbox_)
                r.command.abandoned = true;
            open_requests_.clear();
            for (const auto &sent : std::as_const(saves_out_))
                unconfirmed_names_ += sent.second;
            saves_out_.clear();
        }
        for (Pulse &p : pulses_)
            p.reset_pending = false;
        pump();
    }

    // Instrument events while a dialog or question is open.
    void meanwhile()
    {
        for (int i = 0, n = 1 + pick(3); i < n && violation_.isEmpty() && w(); ++i)
            coin(2) ? instrument_works() : deliver();
    }

    // The instrument speaks without being asked: the list, or one pulse, as it holds them.
    void unsolicited()
    {
        if (!connected_)
            return;
        Reply r;
        if (coin(2) || store_.isEmpty()) {
            r.pulse = DeviceMessage::array();
            for (const Entry &e : std::as_const(store_))
                r.pulse.push_back(e.name.toStdString());
            r.command.pulse = DeviceMessage{{"action", "list"}};
        } else {
            const Entry &e = store_[pick(static_cast<int>(store_.size()))];
            r.pulse = DeviceMessage{{"name", e.name.toStdString()}, {"steps", e.steps}};
            r.command.pulse = DeviceMessage{{"action", "get"}, {"name", e.name.toStdString()}};
        }
        note(QStringLiteral("instrument speaks unasked"));
        outbox_.prepend(r);
        deliver();
    }

    // ------------------------------------------------------------------ the user

    bool usable(QWidget *widget) const { return widget && widget->isEnabled() && widget->isVisibleTo(w()); }

    void click(QPushButton *button, const QString &what)
    {
        note(what);
        button->click();
        pump();
    }

    void user_acts()
    {
        ManagePulsesWindow *win = w();
        Pulse *p = current();
        QList<StepEditor *> editors;
        for (const auto &e : std::as_const(win->ui().step_editors))
            if (e)
                editors.append(e);
        switch (pick(17)) {
        case 0:
        case 1: // select a pulse
            if (usable(win->ui().list_pulses) && win->ui().list_pulses->count() > 0) {
                const int row = pick(static_cast<int>(win->ui().list_pulses->count()));
                note(QStringLiteral("select %1").arg(win->ui().list_pulses->item(row)->data(Qt::UserRole).toString()));
                win->ui().list_pulses->setCurrentRow(row);
                pump();
            }
            return;
        case 2:
        case 3:
        case 4: { // edit a field of a step
            if (editors.isEmpty() || !p)
                return;
            const int i = pick(static_cast<int>(editors.size()));
            StepEditor *e = editors[i];
            const EditorStep before = e->to_ui_dict();
            // Only what the user can see can be changed.
            QList<QWidget *> fields;
            for (QWidget *field : std::initializer_list<QWidget *>{e->ui().spin_time, e->ui().combo_mode,
                                                                   e->ui().spin_pwm, e->ui().spin_current})
                if (field->isEnabled() && field->isVisibleTo(e))
                    fields.append(field);
            if (fields.isEmpty())
                return;
            QWidget *field = fields[pick(static_cast<int>(fields.size()))];
            if (field == e->ui().spin_time)
                e->ui().spin_time->setValue(std::array{1, 50, 100, 250, 5000, 130000}[pick(6)]);
            else if (field == e->ui().combo_mode)
                e->ui().combo_mode->setCurrentIndex(pick(e->ui().combo_mode->count()));
            else if (field == e->ui().spin_pwm)
                e->ui().spin_pwm->setValue(std::array{0.0, 12.5, 50.0, 100.0}[pick(4)]);
            else
                e->ui().spin_current->setValue(std::array{0.0, 0.5, 1.25, 30.0}[pick(4)]);
            const EditorStep after = e->to_ui_dict();
            note(QStringLiteral("edit step %1 of %2: %3").arg(i + 1).arg(p->name, text_of(typed_form(after))));
            if (after != before) {
                if (p->expected && i < p->expected->size())
                    (*p->expected)[i] = edited_form((*p->expected)[i], after);
                p->reset_pending = false;
            }
            pump();
            return;
        }
        case 5: // add a step
            if (p && usable(win->ui().btn_add_step)) {
                click(win->ui().btn_add_step, QStringLiteral("add a step to %1").arg(p->name));
                if (p->expected)
                    p->expected->append(p->expected->isEmpty() ? default_first_step() : default_later_step());
                p->reset_pending = false;
            }
            return;
        case 6: { // delete or move a step
            if (editors.isEmpty() || !p || !usable(editors[0]->ui().btn_delete))
                return;
            const int i = pick(static_cast<int>(editors.size()));
            if (coin(2)) {
                click(editors[i]->ui().btn_delete, QStringLiteral("delete step %1 of %2").arg(i + 1).arg(p->name));
                if (p->expected && i < p->expected->size())
                    p->expected->removeAt(i);
            } else {
                const int to = coin(2) ? i - 1 : i + 1;
                click(to < i ? editors[i]->ui().btn_left : editors[i]->ui().btn_right,
                      QStringLiteral("move step %1 of %2 to %3").arg(i + 1).arg(p->name).arg(to + 1));
                if (p->expected && to >= 0 && to < p->expected->size())
                    p->expected->swapItemsAt(i, to);
            }
            p->reset_pending = false;
            return;
        }
        case 7: { // rename
            if (!p || !usable(win->ui().edit_name))
                return;
            // Names the window refuses among them.
            const QStringList pool{"pulse 1", "pulse 2", "pulse 3", "alpha", "beta", "inj 3", "a-b", "abcdefghijklmno"};
            const QString typed = pool[pick(static_cast<int>(pool.size()))];
            note(QStringLiteral("rename %1 to %2").arg(p->name, typed));
            win->ui().edit_name->setText(typed);
            // The field holds at most 14 characters.
            const QString entered = win->ui().edit_name->text().trimmed();
            Q_EMIT win->ui().edit_name->editingFinished();
            if (w() && w()->current_pulse_name() == entered && p->name != entered) {
                p->name = entered;
                p->reset_pending = false;
            }
            pump();
            return;
        }
        case 8: // add a pulse
            if (usable(win->ui().btn_add)) {
                const QStringList before = win->library()->order();
                click(win->ui().btn_add, QStringLiteral("add a pulse"));
                for (const QString &n : std::as_const(win->library()->order()))
                    if (!before.contains(n))
                        add_model_pulse(n, Steps{default_first_step()}, QString());
            }
            return;
        case 9: // delete a pulse
            if (p && usable(win->ui().btn_delete)) {
                deletes_asked_.append(p->uid);
                click(win->ui().btn_delete, QStringLiteral("delete %1").arg(p->name));
                if (!win->library()->pulses().contains(p->name)) {
                    p->deleted = true;
                    deletes_asked_.removeAll(p->uid); // only here: nothing was sent
                }
            }
            return;
        case 10:
            if (usable(win->ui().btn_save))
                click(win->ui().btn_save, QStringLiteral("save %1").arg(p ? p->name : QString()));
            return;
        case 11:
            if (usable(win->ui().btn_save_all))
                click(win->ui().btn_save_all, QStringLiteral("save all"));
            return;
        case 12:
            if (usable(win->ui().chk_voltage_graph) && coin(2)) {
                win->ui().chk_voltage_graph->toggle();
                graph_chosen_ = true;
            }
            if (usable(win->ui().btn_single))
                click(win->ui().btn_single, QStringLiteral("single"));
            else if (usable(win->ui().btn_run))
                click(win->ui().btn_run, QStringLiteral("run"));
            return;
        case 13:
            if (usable(win->ui().btn_reset)) {
                resetting_ = true;
                click(win->ui().btn_reset, QStringLiteral("reset %1").arg(p ? p->name : QString()));
                resetting_ = false;
            } else if (usable(win->ui().btn_fetch_again)) {
                click(win->ui().btn_fetch_again, QStringLiteral("fetch again"));
            }
            return;
        case 14:
            return import_file();
        case 15:
            if (usable(win->ui().btn_export)) {
                prompts_.path_answers = {export_path_};
                if (coin(3))
                    prompts_.meanwhile = {[this] { meanwhile(); }};
                click(win->ui().btn_export, QStringLiteral("export"));
                prompts_.path_answers.clear();
                prompts_.meanwhile.clear();
            }
            return;
        default: { // close: discard or cancel if asked
            if (!usable(win->ui().btn_cancel))
                return;
            const bool discard = coin(3);
            const qsizetype shown_before = prompts_.shown.size();
            prompts_.choice_answers = {discard ? 0 : 1};
            if (coin(3))
                prompts_.meanwhile = {[this] { meanwhile(); }};
            click(win->ui().btn_cancel,
                  discard ? QStringLiteral("close, discard if asked") : QStringLiteral("close, cancel if asked"));
            prompts_.choice_answers.clear();
            prompts_.meanwhile.clear();
            bool asked = false;
            for (qsizetype i = shown_before; i < prompts_.shown.size(); ++i)
                asked = asked || prompts_.shown[i].title == QLatin1String("Unsaved Changes");
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (!w()) {
                for (const Pulse &left : std::as_const(pulses_))
                    if (!asked && !left.deleted && !left.delete_requested && unsaved(left))
                        fail(QStringLiteral("closed without asking while %1 was not saved").arg(left.name));
                pulses_.clear();
                saves_out_.clear();
                graph_chosen_ = false;
                // Closing and opening takes a person far longer than the instrument needs to
                // answer what is still on its way, and than the session waits for an answer;
                // those answers reach no window.
                while (!inbox_.isEmpty())
                    instrument_works();
                for (const Reply &r : std::as_const(outbox_)) {
                    DeviceMessage message = DeviceMessage::object();
                    message["pulse"] = r.pulse;
                    worker_->inject(message);
                }
                outbox_.clear();
                pass_ms(InstrumentSession::kDefaultTimeoutMs + InstrumentSession::kDefaultKeepMs + 1);
                open_requests_.clear();
                note(QStringLiteral("  closed; open again"));
                mw_->request_manage_pulses_window();
                pump();
            }
            return;
        }
        }
    }

    void import_file()
    {
        ManagePulsesWindow *win = w();
        if (!usable(win->ui().btn_import))
            return;
        // Names a user could not type among them, and entries without steps.
        const QStringList pool{"pulse 1", "pulse 2",  "pulse 4",           "alpha", "inj 3", "new A",
                               "new B",   "bad-name", "much too long name"};
        DeviceMessage entries = DeviceMessage::array();
        for (int i = 0, n = 1 + pick(3); i < n; ++i) {
            DeviceMessage e = DeviceMessage::object();
            e["name"] = pool[pick(static_cast<int>(pool.size()))].toStdString();
            e["steps"] = coin(6) ? DeviceMessage::array() : random_steps(1 + pick(coin(4) ? 8 : 3));
            entries.push_back(e);
        }
        QFile out(import_path_);
        if (!out.open(QIODevice::WriteOnly))
            return fail(QStringLiteral("cannot write the import file"));
        out.write(QByteArray::fromStdString(DeviceMessage{{"pulses", entries}}.dump()));
        out.close();

        const int answer = pick(3); // Override, Skip, Cancel
        prompts_.path_answers = {import_path_};
        prompts_.choice_answers = {answer};
        // While the file dialog is open (the conflict question's race is a scripted case: the
        // model applies the import when the window has done it, after any question).
        if (coin(3))
            prompts_.meanwhile = {[this] { meanwhile(); }};
        const qsizetype shown_before = prompts_.shown.size();
        note(QStringLiteral("import %1, answering %2").arg(text_of(entries)).arg(answer));
        win->ui().btn_import->click();
        prompts_.path_answers.clear();
        prompts_.choice_answers.clear();
        prompts_.meanwhile.clear();
        if (!violation_.isEmpty() || !w())
            return;
        // Whether the window asked about names, or refused because pulses were arriving meanwhile.
        bool conflict = false;
        bool refused = false;
        for (qsizetype i = shown_before; i < prompts_.shown.size(); ++i) {
            conflict = conflict || prompts_.shown[i].title == QLatin1String("Name Conflict");
            refused = refused || prompts_.shown[i].title == QLatin1String("Import Pulses");
        }
        // The user's intent, applied to the model before what the window sent is looked at.
        if (!refused && !(conflict && answer == 2)) {
            int count = 0;
            for (const Pulse &q : std::as_const(pulses_))
                count += q.deleted ? 0 : 1;
            for (const auto &e : entries) {
                // Any name the instrument could list is taken.
                const QString name = QString::fromStdString(e["name"].get<std::string>());
                if (name.trimmed().isEmpty() || name.size() > 64 || !importable(e["steps"]))
                    continue;
                Pulse *q = by_name(name);
                if (q && conflict && answer == 1)
                    continue;
                const Pulse *held = owner_of(name);
                bool on_the_way = unconfirmed_names_.contains(name);
                for (const auto &sent : std::as_const(saves_out_))
                    on_the_way = on_the_way || sent.second.contains(name);
                // The instrument holds, or is about to hold, another pulse under this name.
                if (!q && ((held && held->name != name) || on_the_way))
                    continue;
                if (!q && count >= kMaxPulses)
                    break;
                if (q && q->delete_requested) {
                    // The pulse whose delete is on its way is another one than the file's, which
                    // replaces it under its name and ends up on the instrument after the delete.
                    const QString known_as = q->identity;
                    q->name.clear();
                    add_model_pulse(name, normalise(e["steps"]), known_as);
                } else if (q) {
                    // A delete still waiting to go is dropped with the pulse it was for.
                    deletes_asked_.removeAll(q->uid);
                    q->expected = normalise(e["steps"]);
                    q->reset_pending = false;
                } else {
                    add_model_pulse(name, normalise(e["steps"]), QString());
                    ++count;
                }
            }
        }
        pump();
    }

    // ------------------------------------------------------------------ one step

    void one_step()
    {
        if (!connected_ && coin(6)) {
            note(QStringLiteral("instrument connected again"));
            return connect_instrument();
        }
        const int roll = pick(100);
        if (roll < 50)
            return user_acts();
        if (roll < 72)
            return instrument_works();
        if (roll < 90)
            return deliver();
        if (roll < 95)
            return time_passes();
        if (roll < 97) {
            w()->guard_usb_mode(); // the guard timer's tick
            return pump();
        }
        switch (pick(5)) {
        case 0:
            if (connected_) {
                note(QStringLiteral("instrument disconnected"));
                disconnect_instrument();
            }
            return;
        case 1: { // the instrument leaves USB Mode (a key on it) or comes back to it
            const bool back = !in_usb_mode_ || !connected_ ? true : coin(3);
            in_usb_mode_ = back;
            note(back ? QStringLiteral("instrument shows USB Mode") : QStringLiteral("instrument leaves USB Mode"));
            worker_->inject(DeviceMessage::parse(back
                                                     ? R"({"ui": {"screen": "USB Mode", "mode": "auto", "safe": true}})"
                                                     : R"({"ui": {"screen": "Menu", "mode": "auto", "safe": true}})"));
            return pump();
        }
        case 2: {
            const bool service = !mw_->service_mode();
            note(QStringLiteral("service mode %1").arg(service));
            mw_->set_modes(service, service);
            return pump();
        }
        default:
            return unsolicited();
        }
    }

    // ------------------------------------------------------------------ the invariants

    void reconcile()
    {
        ManagePulsesWindow *win = w();
        // Work that vanished is reported before names that turned up (a rename undone shows as both).
        for (Pulse &p : pulses_) {
            if (p.deleted || win->library()->pulses().contains(p.name))
                continue;
            if (unsaved(p) && !p.delete_requested)
                return fail(
                    QStringLiteral("%1 vanished with unsaved steps %2").arg(p.name, text_of(array_of(*p.expected))));
            p.deleted = true;
        }
        for (const QString &name : std::as_const(win->library()->order())) {
            if (by_name(name))
                continue;
            if (!list_delivered_)
                return fail(QStringLiteral("%1 appeared in the list without the instrument naming it").arg(name));
            add_model_pulse(name, std::nullopt, name);
        }
    }

    void check()
    {
        ManagePulsesWindow *win = w();
        reconcile();
        if (!violation_.isEmpty())
            return;
        // A control that does nothing says why.
        const auto &ui = win->ui();
        for (QWidget *control : std::initializer_list<QWidget *>{
                 ui.list_pulses, ui.edit_name, ui.spin_count, ui.spin_ppm, ui.btn_add, ui.btn_delete, ui.btn_import,
                 ui.btn_export, ui.btn_add_step, ui.btn_single, ui.btn_save, ui.btn_save_all, ui.btn_run, ui.btn_reset,
                 ui.chk_voltage_graph, ui.btn_fetch_again})
            if (!control->isEnabled() && control->toolTip().isEmpty())
                return fail(QStringLiteral("%1 is disabled and does not say why").arg(control->accessibleName()));
        const QSet<QString> keys(win->library()->pulses().keyBegin(), win->library()->pulses().keyEnd());
        if (keys != QSet<QString>(win->library()->order().cbegin(), win->library()->order().cend()) ||
            keys.size() != win->library()->order().size())
            return fail(QStringLiteral("the list and the records differ"));
        for (int row = 0; row < win->library()->order().size(); ++row) {
            const QString &name = win->library()->order()[row];
            const PulseRecord &rec = win->library()->pulses()[name];
            const QString text = (rec.is_modified ? QStringLiteral("* ") : QString()) + name;
            if (row >= win->ui().list_pulses->count() || win->ui().list_pulses->item(row)->text() != text)
                return fail(QStringLiteral("the list does not show %1").arg(text));
            const Pulse *p = by_name(name);
            if (rec.is_modified || !rec.loaded_from_device || !p || p->delete_requested)
                continue;
            // Compared member by member with what the instrument holds.
            const qsizetype i = store_index(name);
            if (rec.kept_whole() || (i >= 0 && kept_whole_list(store_[i].steps))) {
                if (i < 0 || !rec.kept_whole() || rec.whole_steps != store_[i].steps)
                    return fail(QStringLiteral("%1 is shown saved as %2, the instrument holds %3")
                                    .arg(name, text_of(rec.whole_steps),
                                         i < 0 ? QStringLiteral("nothing") : text_of(store_[i].steps)));
                if (!p->expected || *p->expected != normalise(store_[i].steps))
                    return fail(QStringLiteral("%1 is shown saved as the instrument's %2, the user's steps are %3")
                                    .arg(name, text_of(store_[i].steps),
                                         p->expected ? text_of(array_of(*p->expected)) : QStringLiteral("unknown")));
                continue;
            }
            const auto shown_text = [&] {
                QStringList parts;
                for (const EditorStep &s : rec.steps)
                    parts.append(
                        QStringLiteral("%1/%2/%3/%4%5")
                            .arg(s.mode)
                            .arg(s.length)
                            .arg(s.pwm)
                            .arg(s.current)
                            .arg(s.original.is_null() ? QString() : QStringLiteral(" kept ") + text_of(s.original)));
                return parts.join(QStringLiteral(", "));
            };
            const QList<EditorStep> want = i < 0 ? QList<EditorStep>() : held(store_[i].steps);
            bool same = i >= 0 && want.size() == rec.steps.size();
            for (qsizetype k = 0; same && k < want.size(); ++k)
                same = same_step(rec.steps[k], want[k]);
            if (!same)
                return fail(QStringLiteral("%1 is shown saved as %2, the instrument holds %3")
                                .arg(name, shown_text(), i < 0 ? QStringLiteral("nothing") : text_of(store_[i].steps)));
            if (!p->expected || *p->expected != normalise(store_[i].steps))
                return fail(QStringLiteral("%1 is shown saved as the instrument's %2, the user's steps are %3")
                                .arg(name, text_of(store_[i].steps),
                                     p->expected ? text_of(array_of(*p->expected)) : QStringLiteral("unknown")));
        }
        if (QFile::exists(export_path_)) {
            QFile in(export_path_);
            if (!in.open(QIODevice::ReadOnly))
                return fail(QStringLiteral("cannot read the exported file"));
            const DeviceMessage file = DeviceMessage::parse(in.readAll().toStdString());
            in.close();
            QFile::remove(export_path_);
            note(QStringLiteral("  exported %1").arg(text_of(file)));
            for (const auto &e : file["pulses"]) {
                const QString name = QString::fromStdString(e["name"].get<std::string>());
                const Pulse *p = by_name(name);
                const DeviceMessage wanted = p && p->expected ? array_of(*p->expected) : DeviceMessage::array();
                // Only what is known is written: a pulse whose steps never arrived is left out.
                if (!p || !p->expected || e["steps"] != wanted)
                    return fail(QStringLiteral("%1 is exported as %2, the user has %3")
                                    .arg(name, text_of(e["steps"]), text_of(wanted)));
            }
        }
    }

    std::mt19937 rng_;
    double now_s_ = 1000.0;
    QTemporaryDir dir_;
    ScriptedPrompts prompts_;
    QTranslator translator_;
    std::unique_ptr<ConfigManager> config_;
    FakeDeviceWorker *worker_ = nullptr;
    std::unique_ptr<MainWindow> mw_;
    QString export_path_;
    QString import_path_;

    QList<Entry> store_;
    QList<Command> inbox_;
    QList<Reply> outbox_;
    bool connected_ = false;
    qsizetype sent_seen_ = 0;

    QList<Pulse> pulses_;
    QList<QPair<int, QStringList>> saves_out_; // saves not answered yet: pulse, names sent under
    int next_uid_ = 1;
    int next_serial_ = 0;
    QList<OpenRequest> open_requests_;
    bool resetting_ = false;
    bool graph_chosen_ = false;
    QList<int> deletes_asked_; // pulses whose delete the user asked for and that has not gone out
    bool in_usb_mode_ = true;
    QStringList unconfirmed_names_; // names of saves whose answers the link lost
    bool list_delivered_ = false;
    QString violation_;
    QStringList trace_;
};

} // namespace pulse_model_test

inline PulseModelRun run_pulse_model_sequence(quint32 seed, int steps)
{
    PulseModelRun run;
    {
        pulse_model_test::Harness harness(seed);
        run = harness.run(steps);
    }
    QCoreApplication::sendPostedEvents();
    return run;
}
