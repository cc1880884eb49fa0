#include "mirror/screen_frame.h"

#include <array>
#include <cstring>

namespace {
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
        table[v] = {static_cast<std::uint8_t>(wide >> 8), static_cast<std::uint8_t>(wide & 0xFF)};
    }
    return table;
}

constexpr auto kSpreadTable = make_spread_table();
constexpr auto kDoubleTable = make_double_table();

const QList<QRgb> &colour_table()
{
    static const QList<QRgb> colours{qRgb(0, 0, 0), qRgb(0, 255, 0)};
    return colours;
}
} // namespace

QImage render_screen_frame(const std::uint8_t *bytes)
{
    QImage image(kScreenWidth * kScreenScale, kScreenHeight * kScreenScale, QImage::Format_Mono);
    image.setColorTable(colour_table());
    uchar *bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int page = 0; page < kScreenHeight / 8; ++page) {
        const std::uint8_t *page_bytes = bytes + page * kScreenWidth;
        uchar *page_rows = bits + stride * (page * 8 * kScreenScale);
        for (int group = 0; group < kScreenWidth / 8; ++group) {
            const std::uint8_t *column = page_bytes + group * 8;
            const std::uint64_t rows = kSpreadTable[column[0]] | (kSpreadTable[column[1]] >> 1) |
                                       (kSpreadTable[column[2]] >> 2) | (kSpreadTable[column[3]] >> 3) |
                                       (kSpreadTable[column[4]] >> 4) | (kSpreadTable[column[5]] >> 5) |
                                       (kSpreadTable[column[6]] >> 6) | (kSpreadTable[column[7]] >> 7);
            for (int k = 0; k < 8; ++k) {
                const auto &wide = kDoubleTable[(rows >> (8 * k)) & 0xFF];
                uchar *top = page_rows + stride * (k * kScreenScale) + group * 2;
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
    std::uint8_t bytes[kScreenFrameBytes];
    if (!decode_frame_hex(hex, bytes, error))
        return {};
    return render_screen_frame(bytes);
}
