// Must not compile: the simulators stand in for the instrument and show no window.
#include "widgets/user_prompts.h"

int folder_probe_sim_widgets()
{
    return sizeof(prompts());
}
