/*
 * Checks the update_package helpers, which choose the installer file name from a parsed version
 * JSON for each platform, detect control characters in such names, and decide whether a downloaded
 * file may be installed. Installability depends on both the file extension and the leading bytes.
 * Each *_data function adds rows that the matching test function fetches by column name. pe_image
 * and debian_package build minimal byte images of a Windows executable and a Debian archive, which
 * the tests write to temporary files before calling the checks.
 */
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/update_package.h"

using update_package::Platform;

namespace {
// The smallest file the PE check accepts: a 64-byte DOS header starting "MZ" whose last four
// bytes point at "PE\0\0".
QByteArray pe_image(quint32 pe_offset = 0x40, bool with_signature = true)
{
    // 64 zero bytes form the DOS header; the four bytes at 0x3c hold the offset of the PE
    // signature.
    QByteArray bytes(64, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    // Stores the offset little-endian; for example 0x100 becomes the bytes 00 01 00 00 at
    // 0x3c..0x3f.
    for (int i = 0; i < 4; ++i)
        bytes[0x3c + i] = char((pe_offset >> (8 * i)) & 0xff);
    // Pads with zeros so the signature starts exactly at pe_offset. With 0x40 no padding is
    // needed, and with 0x10 none is added either, so the offset points into the header and not at
    // the signature.
    if (bytes.size() < qsizetype(pe_offset))
        bytes.append(QByteArray(qsizetype(pe_offset) - bytes.size(), '\0'));
    if (with_signature)
        bytes.append(QByteArray("PE\0\0", 4));
    // 128 filler bytes follow. With the default offset, left(0x40) cuts the image at 64 bytes,
    // leaving the offset pointing past the end.
    bytes.append(QByteArray(128, '\x90'));
    return bytes;
}

QByteArray debian_package()
{
    // A standard ar member header: name 16, timestamp 12, owner 6, group 6, mode 8, size 10 and
    // the two-byte end marker, 60 bytes in all. The size 4 matches the "2.0\n" member body.
    QByteArray header = QByteArray("debian-binary/").leftJustified(16, ' ') + QByteArray("0").leftJustified(12, ' ') +
                        QByteArray("0").leftJustified(6, ' ') + QByteArray("0").leftJustified(6, ' ') +
                        QByteArray("100644").leftJustified(8, ' ') + QByteArray("4").leftJustified(10, ' ') + "`\n";
    // The ar global magic line comes first, then the debian-binary member and its body.
    return "!<arch>\n" + header + "2.0\n";
}
} // namespace

class TestUpdatePackage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Older Linux programs read `file_name`; the Windows installer has its own member, and
    // neither platform ever falls back to the other's.
    void file_name_per_platform_data()
    {
        // Each row gives the raw version JSON and the names expected for Linux and for Windows; an
        // empty QString means no name.
        QTest::addColumn<QByteArray>("version_json");
        QTest::addColumn<QString>("linux_file");
        QTest::addColumn<QString>("windows_file");
        QTest::newRow("both") << QByteArray(R"({"version":"1.0.35","file_name":"velora-ii_1.0.35_amd64.deb",)"
                                            R"("windows_file_name":"velora-ii-1.0.35-setup.exe"})")
                              << "velora-ii_1.0.35_amd64.deb"
                              << "velora-ii-1.0.35-setup.exe";
        QTest::newRow("as published before, Linux only")
            << QByteArray(R"({"version":"1.0.35","file_name":"velora-ii_1.0.35_amd64.deb"})")
            << "velora-ii_1.0.35_amd64.deb" << QString();
        QTest::newRow("Windows only") << QByteArray(R"({"windows_file_name":"velora-ii-1.0.35-setup.exe"})")
                                      << QString() << "velora-ii-1.0.35-setup.exe";
        // Members that are not strings yield an empty name rather than a converted value.
        QTest::newRow("not texts") << QByteArray(R"({"file_name":7,"windows_file_name":["a.exe"]})") << QString()
                                   << QString();
        // A top-level array is not an object, so neither platform finds a name.
        QTest::newRow("not an object") << QByteArray(R"(["velora-ii-1.0.35-setup.exe"])") << QString() << QString();
    }
    void file_name_per_platform()
    {
        QFETCH(QByteArray, version_json);
        QFETCH(QString, linux_file);
        QFETCH(QString, windows_file);
        const DeviceMessage info = DeviceMessage::parse(version_json.toStdString());
        QCOMPARE(update_package::file_name(info, Platform::Linux), linux_file);
        QCOMPARE(update_package::file_name(info, Platform::Windows), windows_file);
        // The one-argument overload uses this_platform(), so it must equal the column for the
        // platform the test runs on.
        QCOMPARE(update_package::file_name(info),
                 update_package::this_platform() == Platform::Windows ? windows_file : linux_file);
    }

    // Read from the version file's JSON, as the program reads it, for both platforms' members.
    void control_characters_are_no_file_name_data()
    {
        QTest::addColumn<QByteArray>("json_name"); // as written in version.json
        QTest::addColumn<bool>("refused");
        // The JSON escapes are decoded by the parser, so the names hold real control characters.
        // The rows reach past ASCII into the C1 range (U+0085) and U+2028, while ordinary
        // non-ASCII letters and spaces pass.
        QTest::newRow("NUL") << QByteArray("\"x\\u0000.deb\"") << true;
        QTest::newRow("carriage return") << QByteArray("\"x\\r.deb\"") << true;
        QTest::newRow("line feed") << QByteArray("\"x\\n.deb\"") << true;
        QTest::newRow("escape") << QByteArray("\"x\\u001b[2J.deb\"") << true;
        QTest::newRow("next line (C1)") << QByteArray("\"x\\u0085.deb\"") << true;
        QTest::newRow("line separator") << QByteArray("\"x\\u2028.deb\"") << true;
        QTest::newRow("plain") << QByteArray("\"velora-ii_1.0.35_amd64.deb\"") << false;
        QTest::newRow("letters and spaces") << QByteArray("\"Velora Ülo setup.exe\"") << false;
    }
    void control_characters_are_no_file_name()
    {
        QFETCH(QByteArray, json_name);
        QFETCH(bool, refused);
        const DeviceMessage info = DeviceMessage::parse(
            ("{\"file_name\":" + json_name + ",\"windows_file_name\":" + json_name + "}").toStdString());
        for (const Platform platform : {Platform::Linux, Platform::Windows}) {
            const QString name = update_package::file_name(info, platform);
            // The name must come back non-empty, so file_name does not drop these names itself and
            // only has_control_character rejects them.
            QVERIFY(!name.isEmpty());
            QCOMPARE(update_package::has_control_character(name), refused);
        }
    }

    void installable_by_name_and_content_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("on_linux");
        QTest::addColumn<bool>("on_windows");
        // Linux accepts only a .deb name with ar content, and Windows only an .exe name, in any
        // letter case, with a valid PE header; a name and content that disagree are refused on
        // both.
        QTest::newRow("Windows installer") << "velora-ii-1.0.35-setup.exe" << pe_image() << false << true;
        QTest::newRow("upper-case name") << "SETUP.EXE" << pe_image() << false << true;
        QTest::newRow("PE header further in") << "setup.exe" << pe_image(0x100) << false << true;
        QTest::newRow("Debian package") << "velora-ii_1.0.35_amd64.deb" << debian_package() << true << false;
        QTest::newRow("Debian package named .exe") << "setup.exe" << debian_package() << false << false;
        QTest::newRow("installer named .deb") << "setup.deb" << pe_image() << false << false;
        QTest::newRow("MZ without PE signature") << "setup.exe" << pe_image(0x40, false) << false << false;
        QTest::newRow("PE offset inside DOS header") << "setup.exe" << pe_image(0x10) << false << false;
        // Cut to 64 bytes, the image keeps the offset 0x40 but loses the signature it points to.
        QTest::newRow("PE offset past the end") << "setup.exe" << pe_image(0x40).left(0x40) << false << false;
        QTest::newRow("script") << "setup.exe" << QByteArray("#!/bin/sh\nrm -rf ~\n") << false << false;
        QTest::newRow("empty") << "setup.exe" << QByteArray() << false << false;
    }
    void installable_by_name_and_content()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, on_linux);
        QFETCH(bool, on_windows);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Compares the byte count returned by write, so a short write fails here instead of
        // producing a misleading installability result.
        QCOMPARE(file.write(content), content.size());
        file.close();
        QCOMPARE(update_package::is_installable(path, Platform::Linux), on_linux);
        QCOMPARE(update_package::is_installable(path, Platform::Windows), on_windows);
        // For every row, is_windows_installer gives the same answer as the Windows installability
        // column.
        QCOMPARE(update_package::is_windows_installer(path), on_windows);
    }

    // A real executable passes the Windows check: this test itself when built for Windows.
    void real_windows_executable()
    {
        // Only a Windows build of this test is itself a PE file.
        if (update_package::this_platform() != Platform::Windows)
            QSKIP("only a Windows build is itself a Windows executable");
        QVERIFY(update_package::is_windows_installer(QCoreApplication::applicationFilePath()));
        // A file that does not exist is not an installer.
        QVERIFY(!update_package::is_windows_installer(QStringLiteral("no-such-setup.exe")));
    }
};

QTEST_GUILESS_MAIN(TestUpdatePackage)
#include "test_update_package.moc"
