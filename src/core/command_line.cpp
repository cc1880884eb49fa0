/*
 * Checks every argument after the program name against the program's own options and Qt's,
 * refusing at the first unknown one; help and version are only noted during the scan and decided
 * after it. command_line_usage builds the help text from separately translated lines.
 */
#include "core/command_line.h"

#include <QCoreApplication>
#include <array>

namespace {

// Qt takes these out of the command line itself when the application object is made; those in
// the first list take the next argument as their value. Qt accepts them with one or two dashes.
constexpr std::array kQtOptionsWithValue{
    "platform", "platformpluginpath", "platformtheme", "plugin",      "qwindowgeometry",
    "geometry", "qwindowtitle",       "title",         "qwindowicon", "icon",
    "style",    "stylesheet",         "session",       "display",     "name",
    "visual",   "qmljsdebugger"};
constexpr std::array kQtFlags{"reverse", "widgetcount", "nograb", "dograb", "sync", "cmap", "qdevel"};

// Exact, case-sensitive match of the name with dashes and value already removed.
template <std::size_t N> bool listed(const std::array<const char *, N> &names, const QString &name)
{
    for (const char *entry : names)
        if (name == QLatin1String(entry))
            return true;
    return false;
}

} // namespace

CommandLine parse_command_line(const QStringList &arguments)
{
    CommandLine result;
    // Marks the refusal and returns a copy, so the scan ends at the first bad argument.
    const auto refuse = [&result](const QString &why) {
        result.action = CommandLine::Action::Refuse;
        result.refusal = why;
        return result;
    };
    bool help = false;
    bool version = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // A refusal later in the line still wins over an earlier --help, since these only set
        // flags.
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            help = true;
        } else if (argument == QLatin1String("--version")) {
            version = true;
        } else if (argument == QLatin1String("--demo")) {
        } else if (argument == QLatin1String("--demo-seed")) {
            // The seed value is skipped unread; a trailing --demo-seed with nothing after it is
            // refused.
            if (i + 1 >= arguments.size())
                return refuse(QCoreApplication::translate("CommandLine", "--demo-seed needs a number."));
            ++i;
        } else if (argument.startsWith(QLatin1String("--demo-seed="))) {
        } else if (argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            // Qt's own options, as Qt reads them: "-style x", "--style x" or "-style=x".
            QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
            const qsizetype equals = name.indexOf(QLatin1Char('='));
            const bool value_given = equals >= 0;
            if (value_given)
                name.truncate(equals);
            if (listed(kQtOptionsWithValue, name)) {
                // The pre-increment skips the value argument; "-style" as the last argument is
                // refused.
                if (!value_given && ++i >= arguments.size())
                    return refuse(
                        QCoreApplication::translate("CommandLine", "The option %1 needs a value.").arg(argument));
            } else if (!listed(kQtFlags, name) || value_given) {
                // A flag given a value, such as "-reverse=1", is refused like an unknown name.
                return refuse(QCoreApplication::translate("CommandLine", "Unknown option: %1").arg(argument));
            }
        } else {
            // Plain words and a lone "-" reach here, since the option branch needs more than the
            // dash.
            return refuse(QCoreApplication::translate("CommandLine", "Unexpected argument: %1").arg(argument));
        }
    }
    // Help wins when both --help and --version appear.
    if (help)
        result.action = CommandLine::Action::Help;
    else if (version)
        result.action = CommandLine::Action::Version;
    return result;
}

QString command_line_usage(const QString &program)
{
    // Each line is its own translatable string, joined with newlines and a blank line between
    // sections.
    return QCoreApplication::translate("CommandLine", "Usage: %1 [--demo] [--demo-seed N] [Qt options]").arg(program) +
           QLatin1Char('\n') +
           QCoreApplication::translate("CommandLine", "The desktop companion of the Velora II fuel injector tester.") +
           QLatin1String("\n\n") +
           QCoreApplication::translate("CommandLine", "  --demo          run against the built-in demo instrument") +
           QLatin1Char('\n') +
           QCoreApplication::translate("CommandLine",
                                       "  --demo-seed N   run the demo instrument with the seed N (0 to 4294967295)") +
           QLatin1Char('\n') +
           QCoreApplication::translate("CommandLine", "  --help          print this help and exit") +
           QLatin1Char('\n') +
           QCoreApplication::translate("CommandLine", "  --version       print the version and exit") +
           QLatin1String("\n\n") +
           QCoreApplication::translate(
               "CommandLine", "Qt's own options such as -platform and -style are passed to Qt. See velora-ii(1).") +
           QLatin1Char('\n');
}
