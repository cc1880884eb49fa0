#pragma once

class InstrumentSession;
class PulseLibrary;
class QObject;

// Ties a pulse library to the session's requests: the answers (the library's member of each
// message), timeouts and ends of the pulse kinds, and the unasked answers of those kinds, so the
// library is told by request, never by name, and no window handles its messages. The tie lasts
// while `context` lives.
void connect_pulse_library(InstrumentSession *session, PulseLibrary *library, QObject *context);
