/*
 * Decodes the screen frame text through a 256-entry table built at compile time. The table maps
 * each hexadecimal digit of either case to its value and every other byte to a flag value, so
 * decoding is one lookup per character and one check at the end.
 */
#include "core/screen_bitmap.h"

#include <array>

namespace {
// The flag lies above any 4-bit digit value, so OR-ing every looked-up entry leaves this bit set
// exactly when at least one character was not a digit.
constexpr std::uint16_t kBadDigit = 0x100;

constexpr std::array<std::uint16_t, 256> make_hex_table()
{
    std::array<std::uint16_t, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = kBadDigit;
    for (int c = '0'; c <= '9'; ++c)
        table[c] = static_cast<std::uint16_t>(c - '0');
    for (int c = 'a'; c <= 'f'; ++c)
        table[c] = static_cast<std::uint16_t>(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; ++c)
        table[c] = static_cast<std::uint16_t>(c - 'A' + 10);
    return table;
}

constexpr auto kHexTable = make_hex_table();
} // namespace

bool decode_frame_hex(std::string_view hex, std::uint8_t *bytes, QString *error)
{
    if (hex.size() != static_cast<std::size_t>(kScreenFrameHexDigits)) {
        if (error)
            *error =
                QStringLiteral("expected %1 hexadecimal digits, got %2").arg(kScreenFrameHexDigits).arg(hex.size());
        return false;
    }
    // The digits are read as unsigned bytes so that characters above 127 index the table within
    // its 256 entries instead of going negative.
    const auto *digits = reinterpret_cast<const unsigned char *>(hex.data());
    std::uint16_t faults = 0;
    for (int i = 0; i < kScreenFrameBytes; ++i) {
        const std::uint16_t high = kHexTable[digits[2 * i]];
        const std::uint16_t low = kHexTable[digits[2 * i + 1]];
        faults |= high | low;
        // `bytes` must hold kScreenFrameBytes, and it is written before validity is known, so
        // after a false return it holds meaningless values.
        bytes[i] = static_cast<std::uint8_t>((high << 4) | (low & 0x0F));
    }
    if (!(faults & kBadDigit))
        return true;
    if (error) {
        // This second scan runs only when a message is wanted and names the first bad character.
        // For example, a frame starting "12G4" reports position 2.
        for (int i = 0; i < kScreenFrameHexDigits; ++i)
            if (kHexTable[digits[i]] == kBadDigit) {
                *error = QStringLiteral("non-hexadecimal character at position %1").arg(i);
                break;
            }
    }
    return false;
}
