/*
 * Turns the instrument's hex-encoded screen dump into a one-bit QImage at twice the size. Three
 * lookup tables are built at compile time: hex digit values, a spread of one column byte over
 * eight rows, and a bit doubler. render_screen_frame only reads bytes that decode_frame_hex has
 * filled, and screen_frame_from_hex ensures this by returning a null image whenever decoding
 * fails.
 */
#include "ui/screen_frame.h"

#include <array>
#include <cstring>

namespace {
// This value lies above any digit value (at most 15), so OR-ing all looked-up values leaves this
// bit set exactly when some character was not a hex digit.
constexpr std::uint16_t BAD_DIGIT = 0x100;

constexpr std::array<std::uint16_t, 256> make_hex_table()
{
    std::array<std::uint16_t, 256> table{};
    // Every byte starts out invalid; only 0-9, a-f and A-F get values, so both letter cases are
    // accepted.
    for (int c = 0; c < 256; ++c)
        table[c] = BAD_DIGIT;
    for (int c = '0'; c <= '9'; ++c)
        table[c] = static_cast<std::uint16_t>(c - '0');
    for (int c = 'a'; c <= 'f'; ++c)
        table[c] = static_cast<std::uint16_t>(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; ++c)
        table[c] = static_cast<std::uint16_t>(c - 'A' + 10);
    return table;
}

// One column byte spread over eight rows: bit k of the byte becomes the most significant bit of
// byte k of the result, i.e. the leftmost pixel of row k. Shifting it right by c places the
// pixel in column c of an 8-column group, so a group's eight rows are eight lookups and ORs.
constexpr std::array<std::uint64_t, 256> make_spread_table()
{
    std::array<std::uint64_t, 256> table{};
    for (int v = 0; v < 256; ++v) {
        std::uint64_t rows = 0;
        for (int k = 0; k < 8; ++k)
            if (v & (1 << k))
                rows |= std::uint64_t{0x80} << (8 * k);
        table[v] = rows;
    }
    return table;
}

// Each bit doubled: the eight pixels of a row byte become the sixteen of two bytes, high first.
constexpr std::array<std::array<std::uint8_t, 2>, 256> make_double_table()
{
    std::array<std::array<std::uint8_t, 2>, 256> table{};
    for (int v = 0; v < 256; ++v) {
        std::uint16_t wide = 0;
        for (int bit = 0; bit < 8; ++bit)
            if (v & (1 << bit))
                wide |= static_cast<std::uint16_t>(3u << (2 * bit));
        // Bit k of v lands at bits 2k and 2k+1, so v = 0x81 gives wide 0xC003, which is stored as
        // the bytes {0xC0, 0x03}.
        table[v] = {static_cast<std::uint8_t>(wide >> 8), static_cast<std::uint8_t>(wide & 0xFF)};
    }
    return table;
}

constexpr auto HEX_TABLE = make_hex_table();
constexpr auto SPREAD_TABLE = make_spread_table();
constexpr auto DOUBLE_TABLE = make_double_table();

const QList<QRgb> &colour_table()
{
    // Index 0 is black and index 1 is green, matching the bit values written into the Format_Mono
    // image.
    static const QList<QRgb> colours{qRgb(0, 0, 0), qRgb(0, 255, 0)};
    return colours;
}
} // namespace

bool decode_frame_hex(std::string_view hex, std::uint8_t *bytes, QString *error)
{
    if (hex.size() != static_cast<std::size_t>(SCREEN_FRAME_HEX_DIGITS)) {
        if (error)
            *error =
                QStringLiteral("expected %1 hexadecimal digits, got %2").arg(SCREEN_FRAME_HEX_DIGITS).arg(hex.size());
        return false;
    }
    // Characters are read as unsigned, so bytes above 127 index the table within 0-255.
    const auto *digits = reinterpret_cast<const unsigned char *>(hex.data());
    std::uint16_t faults = 0;
    for (int i = 0; i < SCREEN_FRAME_BYTES; ++i) {
        const std::uint16_t high = HEX_TABLE[digits[2 * i]];
        const std::uint16_t low = HEX_TABLE[digits[2 * i + 1]];
        faults |= high | low;
        // The cast drops the high digit's fault bit and the mask drops the low one's; bytes
        // decoded after a fault are not used.
        bytes[i] = static_cast<std::uint8_t>((high << 4) | (low & 0x0F));
    }
    if (!(faults & BAD_DIGIT))
        return true;
    // The second scan runs only on failure and only when the caller wants text. It reports the
    // index of the first bad character within the digit string.
    if (error) {
        for (int i = 0; i < SCREEN_FRAME_HEX_DIGITS; ++i)
            if (HEX_TABLE[digits[i]] == BAD_DIGIT) {
                *error = QStringLiteral("non-hexadecimal character at position %1").arg(i);
                break;
            }
    }
    return false;
}

QImage render_screen_frame(const std::uint8_t *bytes)
{
    // Format_Mono puts the leftmost pixel in the most significant bit, which is the layout both
    // tables produce.
    QImage image(SCREEN_WIDTH * SCREEN_SCALE, SCREEN_HEIGHT * SCREEN_SCALE, QImage::Format_Mono);
    image.setColorTable(colour_table());
    uchar *bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    // Each page holds eight screen rows, and its 128 column bytes are handled in groups of eight
    // columns, giving one row byte per source row.
    for (int page = 0; page < SCREEN_HEIGHT / 8; ++page) {
        const std::uint8_t *page_bytes = bytes + page * SCREEN_WIDTH;
        uchar *page_rows = bits + stride * (page * 8 * SCREEN_SCALE);
        for (int group = 0; group < SCREEN_WIDTH / 8; ++group) {
            const std::uint8_t *column = page_bytes + group * 8;
            // Column c of the group is shifted right by c, so byte k of rows is row k of the
            // group, with the leftmost column in the high bit.
            const std::uint64_t rows = SPREAD_TABLE[column[0]] | (SPREAD_TABLE[column[1]] >> 1) |
                                       (SPREAD_TABLE[column[2]] >> 2) | (SPREAD_TABLE[column[3]] >> 3) |
                                       (SPREAD_TABLE[column[4]] >> 4) | (SPREAD_TABLE[column[5]] >> 5) |
                                       (SPREAD_TABLE[column[6]] >> 6) | (SPREAD_TABLE[column[7]] >> 7);
            for (int k = 0; k < 8; ++k) {
                const auto &wide = DOUBLE_TABLE[(rows >> (8 * k)) & 0xFF];
                // The two doubled bytes sit at byte offset group*2 and are written to two
                // consecutive image rows, so each pixel becomes the 2 x 2 block that SCREEN_SCALE
                // 2 calls for.
                uchar *top = page_rows + stride * (k * SCREEN_SCALE) + group * 2;
                top[0] = wide[0];
                top[1] = wide[1];
                top[stride] = wide[0];
                top[stride + 1] = wide[1];
            }
        }
    }
    return image;
}

QImage screen_frame_from_hex(std::string_view hex, QString *error)
{
    // A stack buffer of one frame; it is read only after decoding has filled it.
    std::uint8_t bytes[SCREEN_FRAME_BYTES];
    if (!decode_frame_hex(hex, bytes, error))
        return {};
    return render_screen_frame(bytes);
}
