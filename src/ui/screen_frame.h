#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <string_view>

// The instrument's 128 x 64 monochrome screen arrives as 2048 hexadecimal digits: 8 pages of 128
// column bytes, bit 0 the top row of the page. These functions turn it into the picture shown in
// the main window, without any widget.

constexpr int SCREEN_WIDTH = 128;
constexpr int SCREEN_HEIGHT = 64;
constexpr int SCREEN_FRAME_BYTES = SCREEN_WIDTH * SCREEN_HEIGHT / 8;
constexpr int SCREEN_FRAME_HEX_DIGITS = 2 * SCREEN_FRAME_BYTES;
constexpr int SCREEN_SCALE = 2;

// Decodes exactly SCREEN_FRAME_HEX_DIGITS digits into `bytes`; on a wrong length or a bad digit
// returns false and describes the fault in `error`.
bool decode_frame_hex(std::string_view hex, std::uint8_t *bytes, QString *error);

// The one-bit picture at twice the size (each pixel a 2 x 2 block), colour 0 black and colour 1
// green, written directly rather than scaled afterwards: a frame arrives several times a second
// and is handled on the user-interface thread.
QImage render_screen_frame(const std::uint8_t *bytes);

// Both steps; a null image and `error` set when the text is not a frame.
QImage screen_frame_from_hex(std::string_view hex, QString *error = nullptr);
