#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>
#include <string>
#include <string_view>

#include "core/device_message.h"
#include "core/json_input.h"

// How device messages look on the serial line, in both directions.
//
// Host to instrument: compact JSON (no white space, members in the order the sender built them,
// every non-ASCII character as a \u escape), framed as LF + JSON + LF in a single write.
//
// Numbers: integers are written as digits. A floating-point value that holds a whole number
// (100.0, -0.0, 3e9) is written as an integer too ("100", "0", "3000000000"), because the instrument
// reads counts, lengths and currents as whole numbers and nlohmann alone would write "100.0".
// Only whole values beyond the 64-bit range keep nlohmann's exponent form ("1e+21").
// Fractional values use nlohmann's shortest digits that read back to the same double, in its
// notation: 0.1 -> "0.1", 1/3 -> "0.3333333333333333", 1e-05 -> "1e-05". Not-a-number and
// infinities have no JSON form and are written as null.
namespace wire {

// Compact ASCII JSON text of a message. Throws nlohmann::json::exception when a text member is
// not valid UTF-8 (the caller treats that as a failed write).
std::string encode_json_text(const DeviceMessage &message);

// The bytes of one write: LF, the compact JSON text, LF.
QByteArray encode_frame(const DeviceMessage &message);

// Deepest nesting of arrays and objects accepted in an incoming message (see json_input).
inline constexpr int kMaxIncomingDepth = json_input::kMaxDepth;
// The longest line IncomingLineBuffer hands out: a fragment at its cap plus one read.
inline constexpr std::size_t kMaxLineBytes = std::size_t(2) << 20;

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing past
// U+10FFFF), as a strict decoder requires.
bool is_valid_utf8(std::string_view bytes);

// One received line (with or without its line end) as a device message: decoded as UTF-8,
// stripped of surrounding white space, parsed as JSON. Empty lines, invalid UTF-8, invalid JSON,
// values that are not objects and values nested deeper than kMaxIncomingDepth give nothing.
std::optional<DeviceMessage> decode_line(std::string_view line);

// Splits the received byte stream into lines. A line that is still incomplete is kept until its
// line feed arrives, but only for so long: a fragment that has waited kStaleAfterMs since its
// first byte arrived, or that has grown past kMaxPartialLine bytes, is given out as a line of its
// own (it then normally fails to parse and is dropped). So when the instrument stalls mid-line the
// stale half never swallows the next whole message, and memory stays bounded whatever it sends.
// Time is passed in by the caller (milliseconds on any monotonic clock).
class IncomingLineBuffer
{
public:
    static constexpr qsizetype kMaxPartialLine = qsizetype(1) << 20;
    static constexpr qint64 kStaleAfterMs = 500;

    // Appends the bytes that arrived at now_ms and calls on_line(std::string_view) for every
    // complete line, without its line feed, in order of arrival. A fragment already stale is given
    // out first, before the new bytes can join it.
    template <typename OnLine> void feed(QByteArrayView bytes, qint64 now_ms, OnLine &&on_line)
    {
        expire(now_ms, on_line);
        append(bytes, now_ms, on_line);
    }

    // As feed, but the bytes always join a waiting fragment: for a reader that knows they were
    // on their way before the fragment went stale (it gives fragments out with expire only once it
    // has seen the line silent).
    template <typename OnLine> void append(QByteArrayView bytes, qint64 now_ms, OnLine &&on_line)
    {
        const bool starts_fresh = pending_.isEmpty();
        pending_.append(bytes);
        qsizetype line_start = 0;
        qsizetype search_from = scanned_;
        while (true) {
            const qsizetype lf = pending_.indexOf('\n', search_from);
            if (lf < 0)
                break;
            on_line(std::string_view(pending_.constData() + line_start, size_t(lf - line_start)));
            line_start = lf + 1;
            search_from = line_start;
        }
        if (line_start > 0)
            pending_.remove(0, line_start);
        if (pending_.size() > kMaxPartialLine) {
            on_line(std::string_view(pending_.constData(), size_t(pending_.size())));
            pending_.clear();
        }
        if (starts_fresh || line_start > 0)
            pending_since_ms_ = now_ms; // what is left began with these bytes
        scanned_ = pending_.size();
    }

    // Whether an incomplete line has waited kStaleAfterMs at now_ms.
    bool has_stale_fragment(qint64 now_ms) const
    {
        return !pending_.isEmpty() && now_ms - pending_since_ms_ >= kStaleAfterMs;
    }

    // Gives out the incomplete line on its own once it has waited kStaleAfterMs.
    template <typename OnLine> void expire(qint64 now_ms, OnLine &&on_line)
    {
        if (!has_stale_fragment(now_ms))
            return;
        on_line(std::string_view(pending_.constData(), size_t(pending_.size())));
        clear();
    }

    qsizetype pending_size() const { return pending_.size(); }
    void clear()
    {
        pending_.clear();
        scanned_ = 0;
    }

private:
    QByteArray pending_;
    qsizetype scanned_ = 0;       // bytes of pending_ already known to hold no line feed
    qint64 pending_since_ms_ = 0; // when the first byte of pending_ arrived
};

} // namespace wire
