#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <string_view>

#include "core/screen_bitmap.h"

// The picture of the instrument's screen shown in the main window, made without any widget from
// the bytes that core/screen_bitmap decodes.

constexpr int kScreenScale = 2;

// The one-bit picture at twice the size (each pixel a 2 x 2 block), colour 0 black and colour 1
// green, written directly rather than scaled afterwards: a frame arrives several times a second
// and is handled on the user-interface thread.
QImage render_screen_frame(const std::uint8_t *bytes);

// Both steps; a null image and `error` set when the text is not a frame.
QImage screen_frame_from_hex(std::string_view hex, QString *error = nullptr);
