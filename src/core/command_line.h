#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for, judged before anything starts: the answer to --help or
// --version, or a refusal of an option the program does not know (exit status 2, with the
// usage). The program's own options are --demo and --demo-seed (their values are read later by
// demo_options_from); Qt's own display options (-platform, -style, ...) pass through to Qt.
struct CommandLine
{
    enum class Action
    {
        Run,
        Help,
        Version,
        Refuse,
    };
    Action action = Action::Run;
    QString refusal; // for Refuse: what was wrong, in words
};

CommandLine parse_command_line(const QStringList &arguments);

// The usage, as --help prints it and a refusal ends with; `program` is the name it was run as.
QString command_line_usage(const QString &program);
