// Must not compile: the link does not choose the worker, so it cannot see the simulators; start-up
// does.
#include "sim/demo_worker.h"

int folder_probe_link_sim()
{
    return sizeof(DemoWorker);
}
