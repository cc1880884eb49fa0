#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QTranslator>
#include <cstdio>
#include <exception>
#include <optional>

#include "app/app_log.h"
#include "app/demo_menu.h"
#include "app/device_worker_factory.h"
#include "app/main_window.h"
#include "core/command_line.h"
#include "core/config_manager.h"
#include "core/device_message.h"
#include "core/language.h"
#include "core/program_version.h"
#include "platform/interrupt_watch.h"
#include "settings/language_dialog.h"
#include "sim/demo_worker.h"

namespace {
// Answers --help and --version, and refuses what it does not know, before the application
// object exists: that needs no display and starts nothing. Empty when the program is to run.
std::optional<int> answer_command_line(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const QString program = argc > 0 ? QFileInfo(arguments.front()).fileName() : QStringLiteral("velora-ii");
    const CommandLine command_line = parse_command_line(arguments);
    switch (command_line.action) {
    case CommandLine::Action::Run:
        return std::nullopt;
    case CommandLine::Action::Help:
        std::fputs(command_line_usage(program).toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::Action::Version:
        std::fprintf(stdout, "%s %s\n", qPrintable(program), qPrintable(program_version()));
        return 0;
    case CommandLine::Action::Refuse:
        std::fprintf(stderr, "%s\n\n%s", command_line.refusal.toLocal8Bit().constData(),
                     command_line_usage(program).toLocal8Bit().constData());
        return 2;
    }
    return 2;
}

int run(int argc, char **argv)
{
    if (const std::optional<int> status = answer_command_line(argc, argv))
        return *status;

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Marrowfell"));
    QApplication::setApplicationName(QStringLiteral("Velora II"));
    register_device_message_metatype();

    // --demo (or VELORA_DEMO=1) runs the program against the demo instrument.
    const DemoOptions demo = demo_options_from(QCoreApplication::arguments());
    if (!demo.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(demo.error));
        return 2;
    }

    ConfigManager config_manager;

    LanguageSources language_sources;
    language_sources.ask_user = ask_language_in_dialog;
    const std::optional<QString> language = select_initial_language(&config_manager, language_sources);
    if (!language)
        return 0;

    QTranslator translator;
    if (*language != QStringLiteral("en") && load_translation(&translator, *language, false))
        QApplication::installTranslator(&translator);
    use_qt_translation(*language);

    // The one place that chooses the link: the demo instrument, the simulator or the serial port.
    DemoWorker *demo_worker = demo.enabled ? new DemoWorker(demo.seed) : nullptr;
    MainWindow window(&translator, &config_manager,
                      demo_worker ? static_cast<DeviceWorker *>(demo_worker) : create_device_worker(nullptr));
    if (demo_worker)
        new DemoMenu(&window, demo_worker);
    window.show();

    // An interrupt from the terminal closes the window as the user would.
    QPointer<MainWindow> window_ptr(&window);
    const platform::InterruptWatch interrupts([window_ptr] {
        // Closing asks about unsaved pulses; when the user keeps the window, the program goes
        // on, and a further interrupt asks again.
        if (window_ptr && window_ptr->isVisible() && !window_ptr->close())
            return false;
        QApplication::quit();
        return true;
    });
    return app.exec();
}
} // namespace

int main(int argc, char **argv)
{
    try {
        return run(argc, argv);
    } catch (const std::exception &error) {
        // No configuration folder (or another start-up failure): say why and fail. Through the
        // log, which reaches the system's debug output where there is no console.
        qCCritical(lcApp, "The program could not start: %s", error.what());
        return 1;
    }
}
