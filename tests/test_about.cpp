/*
 * Checks the About dialog against a temporary application folder. With the shipped SVG and PNG
 * logo it must show a 200-pixel-wide picture, the version, the company name in 10-point bold and a
 * mail address, and its Ok button must accept. With no logo file, or a file that is not an SVG, it
 * must show a text label and no picture.
 */
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "core/app_paths.h"
#include "core/program_version.h"
#include "settings/about_dialog.h"

class TestAbout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs after every test function, so a temporary base folder never outlives its test.
    void cleanup() { set_app_base_dir_for_tests(QString()); }

    void shows_logo_maker_and_version()
    {
        // The logo as shipped: the SVG, and the picture drawn from it for builds without Qt Svg.
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("image"));
        QVERIFY(QFile::copy(VELORA_SOURCE_DIR "/image/logo_2.svg", dir.filePath("image/logo_2.svg")));
        QVERIFY(QFile::copy(VELORA_SOURCE_DIR "/packaging/windows/logo_2.png", dir.filePath("image/logo_2.png")));
        set_app_base_dir_for_tests(dir.path());
        AboutDialog dialog(nullptr, program_version());
        QCOMPARE(dialog.windowTitle(), QString("About"));
        QCOMPARE(dialog.ui().lbl_version->text(), QStringLiteral("Version: %1").arg(program_version()));
        QCOMPARE(dialog.ui().lbl_company->text(), AboutDialog::kCompanyName);
        QVERIFY(dialog.ui().lbl_company->font().bold());
        QCOMPARE(dialog.ui().lbl_company->font().pointSize(), 10);
        QVERIFY(dialog.ui().lbl_email->text().contains('@'));
        const QPixmap logo = dialog.ui().lbl_logo->pixmap();
        QVERIFY(!logo.isNull());
        QCOMPARE(logo.width(), 200);
        // With a picture the label carries no text, the opposite of what the fallback test
        // expects.
        QVERIFY(dialog.ui().lbl_logo->text().isEmpty());
        auto *ok = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        QVERIFY(ok);
        ok->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void missing_or_broken_logo_falls_back_to_text_data()
    {
        QTest::addColumn<QByteArray>("logo"); // empty: no file at all
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not an svg") << QByteArray("this is not a picture");
    }
    void missing_or_broken_logo_falls_back_to_text()
    {
        QFETCH(QByteArray, logo);
        QTemporaryDir dir;
        // Only a non-empty logo is written; the missing row leaves the base folder without an
        // image folder.
        if (!logo.isEmpty()) {
            QDir(dir.path()).mkpath("image");
            QFile file(dir.filePath("image/logo_2.svg"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(logo);
        }
        set_app_base_dir_for_tests(dir.path());
        AboutDialog dialog(nullptr, program_version());
        // Both rows expect the same text and a null pixmap, and the version label does not depend
        // on the logo.
        QCOMPARE(dialog.ui().lbl_logo->text(), QString("Marrowfell Logo"));
        QVERIFY(dialog.ui().lbl_logo->pixmap().isNull());
        QCOMPARE(dialog.ui().lbl_version->text(), QStringLiteral("Version: %1").arg(program_version()));
    }
};

// QTEST_MAIN builds a QApplication, which the dialog's widgets need.
QTEST_MAIN(TestAbout)
#include "test_about.moc"
