/*
 * Filters the session's request signals down to the pulse kinds and forwards them to the library,
 * handing it only the pulse member of each message.
 */
#include "link/pulse_library_link.h"

#include "core/protocol.h"
#include "core/pulse_library.h"
#include "link/instrument_session.h"

namespace {

// These four kinds are the only ones passed on; every other kind is ignored by the connections
// below.
bool is_pulse_kind(RequestKind kind)
{
    return kind == RequestKind::PulseList || kind == RequestKind::PulseGet || kind == RequestKind::PulseSave ||
           kind == RequestKind::PulseDelete;
}

DeviceMessage pulse_member(const DeviceMessage &message)
{
    // A non-object, or a message without the pulse member, gives a null DeviceMessage rather than
    // throwing.
    return message.is_object() && message.contains(protocol::kPulseFamily) ? message[protocol::kPulseFamily]
                                                                           : DeviceMessage();
}

} // namespace

void connect_pulse_library(InstrumentSession *session, PulseLibrary *library, QObject *context)
{
    // Each lambda holds only the raw library pointer. Qt drops the connections when context is
    // destroyed, so the library must live at least as long as context.
    QObject::connect(session, &InstrumentSession::answered, context,
                     [library](InstrumentSession::RequestId id, RequestKind kind, const DeviceMessage &answer,
                               bool late) {
                         if (is_pulse_kind(kind))
                             library->on_answered(id, kind, pulse_member(answer), late);
                     });
    QObject::connect(session, &InstrumentSession::timed_out, context,
                     [library](InstrumentSession::RequestId id, RequestKind kind) {
                         if (is_pulse_kind(kind))
                             library->on_timed_out(id, kind);
                     });
    QObject::connect(session, &InstrumentSession::request_ended, context,
                     [library](InstrumentSession::RequestId id, RequestKind kind, RequestEndReason reason) {
                         if (is_pulse_kind(kind))
                             library->on_request_ended(id, kind, reason);
                     });
    QObject::connect(session, &InstrumentSession::unasked_answer, context,
                     [library](RequestKind kind, const DeviceMessage &message) {
                         if (is_pulse_kind(kind))
                             library->on_unasked(pulse_member(message));
                     });
}
