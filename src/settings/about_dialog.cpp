#include "settings/about_dialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include "core/app_paths.h"

namespace {
constexpr int LOGO_WIDTH = 200;

// Renders the SVG at its own size, then scales it smoothly to the logo width; a null pixmap
// when the file is missing or unreadable.
QPixmap render_logo(const QString &path)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    QSize size = renderer.defaultSize();
    if (size.isEmpty())
        return {};
    // Render at least at the target width so the smooth scaling only ever shrinks.
    if (size.width() < LOGO_WIDTH)
        size = size.scaled(LOGO_WIDTH, LOGO_WIDTH * size.height() / size.width(), Qt::KeepAspectRatio);
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter);
    painter.end();
    return picture.scaledToWidth(LOGO_WIDTH, Qt::SmoothTransformation);
}
} // namespace

AboutDialog::AboutDialog(QWidget *parent, const QString &version) : QDialog(parent)
{
    setWindowTitle(tr("About"));
    auto *layout = new QVBoxLayout(this);

    lbl_logo = new QLabel(this);
    lbl_logo->setAlignment(Qt::AlignCenter);
    const QPixmap logo = render_logo(QDir(app_base_dir()).filePath(QStringLiteral("image/logo_2.svg")));
    if (logo.isNull())
        lbl_logo->setText(tr("Marrowfell Logo"));
    else
        lbl_logo->setPixmap(logo);
    layout->addWidget(lbl_logo);

    lbl_company = new QLabel(kCompanyName, this);
    lbl_company->setAlignment(Qt::AlignCenter);
    QFont font = lbl_company->font();
    font.setBold(true);
    font.setPointSize(10);
    lbl_company->setFont(font);
    layout->addWidget(lbl_company);

    lbl_email = new QLabel(kContactEmail, this);
    lbl_email->setTextFormat(Qt::PlainText);
    lbl_email->setAlignment(Qt::AlignCenter);
    layout->addWidget(lbl_email);

    lbl_version = new QLabel(QStringLiteral("Version: ") + version, this);
    lbl_version->setTextFormat(Qt::PlainText);
    lbl_version->setAlignment(Qt::AlignCenter);
    layout->addWidget(lbl_version);

    layout->addStretch();
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
