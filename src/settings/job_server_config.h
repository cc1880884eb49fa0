#pragma once

#include <QString>

#include "history/job_server.h"

class ConfigManager;

// The job server as config.json keeps it: host, port, database, user and the bench name. The
// password is not among them; it is in the system's keyring under password_key.
namespace job_server_config {

// Without a password; a bench name never given is this computer's host name.
JobServerSettings load(const ConfigManager &config);
// Everything but the password.
void save(ConfigManager &config, const JobServerSettings &server);
// The keyring entry of the server's password: one per user, server and database, so changing
// the server does not send one server's password to another.
QString password_key(const JobServerSettings &server);

} // namespace job_server_config
