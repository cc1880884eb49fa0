#include "history/job_sender.h"

#include <QTimer>
#include <algorithm>
#include <memory>

#include "core/exception_text.h"
#include "history/history_log.h"
#include "history/job_database.h"

// Lives on the sender's thread; everything it touches (both connections, the timer) is made and
// ended there. It reports to the sender on the sender's own thread.
class SenderWorker : public QObject
{
public:
    SenderWorker(JobSender *sender, QString local_path, JobServerSettings server, JobSender::Delays delays)
        : sender_(sender), local_path_(std::move(local_path)), server_(std::move(server)), delays_(delays),
          retry_ms_(delays.first_retry_ms)
    {
    }

    void start()
    {
        timer_ = new QTimer(this);
        timer_->setSingleShot(true);
        connect(timer_, &QTimer::timeout, this, &SenderWorker::attempt);
        attempt();
    }

    void attempt()
    {
        timer_->stop();
        QString problem;
        bool refused = false;
        int queued = 0;
        const bool done = send_queued(problem, refused, queued);
        if (done) {
            retry_ms_ = delays_.first_retry_ms;
            report(JobSender::State::Idle, QString(), queued);
            timer_->start(delays_.poll_ms);
            return;
        }
        // A server that stopped answering is connected again next time: after a restart the old
        // connection is dead even where the driver still calls it open.
        if (!reachable_)
            server_db_.reset();
        qCWarning(lcHistory).noquote()
            << QStringLiteral("Jobs not sent to the server (%1 waiting): %2").arg(QString::number(queued), problem);
        report(refused ? JobSender::State::Refused : JobSender::State::Waiting, problem, queued);
        timer_->start(refused ? delays_.max_retry_ms : retry_ms_);
        retry_ms_ = std::min(retry_ms_ * 2, delays_.max_retry_ms);
    }

private:
    // True when the queue is empty; otherwise why not, with `queued` what still waits.
    bool send_queued(QString &problem, bool &refused, int &queued)
    {
        try {
            if (!local_db_) {
                JobDatabase::Opening opening;
                local_db_ = JobDatabase::open(local_path_, opening);
                if (!local_db_) {
                    problem = opening.problem;
                    return false;
                }
            }
            QString error;
            std::vector<QString> unsent = local_db_->unsent_jobs(error);
            queued = int(unsent.size());
            if (!error.isEmpty()) {
                problem = error;
                return false;
            }
            if (unsent.empty())
                return true;
            if (!server_db_) {
                report(JobSender::State::Sending, QString(), queued);
                JobDatabase::Opening opening;
                server_db_ = JobDatabase::open_server(server_, opening);
                if (!server_db_) {
                    problem = opening.problem;
                    refused = opening.status == JobDatabase::OpenStatus::NewerSchema;
                    // A refusal is an answer: the server is there, only its schema is too new.
                    reachable_ = refused;
                    return false;
                }
            }
            reachable_ = true;
            for (const QString &uuid : unsent) {
                if (const auto failed = local_db_->send_job(uuid, *server_db_, server_.bench)) {
                    problem = *failed;
                    reachable_ = server_db_->answers();
                    if (!reachable_)
                        return false;
                    // The server is there and refused this one job: it stays queued, and the jobs
                    // after it are not held up by it.
                    continue;
                }
                --queued;
                QMetaObject::invokeMethod(
                    sender_, [sender = sender_, uuid] { Q_EMIT sender->job_sent(uuid); }, Qt::QueuedConnection);
            }
            return problem.isEmpty();
        } catch (...) {
            problem = current_exception_text();
            return false;
        }
    }

    void report(JobSender::State state, const QString &problem, int queued)
    {
        QMetaObject::invokeMethod(
            sender_,
            [sender = sender_, state, problem, queued, reachable = reachable_] {
                sender->take_report(state, problem, queued, reachable);
            },
            Qt::QueuedConnection);
    }

    JobSender *sender_;
    QString local_path_;
    JobServerSettings server_;
    JobSender::Delays delays_;
    QTimer *timer_ = nullptr;
    std::unique_ptr<JobDatabase> local_db_;
    std::unique_ptr<JobDatabase> server_db_;
    int retry_ms_ = 0;
    bool reachable_ = false;
};

JobSender::JobSender(const QString &local_path, const JobServerSettings &server, Delays delays, QObject *parent)
    : QObject(parent), server_(server)
{
    thread_.setObjectName(QStringLiteral("job sender"));
    worker_ = new SenderWorker(this, local_path, server, delays);
    worker_->moveToThread(&thread_);
    thread_.start();
    QMetaObject::invokeMethod(worker_, &SenderWorker::start, Qt::QueuedConnection);
}

JobSender::~JobSender()
{
    // The worker ends on its own thread: its connections were opened there.
    QMetaObject::invokeMethod(
        worker_, [worker = worker_] { delete worker; }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

void JobSender::take_report(State state, const QString &problem, int queued, bool reachable)
{
    state_ = state;
    reachable_ = reachable;
    Q_EMIT state_changed(state, problem, queued);
}

void JobSender::send_now()
{
    QMetaObject::invokeMethod(worker_, &SenderWorker::attempt, Qt::QueuedConnection);
}
