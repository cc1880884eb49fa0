#include "core/json_input.h"

namespace json_input {

bool nesting_exceeds(std::string_view text, int limit)
{
    int depth = 0;
    bool in_string = false;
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
            if (++depth > limit)
                return true;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return false;
}

Parsed parse(std::string_view text, std::size_t max_bytes, int max_depth)
{
    Parsed out;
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
    } catch (const std::exception &error) {
        out.refusal = Refusal::Invalid;
        out.reason = error.what();
    }
    return out;
}

} // namespace json_input
