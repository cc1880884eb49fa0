/*
 * Moves the job server settings to and from the configuration store under fixed keys, trimming the
 * text fields, and builds the keyring key for the password. load repairs out-of-range or blank
 * values as it reads them.
 */
#include "settings/job_server_config.h"

#include "core/config_manager.h"

namespace job_server_config {

namespace {
constexpr const char *kHost = "job_server_host";
constexpr const char *kPort = "job_server_port";
constexpr const char *kDatabase = "job_server_database";
constexpr const char *kUser = "job_server_user";
constexpr const char *kBench = "bench_name";
} // namespace

JobServerSettings load(const ConfigManager &config)
{
    JobServerSettings s;
    s.host = config.get_text(kHost, QString()).trimmed();
    s.port = config.get_int(kPort, JobServerSettings::kDefaultPort);
    // A stored port of 0, a negative one or one above 65535, such as 70000, falls back to the
    // default port.
    if (s.port < 1 || s.port > 65535)
        s.port = JobServerSettings::kDefaultPort;
    s.database = config.get_text(kDatabase, QString());
    s.user = config.get_text(kUser, QString());
    s.bench = config.get_text(kBench, QString()).trimmed();
    // An unset or blank bench name is replaced by the default bench name.
    if (s.bench.isEmpty())
        s.bench = job_server::default_bench_name();
    return s;
}

void save(ConfigManager &config, const JobServerSettings &server)
{
    config.set_text(kHost, server.host.trimmed());
    config.set_int(kPort, server.port);
    config.set_text(kDatabase, server.database.trimmed());
    config.set_text(kUser, server.user.trimmed());
    config.set_text(kBench, server.bench.trimmed());
}

QString password_key(const JobServerSettings &server)
{
    // User "tech", host "srv", port 5432 and database "jobs" give "job-server:tech@srv:5432/jobs".
    return QStringLiteral("job-server:%1@%2:%3/%4")
        .arg(server.user.trimmed(), server.host.trimmed())
        .arg(server.port)
        .arg(server.database.trimmed());
}

} // namespace job_server_config
