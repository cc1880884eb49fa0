/*
 * Decides how a connection to the shared server is made: hosts on this computer get TLS only if
 * offered, every other host requires it. It also builds the libpq option string and gives the
 * bench name used when none was given.
 */
#include "history/job_server.h"

#include <QStringList>
#include <QSysInfo>

namespace job_server {

bool is_this_computer(const QString &host)
{
    QString name = host.trimmed().toLower();
    // "  LocalHost " matches after trimming and lowercasing, and a bracketed IPv6 literal such as
    // "[::1]" is compared without its brackets.
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2);
    return name == QLatin1String("localhost") || name == QLatin1String("127.0.0.1") || name == QLatin1String("::1");
}

QString connect_options(const JobServerSettings &server)
{
    QStringList options;
    options << QStringLiteral("sslmode=%1")
                   .arg(is_this_computer(server.host) ? QStringLiteral("prefer") : QStringLiteral("require"));
    options << QStringLiteral("connect_timeout=%1").arg(kConnectTimeoutSeconds);
    options << QStringLiteral("keepalives=1") << QStringLiteral("keepalives_idle=10")
            << QStringLiteral("keepalives_interval=5") << QStringLiteral("keepalives_count=3");
    options << QStringLiteral("application_name=velora-ii");
    // Joined with semicolons, e.g. "sslmode=require;connect_timeout=5;keepalives=1;..." for a host
    // elsewhere.
    return options.join(QLatin1Char(';'));
}

QString default_bench_name()
{
    const QString name = QSysInfo::machineHostName();
    return name.isEmpty() ? QStringLiteral("bench") : name;
}

} // namespace job_server
