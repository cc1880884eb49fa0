#pragma once

#include <QString>
#include <cstdint>
#include <string_view>

// The instrument's 128 x 64 monochrome screen arrives as 2048 hexadecimal digits: 8 pages of 128
// column bytes, bit 0 the top row of the page. This unit turns the text into those bytes;
// mirror/screen_frame draws them.

constexpr int kScreenWidth = 128;
constexpr int kScreenHeight = 64;
constexpr int kScreenFrameBytes = kScreenWidth * kScreenHeight / 8;
constexpr int kScreenFrameHexDigits = 2 * kScreenFrameBytes;

// Decodes exactly kScreenFrameHexDigits digits into `bytes`; on a wrong length or a bad digit
// returns false and describes the fault in `error`.
bool decode_frame_hex(std::string_view hex, std::uint8_t *bytes, QString *error);
