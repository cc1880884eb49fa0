/*
 * Checks a downloaded update before it is handed on. release_claim pulls the file and version
 * named in a signature's comment text, and check_release compares that claim with the offered file
 * name and version and then the running version, in that order, so the first mismatch decides the
 * result. is_debian_package reads at most the first 72 bytes of the file to check its ar
 * structure, and is_archive_manager scans a desktop entry's main group for its categories. Nothing
 * is kept between calls apart from the static whitespace pattern.
 */
#include "core/installer_check.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include "core/version.h"

namespace installer_check {

std::optional<ReleaseClaim> release_claim(const QString &trusted_comment)
{
    // Static so the pattern is built once; words are split on any run of whitespace, with empty
    // pieces dropped.
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    std::optional<QString> file;
    std::optional<QString> version;
    for (const QString &word : trusted_comment.split(whitespace, Qt::SkipEmptyParts)) {
        // A word without a colon is skipped, while one with a colon is split at its first colon,
        // so "version:1.0:x" gives the value "1.0:x".
        const qsizetype colon = word.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QString key = word.left(colon);
        const QString value = word.mid(colon + 1);
        // The slot points at whichever optional the key fills; any other key leaves it null, and
        // the word is ignored.
        std::optional<QString> *slot = key == QLatin1String("file")      ? &file
                                       : key == QLatin1String("version") ? &version
                                                                         : nullptr;
        // An empty value, as in a bare "file:", refuses the whole text just as a repeated key
        // does.
        if (!slot)
            continue;
        // Two names for one release are no name at all.
        if (slot->has_value() || value.isEmpty())
            return std::nullopt;
        *slot = value;
    }
    // Both keys must have appeared; a text naming only the file gives nullopt, which check_release
    // reports as Unnamed.
    if (!file || !version)
        return std::nullopt;
    return ReleaseClaim{*file, *version};
}

Release check_release(const QString &trusted_comment, const QString &file_name, const QString &offered_version,
                      const QString &current_version)
{
    // Because the checks run in a fixed order, a claim naming both another file and another
    // version is reported as OtherFile.
    const auto claim = release_claim(trusted_comment);
    if (!claim)
        return Release::Unnamed;
    if (claim->file != file_name)
        return Release::OtherFile;
    if (claim->version != offered_version)
        return Release::OtherVersion;
    if (!version::is_newer(offered_version, current_version))
        return Release::NotNewer;
    return Release::Matches;
}

bool is_debian_package(const QString &path)
{
    // The name is checked first, so a file without the .deb ending is never opened; ".DEB" also
    // passes because case is ignored.
    if (!QFileInfo(path).fileName().endsWith(QLatin1String(".deb"), Qt::CaseInsensitive))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // "!<arch>\n", then the first member's 60-byte header: name (16), date (12), owner (6),
    // group (6), mode (8), size (10), "`\n"; then its content, "2.0\n" today.
    constexpr qsizetype kMagicSize = 8;
    constexpr qsizetype kHeaderSize = 60;
    const QByteArray head = file.read(kMagicSize + kHeaderSize + 4);
    // 72 bytes are asked for, but 70 are enough, so a first member whose content is just "2."
    // still passes.
    if (head.size() < kMagicSize + kHeaderSize + 2 || !head.startsWith("!<arch>\n"))
        return false;
    const QByteArray header = head.mid(kMagicSize, kHeaderSize);
    if (!header.endsWith("`\n"))
        return false;
    // The 16-byte name field is padded with spaces and is trimmed before it is compared.
    QByteArray name = header.left(16).trimmed();
    if (name.endsWith('/')) // the GNU form of a member name
        name.chop(1);
    if (name != "debian-binary")
        return false;
    bool size_ok = false;
    // Header bytes 48 to 57 hold the size in decimal; padding is trimmed, and a field that is not
    // a number leaves size_ok false.
    const qlonglong size = header.mid(48, 10).trimmed().toLongLong(&size_ok);
    const QByteArray content = head.mid(kMagicSize + kHeaderSize);
    // For example, a size field of "4" with content "2.0\n" passes, while content "1.0\n" fails.
    return size_ok && size >= 2 && content.startsWith("2.");
}

bool is_archive_manager(const QString &desktop_entry)
{
    // A group header switches this flag, so a Categories key in any group other than [Desktop
    // Entry] is ignored.
    bool in_main_group = false;
    QStringList categories;
    for (const QString &raw : desktop_entry.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            in_main_group = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        // startsWith alone would also match a key such as "CategoriesX", so the part before '=' is
        // trimmed and compared exactly; a later Categories line in the group replaces an earlier
        // one.
        if (in_main_group && line.startsWith(QLatin1String("Categories"))) {
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            if (equals > 0 && line.left(equals).trimmed() == QLatin1String("Categories"))
                categories = line.mid(equals + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        }
    }
    // Trimmed so that "Archiving ; Utility" still yields "Archiving".
    for (QString &category : categories)
        category = category.trimmed();
    // PackageManager takes precedence: an entry listing both it and Archiving counts as an
    // installer, and an entry with no Categories gives false.
    if (categories.contains(QLatin1String("PackageManager")))
        return false;
    return categories.contains(QLatin1String("Archiving")) || categories.contains(QLatin1String("Compression"));
}

} // namespace installer_check
