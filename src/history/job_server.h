#pragma once

#include <QString>

// Where the benches of a workshop keep their jobs together: a PostgreSQL server. An empty host
// means there is none, and every job stays in this bench's own database.
struct JobServerSettings
{
    static constexpr int kDefaultPort = 5432;

    QString host;
    int port = kDefaultPort;
    QString database;
    QString user;
    QString password;
    // The name this bench's jobs carry on the server.
    QString bench;

    bool configured() const { return !host.trimmed().isEmpty(); }
    bool operator==(const JobServerSettings &) const = default;
};

namespace job_server {

// How long connecting may take before the server counts as unreachable; the sender retries later.
inline constexpr int kConnectTimeoutSeconds = 5;

// localhost, 127.0.0.1 or ::1: the only hosts reached without TLS, since nothing leaves the computer.
bool is_this_computer(const QString &host);
// The libpq options of a connection to `server`: TLS required unless the host is this computer,
// a bounded wait for the connection, and keep-alives so a server that vanishes mid-write is noticed.
QString connect_options(const JobServerSettings &server);
// This computer's host name, the bench name until the user gives another.
QString default_bench_name();

} // namespace job_server
