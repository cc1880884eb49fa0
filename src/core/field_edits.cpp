/*
 * Tracks, per field, the edit count at the user's last change and whether that change is held.
 * Requests carry the running count, settable_by_answer compares it with each field's last edit,
 * and answer_taken releases held changes once the values arrive.
 */
#include "core/field_edits.h"

#include <algorithm>

FieldEdits::FieldEdits(int field_count)
    : last_edit_(static_cast<std::size_t>(std::max(0, field_count)), 0),
      held_(static_cast<std::size_t>(std::max(0, field_count)), false)
{
}

void FieldEdits::edited(int field)
{
    if (field < 0 || static_cast<std::size_t>(field) >= last_edit_.size())
        return;
    // The pre-increment keeps 0 for never changed. With a request stamped 3, a field edited at
    // count 3 may be set by its answer, but one edited at 4 may not.
    last_edit_[static_cast<std::size_t>(field)] = ++edits_;
    if (!values_known_)
        held_[static_cast<std::size_t>(field)] = true;
}

void FieldEdits::edited_all()
{
    for (std::size_t i = 0; i < last_edit_.size(); ++i)
        edited(static_cast<int>(i));
}

bool FieldEdits::has_held() const
{
    return std::find(held_.begin(), held_.end(), true) != held_.end();
}

std::vector<bool> FieldEdits::settable_by_answer(Stamp since) const
{
    std::vector<bool> settable(last_edit_.size());
    for (std::size_t i = 0; i < last_edit_.size(); ++i)
        settable[i] = last_edit_[i] <= since && !held_[i];
    return settable;
}

bool FieldEdits::answer_taken()
{
    const bool send_held = has_held();
    std::fill(held_.begin(), held_.end(), false);
    values_known_ = true;
    return send_held;
}

void FieldEdits::forget_values()
{
    values_known_ = false;
}
