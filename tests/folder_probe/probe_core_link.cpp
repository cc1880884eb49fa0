// Must not compile: the pure rules sit below the link and cannot see the instrument session.
#include "link/instrument_session.h"

int folder_probe_core_link()
{
    return sizeof(InstrumentSession);
}
