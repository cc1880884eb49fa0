/*
 * Maps one incoming instrument message to the requests it can answer, with one inner list per
 * answer found. A message carrying several answers yields several entries, always in the order
 * system, settings, cycle_test, ahe, pulse. The pulse member is sorted by
 * pulse_sync::classify_reply.
 */
#include "core/instrument_requests.h"

#include "core/pulse_sync.h"

namespace instrument_requests {

std::vector<std::vector<RequestKind>> answers_in(const DeviceMessage &message)
{
    std::vector<std::vector<RequestKind>> answers;
    // A message that is not an object, such as an array or a number, answers nothing and gives an
    // empty list.
    if (!message.is_object())
        return answers;
    // A parameter or settings answer is an object; the host's own "status"/"get" words never
    // come back as answers.
    const auto object_member = [&message](const char *key) {
        const auto it = message.find(key);
        // A member holding a string, such as "system": "status", fails this test, so an echo of
        // the host's own request counts as no answer.
        return it != message.end() && it->is_object();
    };
    if (object_member("system"))
        answers.push_back({RequestKind::SystemStatus});
    if (object_member("settings"))
        answers.push_back({RequestKind::Settings});
    if (object_member("cycle_test"))
        answers.push_back({RequestKind::CycleTestParameters});
    if (object_member("ahe"))
        answers.push_back({RequestKind::AheParameters});
    const auto pulse = message.find("pulse");
    if (pulse != message.end()) {
        switch (pulse_sync::classify_reply(*pulse).kind) {
        case pulse_sync::ReplyKind::NameList:
            answers.push_back({RequestKind::PulseList});
            break;
        case pulse_sync::ReplyKind::Pulse:
            answers.push_back({RequestKind::PulseGet});
            break;
        case pulse_sync::ReplyKind::Saved:
            answers.push_back({RequestKind::PulseSave});
            break;
        case pulse_sync::ReplyKind::Deleted:
            answers.push_back({RequestKind::PulseDelete});
            break;
        // A refusal does not name its action, so it is offered to get, save and delete alike; a
        // list request is not among them.
        case pulse_sync::ReplyKind::Error:
            answers.push_back({RequestKind::PulseGet, RequestKind::PulseSave, RequestKind::PulseDelete});
            break;
        case pulse_sync::ReplyKind::Ignored:
            break;
        }
    }
    return answers;
}

void register_metatypes()
{
    qRegisterMetaType<RequestKind>();
    qRegisterMetaType<RequestEndReason>();
}

} // namespace instrument_requests
