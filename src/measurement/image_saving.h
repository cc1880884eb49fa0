#pragma once

#include <QString>
#include <optional>

class QImage;

// The picture in the format of the path's extension, written through save_whole_file so an
// earlier file is never left half-overwritten. Returns the error text on failure.
std::optional<QString> write_image(const QString &path, const QImage &image);
