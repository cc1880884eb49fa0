/*
 * Builds display texts for numbers. shortest_number_text takes the shortest round-trip digits from
 * std::to_chars and lays them out in plain or exponent form. json_number_text keeps a JSON
 * integer's own text and sends floats through shortest_number_text.
 */
#include "core/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

QString shortest_number_text(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");

    // Shortest round-trip digits in scientific form: "d[.ddd]e[+-]xx".
    char buffer[64];
    // Written without the sign, which is added at the end, so the digit handling only ever sees
    // magnitudes.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const std::string scientific(buffer, result.ptr);
    const auto e_pos = scientific.find('e');
    std::string digits = scientific.substr(0, e_pos);
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    const int exponent = std::stoi(scientific.substr(e_pos + 1));
    // E.g. 0.05 gives "5e-02": digits "5", exponent -2, point -1, so the plain branch writes "0."
    // + "0" + "5" = "0.05".
    const int point = exponent + 1; // digits before the decimal point

    std::string text;
    // Plain form for point -3 to 16, i.e. magnitudes from 1e-4 up to below 1e16; 1e16 has point 17
    // and becomes "1e+16".
    if (point > -4 && point <= 16) {
        const int n = static_cast<int>(digits.size());
        if (point <= 0)
            text = "0." + std::string(static_cast<size_t>(-point), '0') + digits;
        else if (point < n)
            text = digits.substr(0, static_cast<size_t>(point)) + "." + digits.substr(static_cast<size_t>(point));
        else
            text = digits + std::string(static_cast<size_t>(point - n), '0') + ".0";
    } else {
        text = digits.substr(0, 1);
        if (digits.size() > 1)
            text += "." + digits.substr(1);
        const int shown = point - 1;
        const std::string magnitude = std::to_string(std::abs(shown));
        text += (shown < 0 ? "e-" : "e+") + (magnitude.size() < 2 ? "0" + magnitude : magnitude);
    }
    // signbit also catches negative zero, which comes out as "-0.0".
    if (std::signbit(value))
        text.insert(text.begin(), '-');
    return QString::fromStdString(text);
}

QString json_number_text(const DeviceMessage &number)
{
    // An integer's own text keeps it exact; anything that is not a number gives an empty string.
    if (number.is_number_integer())
        return QString::fromStdString(number.dump());
    if (number.is_number_float())
        return shortest_number_text(number.get<double>());
    return QString();
}
