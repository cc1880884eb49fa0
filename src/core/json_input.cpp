/*
 * Reads JSON that comes from outside the program in three stages. parse refuses text longer than
 * max_bytes, then text nested deeper than max_depth (through nesting_exceeds), and only after both
 * checks builds a DeviceMessage. A parser failure is turned into a line and character position,
 * and problem_text turns any refusal into a translated sentence.
 */
#include "core/json_input.h"

#include <QCoreApplication>
#include <algorithm>

namespace json_input {

bool nesting_exceeds(std::string_view text, int limit)
{
    int depth = 0;
    bool in_string = false;
    // Inside a string, a backslash makes the next character inert, so an escaped quote does not
    // end the string and an escaped backslash does not swallow the closing quote.
    bool escaped = false;
    for (const char c : text) {
        if (in_string) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '{' || c == '[') {
            // Only brackets outside strings count: with a limit of 2, "[[[" returns true at the
            // third bracket, while "[[]][[]]" never goes above 2.
            if (++depth > limit)
                return true;
        } else if (c == '}' || c == ']') {
            // Surplus closing brackets can drive depth below zero, which gives later opening
            // brackets more room; the parser refuses such text anyway.
            --depth;
        }
    }
    return false;
}

Parsed parse(std::string_view text, std::size_t max_bytes, int max_depth)
{
    Parsed out;
    // Size is checked before anything else, so an oversized text is never scanned.
    if (text.size() > max_bytes) {
        out.refusal = Refusal::TooLarge;
        out.reason = "larger than " + std::to_string(max_bytes) + " bytes";
        return out;
    }
    if (nesting_exceeds(text, max_depth)) {
        out.refusal = Refusal::TooDeep;
        out.reason = "nested deeper than " + std::to_string(max_depth) + " levels";
        return out;
    }
    try {
        out.value = DeviceMessage::parse(text);
    } catch (const nlohmann::json::parse_error &error) {
        out.refusal = Refusal::Invalid;
        out.reason = error.what();
        // `byte` is the 1-based place of the character the parser stopped at (one past the end
        // when the text ended too early).
        const std::size_t stop = std::min<std::size_t>(error.byte > 0 ? error.byte - 1 : 0, text.size());
        out.error_line = 1;
        std::size_t line_start = 0;
        // Each newline before the stop starts a new line, and line_start ends up just after the
        // last of them.
        for (std::size_t i = 0; i < stop; ++i)
            if (text[i] == '\n') {
                ++out.error_line;
                line_start = i + 1;
            }
        // Characters, not bytes: continuation bytes of UTF-8 do not count.
        out.error_column = 1;
        for (std::size_t i = line_start; i < stop; ++i)
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
                ++out.error_column;
    } catch (const std::exception &error) {
        out.refusal = Refusal::Invalid;
        out.reason = error.what();
    }
    return out;
}

QString problem_text(const Parsed &parsed)
{
    // Accepted text gives an empty string.
    if (!parsed.refusal)
        return {};
    switch (*parsed.refusal) {
    case Refusal::TooLarge:
        return QCoreApplication::translate("JsonInput", "it is larger than it can be");
    case Refusal::TooDeep:
        return QCoreApplication::translate("JsonInput", "its brackets are nested too deeply");
    case Refusal::Invalid:
        break;
    }
    // Only a parse_error sets a line, so any other failure gets the shorter sentence.
    if (parsed.error_line > 0)
        return QCoreApplication::translate("JsonInput",
                                           "it is not written in JSON: it stops making sense at line %1, character %2")
            .arg(QString::number(parsed.error_line), QString::number(parsed.error_column));
    return QCoreApplication::translate("JsonInput", "it is not written in JSON");
}

} // namespace json_input
