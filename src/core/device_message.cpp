/*
 * Registers the JSON type by name so queued signals can carry it.
 */
#include "core/device_message.h"

void register_device_message_metatype()
{
    qRegisterMetaType<DeviceMessage>("DeviceMessage");
}
