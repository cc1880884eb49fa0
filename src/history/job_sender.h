#pragma once

#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>

#include "history/job_server.h"

class SenderWorker;

// Sends this bench's finished jobs to the shared server, one server transaction per job, from a
// thread of its own with its own connections to both databases: the windows write only to the
// bench's own database and never wait on the network. A job stays queued (not marked sent) until
// the server has committed it; while the server cannot be reached the sender tries again after
// a delay that doubles up to a bound, and at once when told a job was finished.
class JobSender : public QObject
{
    Q_OBJECT
public:
    enum class State
    {
        // Nothing to send, or everything sent.
        Idle,
        Sending,
        // The server could not be reached or refused a job; trying again later.
        Waiting,
        // The server's schema is newer than this program knows: nothing is sent until an update.
        Refused,
    };
    Q_ENUM(State)

    struct Delays
    {
        int first_retry_ms = 2'000;
        int max_retry_ms = 300'000;
        // How often the queue is looked at when nothing told the sender (another program on this
        // bench may have finished a job).
        int poll_ms = 60'000;
    };

    // Sends from the database at `local_path`. Starts at once: jobs queued before are sent first.
    JobSender(const QString &local_path, const JobServerSettings &server, Delays delays, QObject *parent = nullptr);
    JobSender(const QString &local_path, const JobServerSettings &server, QObject *parent = nullptr)
        : JobSender(local_path, server, Delays{}, parent)
    {
    }
    // Waits for a job being sent (at most the connection timeout) and closes both connections.
    ~JobSender() override;

    // A job was finished: look at the queue now rather than at the next retry.
    void send_now();

    State state() const { return state_.load(); }
    // Whether the last attempt reached the server.
    bool server_reachable() const { return reachable_.load(); }
    const JobServerSettings &server() const { return server_; }

Q_SIGNALS:
    // `problem` names why the server was not reached (empty when it was); `queued` is how many
    // finished jobs wait to be sent.
    void state_changed(JobSender::State state, const QString &problem, int queued);
    void job_sent(const QString &uuid);

private:
    friend class SenderWorker;
    // What the worker found, taken on this object's thread.
    void take_report(State state, const QString &problem, int queued, bool reachable);

    JobServerSettings server_;
    QThread thread_;
    SenderWorker *worker_ = nullptr;
    std::atomic<State> state_{State::Idle};
    std::atomic<bool> reachable_{false};
};
