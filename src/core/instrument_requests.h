#pragma once

#include <QMetaType>
#include <vector>

#include "core/device_message.h"

// The requests the program makes of the instrument that expect an answer, and which incoming
// messages answer them. A message that fits several kinds (a pulse library refusal does not say
// what it refuses) answers the oldest open request of any of them.
enum class RequestKind
{
    SystemStatus = 1,    // {"system": "status"} -> {"system": {...}}
    Settings,            // {"settings": "get"} or {"settings": {...}} -> {"settings": {...}}
    CycleTestParameters, // {"cycle_test": "status"} -> {"cycle_test": {...}}
    AheParameters,       // {"ahe": "status"} -> {"ahe": {...}}
    PulseList,           // {"pulse": {"action": "list"}} -> {"pulse": [names]}
    PulseGet,            // {"pulse": {"action": "get", ...}} -> {"pulse": {"name", "steps"}}
    PulseSave,           // {"pulse": {"action": "save", ...}} -> {"pulse": {"action": "saved"}}
    PulseDelete,         // {"pulse": {"action": "delete", ...}} -> {"pulse": {"action": "deleted"}}
};
Q_DECLARE_METATYPE(RequestKind)

// Why a request ended without an answer.
enum class RequestEndReason
{
    Lost,         // no answer within its timeout and keep time together
    Disconnected, // the link went down (or another instrument came) while it was open
    NotConnected, // asked while no instrument was connected, so never sent
};
Q_DECLARE_METATYPE(RequestEndReason)

namespace instrument_requests {

// The answers one incoming message carries, each as the kinds of request it may answer (one
// kind, or the pulse library's requests for a refusal); nothing for a message that answers no
// request (frames, pulse status, captures, log entries, anything malformed).
std::vector<std::vector<RequestKind>> answers_in(const DeviceMessage &message);

// Registers the two enums for queued signals and signal spies (idempotent).
void register_metatypes();

} // namespace instrument_requests
