#include "settings/language_dialog.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QPixmap>
#include <QTimer>
#include <QToolButton>

#include "core/app_paths.h"
#include "widgets/window_placement.h"

QList<LanguageDialog::Language> LanguageDialog::get_language_list()
{
    return language_table();
}

std::optional<QString> ask_language_in_dialog()
{
    LanguageDialog dialog;
    dialog.exec();
    return dialog.selected_language();
}

LanguageDialog::LanguageDialog(QWidget *parent) : QDialog(parent)
{
    // Shown before any language is known, so the title stays in English.
    setWindowTitle(QStringLiteral("Select Language"));
    setModal(true);
    const QDir base(app_base_dir());
    setWindowIcon(QIcon(base.filePath(QStringLiteral("image/mf_logo.ico"))));

    const QSize flag_size(160, 80);
    auto *row = new QHBoxLayout(this);
    for (const Language &language : get_language_list()) {
        auto *button = new QToolButton(this);
        button->setObjectName(QStringLiteral("language_") + language.code);
        button->setText(language.name);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        const QString flag = base.filePath(QStringLiteral("image/flag/") + language.flag_stem + QStringLiteral(".png"));
        if (QFileInfo::exists(flag)) {
            button->setIcon(QIcon(QPixmap(flag)));
            button->setIconSize(flag_size);
        }
        const QString code = language.code;
        connect(button, &QToolButton::clicked, this, [this, code] {
            selected_language_ = code;
            accept();
        });
        row->addWidget(button);
    }
}

void LanguageDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (centred_)
        return;
    centred_ = true;
    // Deferred until the event loop is idle, when the dialog has its final size.
    QTimer::singleShot(0, this, [this] { move_widget_within_screen(this, std::nullopt, nullptr, true); });
}
