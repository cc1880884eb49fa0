#pragma once

#include <QDate>

#include "core/config_manager.h"

// Marks today's update checks as done, so a main window built by a test does not start its
// daily software and firmware checks (which would go to the network from a thread of their own).
inline void mark_update_checks_done(ConfigManager &config)
{
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    config.set_software_check_date(today);
    config.set_firmware_check_date(today);
}
