// Must not compile: one feature does not see another; the pulse library window cannot reach into
// the measurement's graph.
#include "measurement/graph_widget.h"

int folder_probe_pulses_measurement()
{
    return sizeof(GraphWidget);
}
