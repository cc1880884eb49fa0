#include "core/update_package.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "core/installer_check.h"
#include "platform/system.h"

namespace update_package {

Platform this_platform()
{
    return platform::this_system() == platform::System::Windows ? Platform::Windows : Platform::Linux;
}

const char *file_name_member(Platform platform)
{
    return platform == Platform::Windows ? "windows_file_name" : "file_name";
}

QString file_name(const DeviceMessage &version_info, Platform platform)
{
    const char *member = file_name_member(platform);
    if (!version_info.is_object() || !version_info.contains(member) || !version_info[member].is_string())
        return {};
    return QString::fromStdString(version_info[member].get<std::string>());
}

bool has_control_character(const QString &file_name)
{
    // A NUL would cut the name short on its way to the file system, so the package and its
    // signature could be written to the same local file.
    return std::any_of(file_name.cbegin(), file_name.cend(), [](QChar c) {
        const auto category = c.category();
        return category == QChar::Other_Control || category == QChar::Separator_Line ||
               category == QChar::Separator_Paragraph;
    });
}

bool is_windows_installer(const QString &path)
{
    if (!QFileInfo(path).fileName().endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The DOS header is 64 bytes; its last four (little-endian) give the PE header's offset.
    constexpr qint64 kDosHeaderSize = 64;
    constexpr qint64 kPeOffsetAt = 0x3c;
    const QByteArray dos = file.read(kDosHeaderSize);
    if (dos.size() < kDosHeaderSize || !dos.startsWith("MZ"))
        return false;
    const auto byte = [&dos](qint64 at) { return quint32(quint8(dos[at])); };
    const quint32 pe_offset =
        byte(kPeOffsetAt) | byte(kPeOffsetAt + 1) << 8 | byte(kPeOffsetAt + 2) << 16 | byte(kPeOffsetAt + 3) << 24;
    if (pe_offset < kDosHeaderSize || qint64(pe_offset) > file.size() - 4 || !file.seek(pe_offset))
        return false;
    return file.read(4) == QByteArray("PE\0\0", 4);
}

bool is_installable(const QString &path, Platform platform)
{
    return platform == Platform::Windows ? is_windows_installer(path) : installer_check::is_debian_package(path);
}

} // namespace update_package
