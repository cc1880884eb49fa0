/*
 * Runs a PostgreSQL server for one test. start_first_time picks a free port, writes a password
 * file, makes the data and run folders, runs initdb, appends the network and socket settings and
 * starts the server. Every program goes through run, which as root uses runuser to run as
 * "nobody", the owner that hand_over gives the folders. Later calls can stop and start the same
 * data folder, settings gives a client the address and login, and create_database makes numbered
 * empty databases.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <algorithm>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "history/job_server.h"

// A PostgreSQL server of a test's own, in a temporary folder on 127.0.0.1 and a free port, with
// one user who logs in with a password. PostgreSQL refuses to run as root; as root the server
// runs as "nobody", which owns its folders. Debian's postgresql package has the programs.

inline const QString kPostgresUser = QStringLiteral("velora");
// Quotes and a space, so the password really goes through the driver's quoting.
inline const QString kPostgresPassword = QStringLiteral("it's a secret");

// The newest PostgreSQL programs: on PATH, else where Debian keeps them.
inline QString postgres_program(const QString &name)
{
    // PATH wins; otherwise each version folder is tried from the highest number down, and an empty
    // string comes back when no folder has the program.
    if (QString found = QStandardPaths::findExecutable(name); !found.isEmpty())
        return found;
    QDir lib(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Folders are ordered by number, so "16" comes before "9"; a name that is no number counts as
    // 0 and goes last.
    std::sort(versions.begin(), versions.end(),
              [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
    for (const QString &v : versions)
        if (const QString path = lib.filePath(v + QStringLiteral("/bin/") + name); QFileInfo::exists(path))
            return path;
    return QString();
}

class PostgresServer
{
public:
    // An immediate stop does not wait for clients to disconnect, so a test that left connections
    // open still ends.
    ~PostgresServer() { stop(QStringLiteral("immediate")); }

    // Empty when it runs; otherwise why not.
    QString start_first_time()
    {
        if (!root_.isValid())
            return QStringLiteral("no temporary folder");
        {
            QTcpServer probe;
            // Port 0 lets the system choose a free port; the probe closes at the end of this
            // scope, so the server can bind the port it reported.
            if (!probe.listen(QHostAddress::LocalHost, 0))
                return QStringLiteral("no free port");
            port_ = probe.serverPort();
        }
        ::chmod(QFile::encodeName(root_.path()).constData(), 0755);
        data_ = root_.filePath(QStringLiteral("data"));
        run_ = root_.filePath(QStringLiteral("run"));
        const QString password_file = root_.filePath(QStringLiteral("password"));
        QFile pw(password_file);
        if (!pw.open(QIODevice::WriteOnly) || pw.write(kPostgresPassword.toUtf8() + '\n') < 0)
            return QStringLiteral("the password file cannot be written");
        pw.close();
        for (const QString &folder : {data_, run_}) {
            QDir().mkpath(folder);
            if (!hand_over(folder, 0700))
                return QStringLiteral("%1 cannot be given to the server's user").arg(folder);
        }
        ::chmod(QFile::encodeName(password_file).constData(), 0644);
        if (const QString e = run(postgres_program(QStringLiteral("initdb")),
                                  {QStringLiteral("-D"), data_, QStringLiteral("-U"), kPostgresUser,
                                   QStringLiteral("--auth=scram-sha-256"), QStringLiteral("--pwfile=") + password_file,
                                   QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C"),
                                   QStringLiteral("--no-sync")});
            !e.isEmpty())
            return e;
        QFile conf(data_ + QStringLiteral("/postgresql.conf"));
        if (!conf.open(QIODevice::Append))
            return QStringLiteral("postgresql.conf cannot be written");
        // Appended lines come after the defaults in postgresql.conf, and the later setting of a
        // name wins; the socket goes into the run folder, not the system's socket folder.
        conf.write(QStringLiteral("listen_addresses = '127.0.0.1'\nport = %1\nunix_socket_directories = '%2'\n"
                                  "fsync = off\nmax_connections = 30\n")
                       .arg(port_)
                       .arg(run_)
                       .toUtf8());
        conf.close();
        return start();
    }

    QString start()
    {
        // -w waits until the server accepts connections, up to the 60 seconds of -t; the log goes
        // into the run folder, where log() reads it.
        return run(postgres_program(QStringLiteral("pg_ctl")),
                   {QStringLiteral("-D"), data_, QStringLiteral("-l"), run_ + QStringLiteral("/log"),
                    QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("start")});
    }

    // "immediate" is a crash as far as the clients can tell: open transactions are simply gone.
    QString stop(const QString &mode)
    {
        // Without a postmaster.pid the server never started or has already stopped, so there is
        // nothing to stop and no error.
        if (data_.isEmpty() || !QFileInfo::exists(data_ + QStringLiteral("/postmaster.pid")))
            return QString();
        return run(postgres_program(QStringLiteral("pg_ctl")), {QStringLiteral("-D"), data_, QStringLiteral("-m"), mode,
                                                                QStringLiteral("-w"), QStringLiteral("stop")});
    }

    JobServerSettings settings(const QString &database, const QString &bench = QString()) const
    {
        return JobServerSettings{QStringLiteral("127.0.0.1"), port_, database, kPostgresUser, kPostgresPassword, bench};
    }

    // A new empty database on the server; empty when it could not be made.
    QString create_database()
    {
        // The counter makes each name new on this server: jobs_1, jobs_2 and so on, names that
        // need no quoting in CREATE DATABASE.
        const QString name = QStringLiteral("jobs_%1").arg(++databases_);
        const QString connection = QStringLiteral("postgres-admin");
        bool made = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
            db.setHostName(QStringLiteral("127.0.0.1"));
            db.setPort(port_);
            db.setDatabaseName(QStringLiteral("postgres"));
            db.setUserName(kPostgresUser);
            db.setPassword(kPostgresPassword);
            if (db.open()) {
                QSqlQuery q(db);
                made = q.exec(QStringLiteral("CREATE DATABASE ") + name);
            }
            // The inner scope ends the last handle to the connection before removeDatabase, which
            // expects no handle to remain in use.
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        return made ? name : QString();
    }

    QString log() const
    {
        QFile f(run_ + QStringLiteral("/log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    // The server's files belong to the user it runs as.
    bool hand_over(const QString &folder, mode_t mode) const
    {
        const QByteArray path = QFile::encodeName(folder);
        // As root the folders go to "nobody", the user the server runs as; otherwise the test's
        // own user owns them already.
        if (::geteuid() == 0) {
            const passwd *nobody = ::getpwnam("nobody");
            if (!nobody || ::chown(path.constData(), nobody->pw_uid, nobody->pw_gid) != 0)
                return false;
        }
        return ::chmod(path.constData(), mode) == 0;
    }

    QString run(const QString &program, const QStringList &args) const
    {
        QProcess p;
        p.setWorkingDirectory(root_.path());
        // runuser starts the program as "nobody" instead of root, since the server refuses to run
        // as root.
        if (::geteuid() == 0)
            p.start(QStringLiteral("runuser"),
                    QStringList{QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"), program} + args);
        else
            p.start(program, args);
        // A timeout, a crash or a nonzero exit code all count as failure; the message names the
        // program and carries what it wrote to both streams.
        if (!p.waitForFinished(120'000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return QStringLiteral("%1 failed: %2%3")
                .arg(QFileInfo(program).fileName(), QString::fromLocal8Bit(p.readAllStandardError()),
                     QString::fromLocal8Bit(p.readAllStandardOutput()));
        return QString();
    }

    QTemporaryDir root_;
    QString data_;
    QString run_;
    int port_ = 0;
    int databases_ = 0;
};
