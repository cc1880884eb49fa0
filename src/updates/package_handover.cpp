/*
 * Hands the package to the platform installer, rejecting an archive manager as the opener.
 */
#include "updates/package_handover.h"

#include "core/installer_check.h"
#include "platform/installer.h"

bool package_handover::open_with_installer(const QString &package, QString *error)
{
    return platform::open_with_installer(package, &installer_check::is_archive_manager, error);
}
