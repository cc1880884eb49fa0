#pragma once

#include <QString>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/device_message.h"

// The one way JSON from outside the program is read: serial lines, pulse files, config.json and
// the update server's version.json. Parsing itself does not recurse, but nearly everything done
// with the value afterwards does (copying it into a signal, writing it back, walking it), so a
// text of a hundred thousand nested brackets would exhaust the stack far from where it came in.
// Size and nesting are therefore checked on the text, before anything is built from it.
namespace json_input {

// Deepest nesting of arrays and objects accepted anywhere. The instrument's messages, pulse files
// and the configuration are a few levels deep.
inline constexpr int kMaxDepth = 64;

enum class Refusal
{
    TooLarge,
    TooDeep,
    Invalid, // not JSON at all, or not one whole JSON value
};

struct Parsed
{
    std::optional<DeviceMessage> value; // set when the text was accepted
    std::optional<Refusal> refusal;     // set otherwise
    std::string reason;                 // one line in English for diagnostics; the parser's own for Invalid
    // For Invalid: where the text stops being JSON, counted from 1 in lines and characters; 0
    // when the parser did not say.
    int error_line = 0;
    int error_column = 0;
};

// What is wrong with a refused text, in words and in the user's language ("it is not written in
// JSON: it stops making sense at line 3, character 7"), never the parser's own message.
QString problem_text(const Parsed &parsed);

// Whether arrays and objects outside strings nest deeper than `limit`, stopping early once they
// do. A text that closes more than it opened is left to the parser, which refuses it anyway.
bool nesting_exceeds(std::string_view text, int limit);

// Parses `text` when it is at most `max_bytes` long and nests at most `max_depth` deep.
Parsed parse(std::string_view text, std::size_t max_bytes, int max_depth = kMaxDepth);

} // namespace json_input
