/*
 * Checks the command-line parser against argument lists, and then the built program against real
 * runs. The data rows give an argument list together with the action and refusal text the parser
 * must return, and parsing compares both fields for each row. Away from Windows, program_answers
 * starts the binary with no display and a throwaway home and settings folder. It then checks the
 * exit status, the start of each output stream, and that the folder is still empty. A last test
 * requires the manual page to name every option, variable and file the program uses.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "core/command_line.h"
#include "core/program_version.h"

using Action = CommandLine::Action;

class TestCommandLine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Refusal is empty on every row whose action is not Refuse. Qt's own options such as
    // -platform, -style and -reverse pass through, in one-dash, two-dash and joined forms. Flags
    // given an =value, bare names and a lone dash are refused.
    void parsing_data()
    {
        QTest::addColumn<QStringList>("arguments"); // after the program's name
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("nothing") << QStringList{} << Action::Run << "";
        QTest::newRow("demo") << QStringList{"--demo"} << Action::Run << "";
        QTest::newRow("demo seed apart") << QStringList{"--demo-seed", "7"} << Action::Run << "";
        QTest::newRow("demo seed joined") << QStringList{"--demo-seed=7"} << Action::Run << "";
        // A value-taking option at the very end has nothing left to take, so the parse refuses
        // instead of running with some default.
        QTest::newRow("demo seed without value")
            << QStringList{"--demo-seed"} << Action::Refuse << "--demo-seed needs a number.";
        QTest::newRow("help") << QStringList{"--help"} << Action::Help << "";
        QTest::newRow("short help") << QStringList{"-h"} << Action::Help << "";
        QTest::newRow("version") << QStringList{"--version"} << Action::Version << "";
        // Help outranks version whatever their order, but only while every argument is known: the
        // unknown-after-help row below still refuses.
        QTest::newRow("help wins over version") << QStringList{"--version", "--help"} << Action::Help << "";
        QTest::newRow("Qt's platform") << QStringList{"-platform", "offscreen", "--demo"} << Action::Run << "";
        QTest::newRow("Qt's style, two dashes") << QStringList{"--style", "Fusion"} << Action::Run << "";
        QTest::newRow("Qt's style joined") << QStringList{"-style=Fusion", "-reverse"} << Action::Run << "";
        QTest::newRow("Qt option without its value")
            << QStringList{"-platform"} << Action::Refuse << "The option -platform needs a value.";
        QTest::newRow("unknown option") << QStringList{"--bogus"} << Action::Refuse << "Unknown option: --bogus";
        QTest::newRow("unknown after help")
            << QStringList{"--help", "--bogus"} << Action::Refuse << "Unknown option: --bogus";
        QTest::newRow("a flag with a value") << QStringList{"--demo=1"} << Action::Refuse << "Unknown option: --demo=1";
        QTest::newRow("Qt flag with a value")
            << QStringList{"-reverse=1"} << Action::Refuse << "Unknown option: -reverse=1";
        QTest::newRow("a file name") << QStringList{"set.json"} << Action::Refuse << "Unexpected argument: set.json";
        QTest::newRow("a lone dash") << QStringList{"-"} << Action::Refuse << "Unexpected argument: -";
        // The refusal must quote the argument literally, with the %1%2 markers left as typed
        // rather than filled in.
        QTest::newRow("place marker in it") << QStringList{"--%1%2"} << Action::Refuse << "Unknown option: --%1%2";
    }
    void parsing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Action, action);
        QFETCH(QString, refusal);
        // The parser receives the full list a program gets, name first, so the name is prepended
        // to each row's arguments.
        const CommandLine parsed = parse_command_line(QStringList{QStringLiteral("velora-ii")} + arguments);
        QCOMPARE(parsed.action, action);
        QCOMPARE(parsed.refusal, refusal);
    }

#ifndef Q_OS_WIN
    // (The Windows program has no console to print to.)
    // The real program, with no display and a settings folder of its own: the answers need
    // neither, and a refused option leaves the settings folder untouched.
    void program_answers_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage: velora-ii [--demo]"
                              << "";
        QTest::newRow("version") << QStringList{"--version"} << 0 << "velora-ii "
                                 << "";
        // A refusal exits with status 2 and leaves standard output empty; standard error carries
        // the reason, a blank line, and then the usage.
        QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << ""
                                        << "Unknown option: --bogus\n\nUsage: velora-ii [--demo]";
        QTest::newRow("unknown with demo") << QStringList{"--demo", "-x"} << 2 << ""
                                           << "Unknown option: -x\n";
    }
    void program_answers()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QTemporaryDir home;
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With both display variables gone and the xcb platform forced, the program could not open
        // a display, so help, version and refusals must all answer before any window is attempted.
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // HOME and XDG_CONFIG_HOME both point into the temporary folder, so any settings or log
        // the program wrote would land there and fail the final check.
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(home.path());
        program.start(QStringLiteral(VELORA_BINARY_DIR "/velora-ii"), arguments);
        // Thirty seconds bounds a hung program. A normal exit rules out a crash, which is checked
        // apart from the exit code.
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        const QString stdout_text = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QString stderr_text = QString::fromLocal8Bit(program.readAllStandardError());
        QCOMPARE(program.exitCode(), status);
        // An empty expectation means the stream must be empty. Otherwise only its start is
        // compared, because help and usage go on past the text given in the row.
        QVERIFY2(out.isEmpty() ? stdout_text.isEmpty() : stdout_text.startsWith(out), qPrintable(stdout_text));
        // Only the version row is compared in full, against the same program_version() this test
        // links, so the printed version and that function's value must agree exactly.
        if (arguments == QStringList{"--version"})
            QCOMPARE(stdout_text, QStringLiteral("velora-ii %1\n").arg(program_version()));
        QVERIFY2(err.isEmpty() ? stderr_text.isEmpty() : stderr_text.startsWith(err), qPrintable(stderr_text));
        // Nothing was started: no settings, no log.
        QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }
#endif

    // The manual page (roff escapes "-" as "\-") names what the program takes and keeps.
    void manual_page_names_options_and_files()
    {
        QFile page(QStringLiteral(VELORA_SOURCE_DIR "/packaging/man/velora-ii.1"));
        QVERIFY(page.open(QIODevice::ReadOnly));
        // Turning roff's \- back into - lets the option names below be searched for as they are
        // typed.
        const QString text = QString::fromUtf8(page.readAll()).replace(QStringLiteral("\\-"), QStringLiteral("-"));
        for (const char *name : {"--demo", "--demo-seed", "--help", "--version", "VELORA_DEMO", "VELORA_PULSE_SHIM",
                                 "config.json", "test_set.json", "log.txt", "status 2"})
            QVERIFY2(text.contains(QLatin1String(name)), name);
        // The page must not also claim that the program takes no options.
        QVERIFY(!text.contains(QStringLiteral("no command-line options")));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
