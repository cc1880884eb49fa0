/*
 * Builds a modal language chooser with one flag button per entry of the language table. Clicking a
 * button records its code and accepts the dialog. The keyboard is handled here as well: Left and
 * Right move the focus with wrap-around, and Return or Enter clicks the focused button. The first
 * show focuses the first button and, once the event loop is idle, keeps the dialog on screen.
 */
#include "settings/language_dialog.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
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
    // Closing without clicking a button leaves selected_language_ empty, so the caller gets
    // nullopt.
    return dialog.selected_language();
}

LanguageDialog::LanguageDialog(QWidget *parent) : QDialog(parent)
{
    // Shown before any language is known, so the title asks in each of them.
    setWindowTitle(QString::fromUtf8("Vali keel · Select Language · Выберите язык"));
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
        // Reached with Tab and the arrow keys; the focused one is drawn with a frame, so the
        // technician sees which language Return takes.
        button->setFocusPolicy(Qt::StrongFocus);
        button->setStyleSheet(QStringLiteral("QToolButton { border: 2px solid transparent; border-radius: 4px;"
                                             " padding: 4px; }"
                                             "QToolButton:hover { background-color: palette(midlight); }"
                                             "QToolButton:focus { border-color: palette(highlight); }"));
        buttons_.append(button);
        const QString flag = base.filePath(QStringLiteral("image/flag/") + language.flag_stem + QStringLiteral(".png"));
        // A missing flag image leaves a text-only button.
        if (QFileInfo::exists(flag)) {
            button->setIcon(QIcon(QPixmap(flag)));
            button->setIconSize(flag_size);
        }
        const QString code = language.code;
        // The code is copied into the lambda, so each button keeps its own language after the loop
        // variable has gone.
        connect(button, &QToolButton::clicked, this, [this, code] {
            selected_language_ = code;
            accept();
        });
        row->addWidget(button);
    }
}

void LanguageDialog::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // When no button has the focus, the first one is taken. With no buttons at all Return does
        // nothing, and the key is consumed either way.
        QToolButton *chosen = buttons_.isEmpty() ? nullptr : buttons_.first();
        for (QToolButton *button : buttons_)
            if (button->hasFocus())
                chosen = button;
        if (chosen)
            chosen->click();
        return;
    }
    const int step = key == Qt::Key_Right ? 1 : key == Qt::Key_Left ? -1 : 0;
    if (step != 0 && !buttons_.isEmpty()) {
        int index = 0;
        for (int i = 0; i < buttons_.size(); ++i)
            if (buttons_[i]->hasFocus())
                index = i;
        // Adding the size before the modulo keeps Left on the first button from going negative.
        // With three buttons, (0 - 1 + 3) % 3 = 2, which is the last button.
        buttons_[(index + step + buttons_.size()) % buttons_.size()]->setFocus(Qt::TabFocusReason);
        return;
    }
    QDialog::keyPressEvent(event);
}

void LanguageDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus and placement happen only on the first show; later shows leave them alone.
    if (centred_)
        return;
    centred_ = true;
    if (!buttons_.isEmpty())
        buttons_.first()->setFocus(Qt::TabFocusReason);
    // Deferred until the event loop is idle, when the dialog has its final size.
    QTimer::singleShot(0, this, [this] { move_widget_within_screen(this, std::nullopt, nullptr, true); });
}
