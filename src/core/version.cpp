/*
 * Parses version texts with one anchored pattern into release numbers, a phase and a trailing
 * number, then orders two versions. The release numbers are compared first, then the phase, then
 * the pre-release kind, then the trailing number. Numbers stay digit strings and are compared by
 * length once leading zeros are gone, so no size can overflow. is_valid, is_newer and
 * decide_firmware_check all build on parse and compare, and a text the pattern rejects makes
 * compare empty and is never newer.
 */
#include "core/version.h"

#include <QRegularExpression>
#include <QStringList>

namespace version {
namespace {

// The values give the order of phases when the release numbers are equal, so 1.0.dev1 < 1.0a1 <
// 1.0 < 1.0.post1. compare casts them to int to get that order.
enum class Phase
{
    Dev = 0,
    Pre = 1,
    Release = 2,
    Post = 3,
};

struct Parsed
{
    QStringList release; // digit strings without leading zeros ("" stands for 0)
    Phase phase = Phase::Release;
    int pre_kind = 0; // a < b < rc
    // The digits after a, b, rc, .post or .dev. This stays empty for a plain release, where
    // compare never reads it.
    QString mark_number;
};

QString strip_leading_zeros(const QString &digits)
{
    qsizetype i = 0;
    while (i < digits.size() && digits[i] == QLatin1Char('0'))
        ++i;
    // A string of zeros such as "000" becomes empty, which compare_numbers treats as equal to "0".
    return digits.mid(i);
}

// Compares two digit strings as numbers of any length, so no version number can overflow.
int compare_numbers(const QString &a, const QString &b)
{
    const QString x = strip_leading_zeros(a);
    const QString y = strip_leading_zeros(b);
    // Without leading zeros, a longer string is the larger number, so "12" > "9" by size alone.
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    // At equal length, character order matches numeric order, so "19" < "21".
    const int c = QString::compare(x, y);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::optional<Parsed> parse(const QString &text)
{
    // "v1.2rc3" gives the captures "1.2", "rc" and "3". The anchors reject anything extra,
    // including surrounding spaces.
    static const QRegularExpression pattern(QStringLiteral("^v?([0-9]+(?:\\.[0-9]+)*)"
                                                           "(?:(a|b|rc)([0-9]+)|\\.post([0-9]+)|\\.dev([0-9]+))?$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    Parsed parsed;
    // No part is empty, because the pattern needs digits on both sides of each dot.
    parsed.release = match.captured(1).split(QLatin1Char('.'));
    if (match.capturedLength(2) > 0) {
        parsed.phase = Phase::Pre;
        const QString kind = match.captured(2);
        parsed.pre_kind = kind == QLatin1String("a") ? 0 : (kind == QLatin1String("b") ? 1 : 2);
        parsed.mark_number = match.captured(3);
    } else if (match.capturedLength(4) > 0) {
        parsed.phase = Phase::Post;
        parsed.mark_number = match.captured(4);
    } else if (match.capturedLength(5) > 0) {
        parsed.phase = Phase::Dev;
        parsed.mark_number = match.captured(5);
    }
    return parsed;
}

} // namespace

std::optional<int> compare(const QString &a, const QString &b)
{
    const auto x = parse(a);
    const auto y = parse(b);
    if (!x || !y)
        return std::nullopt;
    // Walks the longer list. For example, 1.2 against 1.10 compares "2" with "10" and returns -1.
    const qsizetype n = std::max(x->release.size(), y->release.size());
    for (qsizetype i = 0; i < n; ++i) {
        // Missing trailing numbers count as 0, so 1.0 equals 1.0.0.
        const QString left = i < x->release.size() ? x->release[i] : QString();
        const QString right = i < y->release.size() ? y->release[i] : QString();
        if (const int c = compare_numbers(left, right); c != 0)
            return c;
    }
    if (x->phase != y->phase)
        return static_cast<int>(x->phase) < static_cast<int>(y->phase) ? -1 : 1;
    // Both phases are equal here, so pre_kind only matters when both are Pre.
    if (x->phase == Phase::Pre && x->pre_kind != y->pre_kind)
        return x->pre_kind < y->pre_kind ? -1 : 1;
    // Equal releases are equal. Dev, Pre and Post fall through to the trailing number, so 1.0rc2
    // against 1.0rc10 gives -1.
    if (x->phase == Phase::Release)
        return 0;
    return compare_numbers(x->mark_number, y->mark_number);
}

bool is_valid(const QString &text)
{
    return parse(text).has_value();
}

bool is_newer(const QString &candidate, const QString &current)
{
    const auto c = compare(candidate, current);
    return c.has_value() && *c > 0;
}

DailyFirmwareCheck decide_firmware_check(const QString &today, const std::optional<QString> &last_check_date,
                                         const std::optional<QString> &instrument_version,
                                         const QString &shipped_version)
{
    DailyFirmwareCheck decision;
    // Already checked today, so both flags stay false.
    if (last_check_date && *last_check_date == today)
        return decision;
    // Without both versions nothing was really checked, so the day is not used up.
    if (!instrument_version || instrument_version->isEmpty() || shipped_version.isEmpty())
        return decision;
    decision.store_date = true;
    // The date is stored even when nothing is offered: a shipped version that is equal, older or
    // unparsable still uses up the day.
    decision.offer_update = is_newer(shipped_version, *instrument_version);
    return decision;
}

} // namespace version
