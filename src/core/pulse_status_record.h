#pragma once

#include <QString>
#include <utility>
#include <vector>

// The pulse test's state and counters as last reported; errors keep the display order of the
// known fault keys and hold only the keys the last status payload named.
struct PulseStatusRecord
{
    QString state = QStringLiteral("not_started");
    int success = 0;
    int failed = 0;
    int total = 0;
    std::vector<std::pair<QString, int>> errors;

    int error_count(const QString &key) const
    {
        for (const auto &[name, count] : errors)
            if (name == key)
                return count;
        return 0;
    }
    bool operator==(const PulseStatusRecord &) const = default;
};
