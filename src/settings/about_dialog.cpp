#include "settings/about_dialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#ifndef VELORA_NO_QT_SVG
#include <QSvgRenderer>
#endif
#include <QVBoxLayout>

#include "core/app_paths.h"

namespace {
constexpr int kLogoWidth = 200;

// Renders the SVG at its own size, then scales it smoothly to the logo width; a null pixmap
// when the file is missing or unreadable.
QPixmap render_logo(const QString &path)
{
#ifdef VELORA_NO_QT_SVG
    // A build without Qt Svg ships the logo drawn beforehand, beside the SVG.
    const QPixmap drawn(QString(path).replace(QStringLiteral(".svg"), QStringLiteral(".png")));
    return drawn.isNull() ? drawn : drawn.scaledToWidth(kLogoWidth, Qt::SmoothTransformation);
#else
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    QSize size = renderer.defaultSize();
    if (size.isEmpty())
        return {};
    // Render at least at the target width so the smooth scaling only ever shrinks.
    if (size.width() < kLogoWidth)
        size = size.scaled(kLogoWidth, kLogoWidth * size.height() / size.width(), Qt::KeepAspectRatio);
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter);
    painter.end();
    return picture.scaledToWidth(kLogoWidth, Qt::SmoothTransformation);
#endif
}
} // namespace

AboutDialog::AboutDialog(QWidget *parent, const QString &version) : QDialog(parent)
{
    setWindowTitle(tr("About"));
    auto *layout = new QVBoxLayout(this);

    ui_.lbl_logo = new QLabel(this);
    ui_.lbl_logo->setAlignment(Qt::AlignCenter);
    const QPixmap logo = render_logo(QDir(app_base_dir()).filePath(QStringLiteral("image/logo_2.svg")));
    if (logo.isNull())
        ui_.lbl_logo->setText(tr("Marrowfell Logo"));
    else
        ui_.lbl_logo->setPixmap(logo);
    layout->addWidget(ui_.lbl_logo);

    ui_.lbl_company = new QLabel(kCompanyName, this);
    ui_.lbl_company->setAlignment(Qt::AlignCenter);
    QFont font = ui_.lbl_company->font();
    font.setBold(true);
    font.setPointSize(10);
    ui_.lbl_company->setFont(font);
    layout->addWidget(ui_.lbl_company);

    ui_.lbl_email = new QLabel(kContactEmail, this);
    ui_.lbl_email->setTextFormat(Qt::PlainText);
    ui_.lbl_email->setAlignment(Qt::AlignCenter);
    layout->addWidget(ui_.lbl_email);

    ui_.lbl_version = new QLabel(tr("Version: %1").arg(version), this);
    ui_.lbl_version->setTextFormat(Qt::PlainText);
    ui_.lbl_version->setAlignment(Qt::AlignCenter);
    layout->addWidget(ui_.lbl_version);

    layout->addStretch();
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
