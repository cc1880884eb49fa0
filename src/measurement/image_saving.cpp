/*
 * Encodes the image fully in memory, then writes the bytes with save_whole_file.
 */
#include "measurement/image_saving.h"

#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

#include "core/data_saving.h"

std::optional<QString> write_image(const QString &path, const QImage &image)
{
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // An unknown extension or failed encoding returns the writer's error, leaving the file
    // untouched.
    if (!writer.write(image))
        return writer.errorString();
    return save_whole_file(path, bytes);
}
