#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "core/device_message.h"

// File rules of saving: name cleaning, the numbering scan, and writers that never leave a
// half-written file in place of an earlier one (everything goes through QSaveFile). Images are
// written by measurement/image_saving on top of save_whole_file.

// "Cycle Test" -> "Cycle_Test"; may give an empty text.
QString sanitize_file_stem(const QString &text);

// output_dir/base_name_NNN.png with NNN one above the highest such .png already there (case is
// ignored), and at least start_index.
QString next_available_image_path(const QString &output_dir, const QString &base_name, int start_index = 1);

// A file name the user typed without an extension gets the one of the chosen filter (PNG by default).
QString with_image_suffix(const QString &path, const QString &selected_filter);

// The capture payload as JSON: 4-space indent, non-ASCII as \u escapes, members in received
// order. Returns the error text on failure.
std::optional<QString> write_raw_data(const QString &path, const DeviceMessage &payload);

// Replaces the file with `bytes` in one step (QSaveFile). Returns the error text on failure.
std::optional<QString> save_whole_file(const QString &path, const QByteArray &bytes);
