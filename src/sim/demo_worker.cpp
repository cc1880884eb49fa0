/*
 * Reads the demo start options and runs DemoInstrument from the Qt event loop against a
 * millisecond clock that starts with start(). Each call that can queue instrument events (start,
 * send_command, pull_cable, press_and_hold_button and delivery itself) is followed by arm(), which
 * points the single-shot timer at the earliest due event. deliver_due then takes the due events
 * and turns them into connection-status and data signals. Commands sent while stopped are dropped;
 * the fault and load setters only pass requests on to the instrument.
 */
#include "sim/demo_worker.h"

#include <QCoreApplication>
#include <QtGlobal>
#include <algorithm>

// VELORA_DEMO set to "1" enables the demo; scanning starts at index 1, after the program name, and
// of several seeds the last valid one wins.
DemoOptions demo_options_from(const QStringList &arguments)
{
    DemoOptions options;
    options.enabled = qEnvironmentVariable("VELORA_DEMO") == QStringLiteral("1");
    const auto take_seed = [&options](const QString &text) {
        bool ok = false;
        const qulonglong value = text.toULongLong(&ok);
        // A non-number or a value over 32 bits, e.g. "4294967296", sets the error and leaves the
        // seed and the enabled flag as they were.
        if (!ok || value > 0xffffffffULL) {
            options.error = QCoreApplication::translate("DemoWorker", "--demo-seed needs a whole number from 0 to "
                                                                      "4294967295, not \"%1\".")
                                .arg(text);
            return;
        }
        options.seed = static_cast<std::uint32_t>(value);
        options.enabled = true;
    };
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QStringLiteral("--demo")) {
            options.enabled = true;
        } else if (argument == QStringLiteral("--demo-seed")) {
            // A trailing --demo-seed with no value is reported as an error with empty text, and
            // scanning stops.
            if (i + 1 >= arguments.size()) {
                take_seed(QString());
                break;
            }
            take_seed(arguments.at(++i));
        } else if (argument.startsWith(QStringLiteral("--demo-seed="))) {
            // sizeof counts the terminating zero, so subtracting 1 skips exactly the 12-character
            // prefix.
            take_seed(argument.mid(int(sizeof "--demo-seed=") - 1));
        }
    }
    return options;
}

DemoWorker::DemoWorker(std::uint32_t seed, QObject *parent) : DeviceWorker(parent), instrument_(seed)
{
    register_device_message_metatype();
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &DemoWorker::deliver_due);
}

QString DemoWorker::port_name() const
{
    return QString::fromLatin1(DemoInstrument::kPortName);
}

QString DemoWorker::serial_number() const
{
    return QString::fromStdString(instrument_.serial_number());
}

void DemoWorker::start()
{
    if (running_)
        return;
    running_ = true;
    // The clock starts before plug_in so that the plug-in events are timed from zero.
    clock_.start();
    instrument_.plug_in(now());
    arm();
}

void DemoWorker::stop()
{
    running_ = false;
    timer_.stop();
}

void DemoWorker::send_command(const DeviceMessage &command_dict)
{
    if (!running_)
        return;
    instrument_.receive(command_dict, now());
    arm();
}

std::int64_t DemoWorker::now() const
{
    return clock_.isValid() ? clock_.elapsed() : 0;
}

void DemoWorker::deliver_due()
{
    if (!running_)
        return;
    for (DemoEvent &event : instrument_.take_due(now())) {
        // Checked on every event because a handler of an emitted signal may call stop() before the
        // loop continues.
        if (!running_)
            break;
        switch (event.kind) {
        case DemoEvent::Kind::Connected:
            Q_EMIT connection_status_changed(true, port_name(), serial_number());
            break;
        case DemoEvent::Kind::Disconnected:
            Q_EMIT connection_status_changed(false, QString(), QString());
            break;
        case DemoEvent::Kind::Message:
            Q_EMIT data_received(event.message);
            break;
        }
    }
    arm();
}

void DemoWorker::arm()
{
    if (!running_)
        return;
    const std::optional<std::int64_t> due = instrument_.next_due();
    if (!due) {
        timer_.stop();
        return;
    }
    // An overdue event fires at once with 0 ms; a wait longer than a day is capped, which also
    // keeps the delay within int.
    timer_.start(static_cast<int>(std::clamp<std::int64_t>(*due - now(), 0, 24 * 3600 * 1000)));
}

void DemoWorker::pull_cable()
{
    if (!running_)
        return;
    instrument_.pull_cable(now());
    arm();
}

void DemoWorker::fault_next_test(const QString &error_key)
{
    instrument_.fault_next_test(error_key.toStdString());
}

void DemoWorker::out_of_line_next_injector()
{
    instrument_.out_of_line_next_injector();
}

void DemoWorker::slow_next_reply()
{
    instrument_.slow_next_reply();
}

void DemoWorker::drop_next_reply()
{
    instrument_.drop_next_reply();
}

void DemoWorker::set_load(DemoLoad load)
{
    instrument_.set_load(load);
}

void DemoWorker::set_diagnostics_out_of_line(bool on)
{
    instrument_.set_diagnostics_out_of_line(on);
}

void DemoWorker::press_and_hold_button(const QString &key)
{
    if (!running_)
        return;
    instrument_.press_and_hold_button(key.toStdString(), now());
    arm();
}
