#include "fake_device_worker.h"
#include "scripted_prompts.h"
