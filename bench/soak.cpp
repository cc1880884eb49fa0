// Long-running check of the whole program against a scripted instrument: the main window on the
// real serial worker, with a pseudo-terminal playing an instrument that sends screen frames,
// captures, pulse status, measurements and log entries at the pace a running test produces, and
// pulls its cable every few minutes. Resident memory, open files, threads and widgets are sampled
// while connected; they must stay flat.
//
// Usage: velora_soak [--seconds N] [--sample-seconds N] [--replug-seconds N]
// Prints one CSV row per sample and a summary; exits 1 when memory or handles kept growing.

#include <QApplication>
#include <QCommandLineParser>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <cstdio>

#include "app/main_window.h"
#include "core/config_manager.h"
#include "link_harness.h"

namespace {

qint64 status_field(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

int open_file_count()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

QByteArray hex_digits(int count, QRandomGenerator &random)
{
    static const char digits[] = "0123456789abcdef";
    QByteArray out(count, '0');
    for (char &c : out)
        c = digits[random.bounded(16)];
    return out;
}

// The instrument: one thread sending on a schedule, on whichever terminal is plugged in now.
class ScriptedInstrument
{
public:
    explicit ScriptedInstrument(SwitchingBackend *ports) : ports_(ports) { plug_in(); }
    ~ScriptedInstrument() { stop(); }

    void start()
    {
        thread_ = std::thread([this] { run(); });
    }
    void stop()
    {
        running_ = false;
        if (thread_.joinable())
            thread_.join();
    }
    // The cable pulled and, after a pause, plugged in again (on the next call).
    void replug()
    {
        std::lock_guard lock(mutex_);
        if (instrument_) {
            ports_->set({});
            instrument_.reset();
        } else {
            plug_in_locked();
        }
    }
    qint64 bytes_sent() const { return bytes_sent_; }

private:
    void plug_in()
    {
        std::lock_guard lock(mutex_);
        plug_in_locked();
    }
    void plug_in_locked()
    {
        instrument_ = std::make_unique<VirtualInstrument>(false);
        ports_->set({instrument_port(instrument_->port_path())});
    }

    void send(const QByteArray &line)
    {
        std::lock_guard lock(mutex_);
        if (instrument_ && instrument_->send(line))
            bytes_sent_ += line.size();
    }

    void run()
    {
        QRandomGenerator random(2026);
        const auto start = Clock::now();
        for (int tick = 0; running_; ++tick) {
            std::this_thread::sleep_until(start + std::chrono::milliseconds(50) * tick);
            const QByteArray n = QByteArray::number(tick);
            // Twenty screen frames a second, on two alternating screens, with a key held briefly every
            // 15 s.
            send("{\"ui\":{\"frame\":\"" + hex_digits(2048, random) + "\",\"screen\":\"" +
                 (tick % 200 < 100 ? "Pulse Test" : "Cycle Test") + "\",\"up\":" + (tick % 300 < 6 ? "true" : "false") +
                 "}}\n");
            if (tick % 5 == 0)
                send("{\"pulse\":{\"status\":{\"state\":\"in_progress\",\"success\":" + n +
                     ",\"failed\":1,\"total\":100000}}}\n");
            if (tick % 20 == 0) {
                send("{\"capture\":{\"type\":\"adc_current\",\"data\":\"" + hex_digits(3 * 4000, random) +
                     "\",\"rise\":2000,\"frequency\":1000000}}\n");
                send("{\"capture\":{\"type\":\"voltage\",\"data\":\"" + hex_digits(3 * 4000, random) +
                     "\",\"rise\":60000,\"frequency\":1000000}}\n");
                send("{\"injector\":{\"type\":\"coil\",\"resistance\":" + QByteArray::number(400 + tick % 200) +
                     ",\"inductance\":" + QByteArray::number(tick % 900) + "}}\n");
            }
            if (tick % 100 == 0)
                send("{\"log\":{\"level\":\"info\",\"message\":\"soak " + n + "\"}}\n");
        }
    }

    SwitchingBackend *ports_;
    std::mutex mutex_;
    std::unique_ptr<VirtualInstrument> instrument_;
    std::thread thread_;
    std::atomic<bool> running_{true};
    std::atomic<qint64> bytes_sent_{0};
};

struct Sample
{
    double seconds;
    qint64 rss_kib;
    int files;
    qint64 threads;
    int widgets;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Marrowfell"));
    QApplication::setApplicationName(QStringLiteral("Velora II soak"));
    register_device_message_metatype();

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption seconds_option(QStringLiteral("seconds"), QStringLiteral("How long to run."),
                                            QStringLiteral("N"), QStringLiteral("1800"));
    const QCommandLineOption sample_option(QStringLiteral("sample-seconds"), QStringLiteral("Time between samples."),
                                           QStringLiteral("N"), QStringLiteral("30"));
    const QCommandLineOption replug_option(QStringLiteral("replug-seconds"),
                                           QStringLiteral("Time between pulling and replugging the cable."),
                                           QStringLiteral("N"), QStringLiteral("300"));
    parser.addOptions({seconds_option, sample_option, replug_option});
    parser.process(app);
    const int seconds = parser.value(seconds_option).toInt();
    const int sample_seconds = std::max(1, parser.value(sample_option).toInt());
    const int replug_seconds = std::max(2, parser.value(replug_option).toInt());

    QTemporaryDir dir;
    QDir::setCurrent(dir.path()); // the worker's log file and any saved files stay in here
    ConfigManager config(dir.filePath(QStringLiteral("config.json")));
    config.set_language(QStringLiteral("en"));
    // Checked today already: the daily update checks stay off the network.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    config.set_software_check_date(today);
    config.set_firmware_check_date(today);
    QTranslator translator;

    auto worker = std::make_unique<UsbWorker>();
    auto backend = std::make_unique<SwitchingBackend>();
    SwitchingBackend *ports = backend.get();
    worker->set_port_backend(std::move(backend));
    worker->set_volume_lister(std::make_unique<StorageInfoVolumeLister>());
    worker->set_log_file_path(dir.filePath(QStringLiteral("log.txt")));
    UsbWorker *worker_ptr = worker.get();
    bool connected = false;
    // Each slot's context dies before what it captures: the worker with the window, the timers
    // before the samples.
    QObject::connect(worker_ptr, &UsbWorker::connection_status_changed, worker_ptr,
                     [&connected](bool now_connected) { connected = now_connected; });
    qint64 messages = 0;
    QObject::connect(worker_ptr, &UsbWorker::data_received, worker_ptr, [&messages] { ++messages; });

    ScriptedInstrument instrument(ports);
    MainWindow window(&translator, &config, worker.release());
    window.show();
    instrument.start();

    QList<Sample> samples;
    QElapsedTimer elapsed;
    elapsed.start();
    std::printf("seconds,rss_kib,open_files,threads,widgets,messages,bytes_sent_by_instrument\n");
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, &sampler, [&] {
        if (!connected)
            return; // handles differ while the cable is out; compare like with like
        const Sample sample{elapsed.elapsed() / 1000.0, status_field("VmRSS"), open_file_count(),
                            status_field("Threads"), int(QApplication::allWidgets().size())};
        samples.append(sample);
        std::printf("%.0f,%lld,%d,%lld,%d,%lld,%lld\n", sample.seconds, qlonglong(sample.rss_kib), sample.files,
                    qlonglong(sample.threads), sample.widgets, qlonglong(messages), qlonglong(instrument.bytes_sent()));
        std::fflush(stdout);
    });
    // Half a period out of step with the cable pulls, so no sample lands on a reconnection.
    QTimer::singleShot(sample_seconds * 500, &sampler, [&] { sampler.start(sample_seconds * 1000); });
    QTimer replug;
    QObject::connect(&replug, &QTimer::timeout, &replug, [&] {
        instrument.replug();
        QTimer::singleShot(2000, &replug, [&] { instrument.replug(); });
    });
    replug.start(replug_seconds * 1000);
    // The instrument falls silent first: quitting closes the window, which stops the link, and an
    // instrument still writing to a terminal nobody reads would block for good once it is full.
    QTimer::singleShot(seconds * 1000, &replug, [&] {
        instrument.stop();
        QApplication::quit();
    });
    app.exec();

    if (samples.size() < 4) {
        std::printf("too few samples\n");
        return 1;
    }
    // The first quarter is warm-up (caches, fonts, the first capture); after it, nothing may grow
    // with time.
    const Sample &settled = samples[samples.size() / 4];
    const Sample &last = samples.last();
    qint64 rss_max = 0;
    for (qsizetype i = samples.size() / 4; i < samples.size(); ++i)
        rss_max = std::max(rss_max, samples[i].rss_kib);
    std::printf("summary: %lld messages, %.1f MB received; resident %lld KiB at %.0f s, %lld KiB at the end "
                "(max %lld); open files %d -> %d; threads %lld -> %lld; widgets %d -> %d\n",
                qlonglong(messages), instrument.bytes_sent() / 1e6, qlonglong(settled.rss_kib), settled.seconds,
                qlonglong(last.rss_kib), qlonglong(rss_max), settled.files, last.files, qlonglong(settled.threads),
                qlonglong(last.threads), settled.widgets, last.widgets);
    const bool flat = last.rss_kib - settled.rss_kib < 8 * 1024 && last.files <= settled.files &&
                      last.threads <= settled.threads && last.widgets <= settled.widgets;
    std::printf("%s\n", flat ? "flat" : "GROWING");
    return flat ? 0 : 1;
}
