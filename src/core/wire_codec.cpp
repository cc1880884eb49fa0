/*
 * Turns device messages into the bytes written to the instrument, and turns received lines back
 * into messages. Encoding first scans for floating-point values that hold a whole number in the
 * 64-bit range. Only if it finds one does it copy the message and rewrite those values as signed
 * or unsigned integers before the compact dump. Decoding checks for strict UTF-8, trims JSON white
 * space and requires an opening brace. It then hands the text to json_input::parse with the line
 * and depth limits and keeps only objects.
 */
#include "core/wire_codec.h"

#include <cmath>

namespace wire {
namespace {

// Exactly 2^63 and 2^64, both exactly representable as doubles.
constexpr double kTwoPow63 = 9223372036854775808.0;
constexpr double kTwoPow64 = 18446744073709551616.0;

bool is_whole_in_integer_range(double value)
{
    // The accepted range is [-2^63, 2^64): the lower part fits int64_t and the upper part fits
    // uint64_t. For example, 3e9 qualifies, while 1e21 does not and keeps its float form. NaN and
    // infinities fail isfinite.
    return std::isfinite(value) && std::trunc(value) == value && value >= -kTwoPow63 && value < kTwoPow64;
}

bool has_whole_float(const DeviceMessage &value)
{
    switch (value.type()) {
    case DeviceMessage::value_t::number_float:
        return is_whole_in_integer_range(value.get<double>());
    case DeviceMessage::value_t::object:
    case DeviceMessage::value_t::array:
        // Recurses through member values and elements, and stops at the first whole float found.
        for (const auto &element : value)
            if (has_whole_float(element))
                return true;
        return false;
    default:
        return false;
    }
}

void make_whole_floats_integers(DeviceMessage &value)
{
    switch (value.type()) {
    case DeviceMessage::value_t::number_float: {
        const double number = value.get<double>();
        if (!is_whole_in_integer_range(number))
            return;
        // Below 2^63 the int64_t cast is exact, down to -2^63, and -0.0 becomes 0. From 2^63 up,
        // only uint64_t can hold the value.
        if (number < kTwoPow63)
            value = static_cast<std::int64_t>(number);
        else
            value = static_cast<std::uint64_t>(number);
        return;
    }
    case DeviceMessage::value_t::object:
    case DeviceMessage::value_t::array:
        for (auto &element : value)
            make_whole_floats_integers(element);
        return;
    default:
        return;
    }
}

bool is_json_white_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

std::string encode_json_text(const DeviceMessage &message)
{
    // Skips the copy when nothing needs rewriting. An indent of -1 gives compact output, and the
    // last argument escapes non-ASCII characters.
    if (!has_whole_float(message))
        return message.dump(-1, ' ', true);
    // Works on a copy, so the caller's message keeps its floats.
    DeviceMessage normalised = message;
    make_whole_floats_integers(normalised);
    return normalised.dump(-1, ' ', true);
}

QByteArray encode_frame(const DeviceMessage &message)
{
    const std::string text = encode_json_text(message);
    QByteArray frame;
    // Leaves room for the two line feeds around the text.
    frame.reserve(qsizetype(text.size()) + 2);
    frame.append('\n');
    frame.append(text.data(), qsizetype(text.size()));
    frame.append('\n');
    return frame;
}

bool is_valid_utf8(std::string_view bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p < end) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        int continuation;
        unsigned char min_second = 0x80;
        unsigned char max_second = 0xBF;
        // C0 and C1 could only start overlong two-byte forms, and 80 to BF are stray continuation
        // bytes. Both land in the final else.
        if (lead >= 0xC2 && lead <= 0xDF) {
            continuation = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            continuation = 2;
            if (lead == 0xE0)
                min_second = 0xA0; // overlong
            else if (lead == 0xED)
                max_second = 0x9F; // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            continuation = 3;
            if (lead == 0xF0)
                min_second = 0x90; // overlong
            else if (lead == 0xF4)
                max_second = 0x8F; // beyond U+10FFFF
        } else {
            return false;
        }
        // The lead needs continuation bytes after it, so fewer than continuation+1 remaining bytes
        // means a truncated sequence.
        if (end - p <= continuation)
            return false;
        // Only the second byte has a narrowed range. For example, E0 80 80 is an overlong form and
        // fails here.
        if (p[1] < min_second || p[1] > max_second)
            return false;
        for (int i = 2; i <= continuation; ++i)
            if ((p[i] & 0xC0) != 0x80)
                return false;
        p += continuation + 1;
    }
    return true;
}

std::optional<DeviceMessage> decode_line(std::string_view line)
{
    if (!is_valid_utf8(line))
        return std::nullopt;
    // Trimming runs after validation, on bytes already known to be well-formed.
    while (!line.empty() && is_json_white_space(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && is_json_white_space(line.back()))
        line.remove_suffix(1);
    // Rejects early without running the parser, since only an object can be a message.
    if (line.empty() || line.front() != '{')
        return std::nullopt;
    json_input::Parsed parsed = json_input::parse(line, kMaxLineBytes, kMaxIncomingDepth);
    // An empty value, or a value that is not an object, gives nothing.
    if (!parsed.value || !parsed.value->is_object())
        return std::nullopt;
    return std::move(parsed.value);
}

} // namespace wire
