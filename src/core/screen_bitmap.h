#pragma once

#include <QString>
#include <cstdint>
#include <string_view>

// The instrument's 128 x 64 monochrome screen arrives as 2048 hexadecimal digits: 8 pages of 128
// column bytes, bit 0 the top row of the page. This unit turns the text into those bytes;
// mirror/screen_frame draws them.

constexpr int SCREEN_WIDTH = 128;
constexpr int SCREEN_HEIGHT = 64;
constexpr int SCREEN_FRAME_BYTES = SCREEN_WIDTH * SCREEN_HEIGHT / 8;
constexpr int SCREEN_FRAME_HEX_DIGITS = 2 * SCREEN_FRAME_BYTES;

// Decodes exactly SCREEN_FRAME_HEX_DIGITS digits into `bytes`; on a wrong length or a bad digit
// returns false and describes the fault in `error`.
bool decode_frame_hex(std::string_view hex, std::uint8_t *bytes, QString *error);
