/*
 * Saving helpers: whole-file writes through QSaveFile, cleaning free text into file-name stems,
 * picking the next numbered image name in a folder, adding an image suffix, and writing a JSON
 * payload. write_raw_data serializes the payload and hands the bytes to save_whole_file. The name
 * helpers only compute paths and write nothing.
 */
#include "core/data_saving.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>

std::optional<QString> save_whole_file(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // The error text is read before cancelWriting, which drops the temporary file and leaves any
    // earlier file untouched.
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

QString sanitize_file_stem(const QString &text)
{
    QString cleaned;
    cleaned.reserve(text.size());
    for (const QChar c : text) {
        // Anything else, dots and slashes included, becomes an underscore.
        const bool keep = c.isLetterOrNumber() || c.isSpace() || c == QLatin1Char('-') || c == QLatin1Char('_');
        cleaned.append(keep ? c : QLatin1Char('_'));
    }
    // Whitespace runs collapse into one underscore and edge whitespace vanishes: " Cycle  Test "
    // gives "Cycle_Test".
    cleaned = cleaned.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).join(QLatin1Char('_'));
    qsizetype start = 0;
    qsizetype end = cleaned.size();
    auto trimmed = [](QChar c) { return c == QLatin1Char('.') || c == QLatin1Char('_'); };
    // Leading and trailing underscores are cut: "_a b_" gives "a_b", and "__" gives an empty text.
    while (start < end && trimmed(cleaned.at(start)))
        ++start;
    while (end > start && trimmed(cleaned.at(end - 1)))
        --end;
    return cleaned.mid(start, end - start);
}

QString next_available_image_path(const QString &output_dir, const QString &base_name, int start_index)
{
    // Starting at start_index - 1 makes the next number start_index when nothing matches.
    qulonglong highest = start_index > 0 ? static_cast<qulonglong>(start_index - 1) : 0;
    // The base name is escaped, so its dots or brackets match literally.
    const QRegularExpression pattern(QStringLiteral("^%1_([0-9]+)\\.png$").arg(QRegularExpression::escape(base_name)),
                                     QRegularExpression::CaseInsensitiveOption);
    const QDir dir(output_dir);
    // A folder that cannot be read lists nothing, which counts as empty.
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (!match.hasMatch())
            continue;
        bool ok = false;
        const qulonglong number = match.captured(1).toULongLong(&ok);
        // Digits too long for 64 bits fail toULongLong, and such names are skipped.
        if (ok && number > highest)
            highest = number;
    }
    // Existing run_001.png and run_007.png with start_index 1 give run_008.png; numbers are padded
    // to at least three digits.
    const qulonglong next = std::max<qulonglong>(highest + 1, start_index > 0 ? start_index : 0);
    return dir.filePath(
        QStringLiteral("%1_%2.png").arg(base_name, QStringLiteral("%1").arg(next, 3, 10, QLatin1Char('0'))));
}

QString with_image_suffix(const QString &path, const QString &selected_filter)
{
    if (!QFileInfo(path).suffix().isEmpty())
        return path;
    // Only a filter naming *.jpg picks JPEG; any other filter gets .png.
    return path + (selected_filter.contains(QLatin1String("*.jpg")) ? QStringLiteral(".jpg") : QStringLiteral(".png"));
}

std::optional<QString> write_raw_data(const QString &path, const DeviceMessage &payload)
{
    std::string text;
    try {
        // dump throws on a string that is not valid UTF-8; that text is returned as the error.
        text = payload.dump(4, ' ', true);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return save_whole_file(path, QByteArray::fromStdString(text));
}
