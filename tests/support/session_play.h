#pragma once

#include <QString>

#include "core/device_message.h"
#include "link/instrument_session.h"

// Plays what a link reports to a session, through the same entries the worker uses, so the
// session decodes it and every window subscribed hears it.
namespace session_play {

inline void connect_link(InstrumentSession *session, const QString &port = QStringLiteral("ttyACM0"),
                         const QString &serial = QString())
{
    session->update_connection(true, port, serial);
}

inline void disconnect_link(InstrumentSession *session)
{
    session->update_connection(false, QString(), QString());
}

// The instrument reports the screen it shows, and whether it may be switched.
inline void report_screen(InstrumentSession *session, const QString &screen, bool safe_to_switch)
{
    session->deliver({{"ui", {{"screen", screen.toStdString()}, {"safe", safe_to_switch}}}});
}

inline void report_screen(InstrumentSession *session, const QString &screen)
{
    session->deliver({{"ui", {{"screen", screen.toStdString()}}}});
}

inline void report_safe_to_switch(InstrumentSession *session, bool safe_to_switch)
{
    session->deliver({{"ui", {{"safe", safe_to_switch}}}});
}

inline void report_versions(InstrumentSession *session, const QString &firmware, const QString &hardware = {})
{
    DeviceMessage system = DeviceMessage::object();
    if (!firmware.isNull())
        system["firmware"] = firmware.toStdString();
    if (!hardware.isNull())
        system["hardware"] = hardware.toStdString();
    session->deliver({{"system", system}});
}

} // namespace session_play
