#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

// The rules for requests to the instrument and its answers, free of any timer or link so that
// they are tested with times the caller gives (milliseconds on a clock that never jumps back).
//
// The link keeps order and the instrument answers the requests of one kind in the order it got
// them, so an answer belongs to the oldest open request of its kind. A request whose time runs
// out is reported once but stays open: its answer, when it comes after all, is recognised as
// late and is never taken for the answer to a newer request of the same kind. Only when the
// request has stayed unanswered for its whole keep time is it ended as lost, and from then on an
// answer of its kind goes to the next request. An answer while no request of its kind is open
// belongs to nobody. A disconnection ends every open request.
class RequestLedger
{
public:
    using Id = std::uint64_t; // never 0
    using Kind = int;         // the caller's kinds of request (an enum's value)

    enum class EndReason
    {
        Lost,         // kept for its whole keep time without an answer
        Disconnected, // the link went down while it was open
        NotConnected, // asked while there was no link, so never sent
    };

    struct Request
    {
        Id id = 0;
        Kind kind = 0;
        std::int64_t sent_ms = 0;
        std::int64_t deadline_ms = 0; // the answer is late from here on
        std::int64_t lost_ms = 0;     // ended as lost from here on
        bool timed_out = false;       // its timeout has been reported
    };

    struct Answer
    {
        Request request;
        bool late = false; // it came after the request's deadline
    };

    struct Ended
    {
        Request request;
        EndReason reason = EndReason::Lost;
    };

    // Opens a request sent at `now_ms`; it times out after `timeout_ms` and is ended as lost after
    // `keep_ms` more without an answer (a negative or zero keep time ends it with its timeout).
    Id open(Kind kind, std::int64_t now_ms, std::int64_t timeout_ms, std::int64_t keep_ms);

    // The request that an answer of `kind` arriving at `now_ms` answers, which is closed with it;
    // nothing when no request of that kind is open (the answer was not asked for).
    std::optional<Answer> answer(Kind kind, std::int64_t now_ms);
    // The same for an answer that may belong to any of `kinds` (a refusal that does not say which
    // request it refuses): the oldest open request of those kinds takes it.
    std::optional<Answer> answer_any(const std::vector<Kind> &kinds, std::int64_t now_ms);

    // What the time `now_ms` brings, oldest first: the requests whose timeout ran out (each
    // reported once; they stay open), and the requests ended as lost (closed).
    struct Due
    {
        std::vector<Request> timed_out;
        std::vector<Ended> ended;
    };
    Due advance(std::int64_t now_ms);

    // Closes one request without an answer (one that could not be sent); nothing if not open.
    std::optional<Ended> end(Id id, EndReason reason);
    // Closes every open request with `reason`, oldest first.
    std::vector<Ended> end_all(EndReason reason);

    // The next time at which advance() has something to report, if any.
    std::optional<std::int64_t> next_due_ms() const;

    bool is_open(Id id) const;
    int open_count(Kind kind) const;
    int open_count() const { return static_cast<int>(open_.size()); }

private:
    std::deque<Request> open_; // in the order sent
    Id next_id_ = 1;
};
