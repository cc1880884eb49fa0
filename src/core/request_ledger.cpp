/*
 * Open requests sit in a deque in the order they were sent, so every lookup scans from the front
 * and its first match is the oldest. open() stamps each request with a deadline and a loss time.
 * answer(), answer_any(), end() and end_all() remove requests and return copies of them. advance()
 * only flags timeouts until the loss time passes, and next_due_ms() tells the caller when
 * advance() next has work.
 */
#include "core/request_ledger.h"

#include <algorithm>

RequestLedger::Id RequestLedger::open(Kind kind, std::int64_t now_ms, std::int64_t timeout_ms, std::int64_t keep_ms)
{
    Request request;
    request.id = next_id_++;
    request.kind = kind;
    request.sent_ms = now_ms;
    // Negative times are clamped to zero. For example, a timeout of -5 at now 1000 gives deadline
    // 1000, and a keep time of 0 makes lost_ms equal the deadline, so one advance() call reports
    // the timeout and the loss together.
    request.deadline_ms = now_ms + std::max<std::int64_t>(0, timeout_ms);
    request.lost_ms = request.deadline_ms + std::max<std::int64_t>(0, keep_ms);
    open_.push_back(request);
    return request.id;
}

std::optional<RequestLedger::Answer> RequestLedger::answer(Kind kind, std::int64_t now_ms)
{
    return answer_any({kind}, now_ms);
}

std::optional<RequestLedger::Answer> RequestLedger::answer_any(const std::vector<Kind> &kinds, std::int64_t now_ms)
{
    const auto it = std::find_if(open_.begin(), open_.end(), [&kinds](const Request &request) {
        return std::find(kinds.begin(), kinds.end(), request.kind) != kinds.end();
    });
    if (it == open_.end())
        return std::nullopt;
    // The answer counts as late either when its timeout was already reported or when it arrives at
    // or after the deadline before advance() has run.
    Answer answer{*it, it->timed_out || now_ms >= it->deadline_ms};
    open_.erase(it);
    return answer;
}

RequestLedger::Due RequestLedger::advance(std::int64_t now_ms)
{
    Due due;
    for (auto it = open_.begin(); it != open_.end();) {
        // Both checks run in one pass, so a request can be reported as timed out and ended as lost
        // in the same call; erase() returns the following element, so the loop does not skip one.
        if (!it->timed_out && now_ms >= it->deadline_ms) {
            it->timed_out = true;
            due.timed_out.push_back(*it);
        }
        if (it->timed_out && now_ms >= it->lost_ms) {
            due.ended.push_back({*it, EndReason::Lost});
            it = open_.erase(it);
        } else {
            ++it;
        }
    }
    return due;
}

std::optional<RequestLedger::Ended> RequestLedger::end(Id id, EndReason reason)
{
    const auto it = std::find_if(open_.begin(), open_.end(), [id](const Request &request) { return request.id == id; });
    if (it == open_.end())
        return std::nullopt;
    Ended ended{*it, reason};
    open_.erase(it);
    return ended;
}

std::vector<RequestLedger::Ended> RequestLedger::end_all(EndReason reason)
{
    std::vector<Ended> ended;
    ended.reserve(open_.size());
    for (const Request &request : open_)
        ended.push_back({request, reason});
    open_.clear();
    return ended;
}

std::optional<std::int64_t> RequestLedger::next_due_ms() const
{
    std::optional<std::int64_t> next;
    for (const Request &request : open_) {
        // A request already reported waits for its loss time and the others for their deadline;
        // with nothing open the result is empty.
        const std::int64_t at = request.timed_out ? request.lost_ms : request.deadline_ms;
        if (!next || at < *next)
            next = at;
    }
    return next;
}

bool RequestLedger::is_open(Id id) const
{
    return std::any_of(open_.begin(), open_.end(), [id](const Request &request) { return request.id == id; });
}

int RequestLedger::open_count(Kind kind) const
{
    return static_cast<int>(
        std::count_if(open_.begin(), open_.end(), [kind](const Request &request) { return request.kind == kind; }));
}
