#pragma once

#include <QString>
#include <optional>

// Version texts as the update server, build_number.txt and the instrument write them:
// an optional "v", dot-separated whole numbers, then at most one of aN / bN / rcN (pre-release),
// .postN or .devN. Anything else is not a version and never compares as newer.
namespace version {

// Negative, zero or positive as a is older, equal or newer than b; empty when either text is
// not a version.
std::optional<int> compare(const QString &a, const QString &b);

bool is_valid(const QString &text);

// True only when `candidate` is strictly newer than `current`.
bool is_newer(const QString &candidate, const QString &current);

// The once-a-day firmware check: whether to store today's date and whether to offer the update.
struct DailyFirmwareCheck
{
    bool store_date = false;
    bool offer_update = false;
};
DailyFirmwareCheck decide_firmware_check(const QString &today, const std::optional<QString> &last_check_date,
                                         const std::optional<QString> &instrument_version,
                                         const QString &shipped_version);

} // namespace version
