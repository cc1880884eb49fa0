#pragma once

#include <cstdint>
#include <vector>

// A window's fields that mirror values the instrument holds, against the instrument's answers.
// The user's changes are counted; a request for the values is sent with the count at that
// moment (its stamp), so an answer to it, however late, never sets a field that the user changed
// after the request left. Until the instrument's values have first arrived, the user's changes
// are held rather than sent (a message built then would carry defaults for the other fields);
// the first answer fills in the untouched fields, and the held changes go out with it.
class FieldEdits
{
public:
    using Stamp = std::uint64_t;

    explicit FieldEdits(int field_count);

    // What to keep with a request when it is sent.
    Stamp stamp() const { return edits_; }
    // The user changed `field` (a reset changes every field).
    void edited(int field);
    void edited_all();

    // Whether the fields hold the instrument's values (an answer has gone in since the link came).
    bool values_known() const { return values_known_; }
    // Whether the user changed a field while the values were not known yet.
    bool has_held() const;

    // The fields that an answer to the request stamped `since` may set: none that the user changed
    // after it was sent, and none whose change is held.
    std::vector<bool> settable_by_answer(Stamp since) const;
    // The answer has gone in: the values are known now. Returns whether held changes must now be
    // sent (with the instrument's values in the other fields).
    bool answer_taken();

    // The link went away: the values are unknown again until the next answer.
    void forget_values();

private:
    std::vector<Stamp> last_edit_; // 0: never changed by the user
    std::vector<bool> held_;
    Stamp edits_ = 0;
    bool values_known_ = false;
};
