/*
 * Provides the real prompt form, DialogPrompts, which wraps QMessageBox and QFileDialog. prompts()
 * sends every caller either to it or to a form a test installed. The base shorthands all pass
 * through the virtual message, so a test form that implements the pure virtuals sees every box.
 * Plain-text display, the default button and the Escape button are set before exec, because exec
 * blocks in a nested loop until the box closes.
 */
#include "widgets/user_prompts.h"

#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

namespace {
// A box shows its text in a label that Qt lets guess the format, and lets open links; for outside
// text neither may happen. Called before the box is shown, when the label exists.
void show_as_plain_text(QMessageBox &box)
{
    box.setTextFormat(Qt::PlainText);
    // These flags replace the defaults, so links in the text cannot be activated by mouse or
    // keyboard. Only selection stays possible.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The lookup uses Qt's own object name for the box's label. If it is not found, the format and
    // the flags above still apply.
    if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
        label->setOpenExternalLinks(false);
}

// The button a box answers with when the user dismisses it without choosing: the rejecting one.
QMessageBox::StandardButton rejecting_button(QMessageBox::StandardButtons buttons)
{
    // Cancel is checked before No: Yes|No|Cancel gives Cancel, Yes|No gives No, and Ok alone gives
    // NoButton, so no Escape button is set.
    for (const QMessageBox::StandardButton candidate : {QMessageBox::Cancel, QMessageBox::No})
        if (buttons.testFlag(candidate))
            return candidate;
    return QMessageBox::NoButton;
}

class DialogPrompts final : public UserPrompts
{
public:
    QMessageBox::StandardButton message(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                        const QString &text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton default_button) override
    {
        QMessageBox box(icon, title, text, buttons, parent);
        show_as_plain_text(box);
        // With NoButton the box keeps its own default.
        if (default_button != QMessageBox::NoButton)
            box.setDefaultButton(default_button);
        if (const QMessageBox::StandardButton escape = rejecting_button(buttons); escape != QMessageBox::NoButton)
            box.setEscapeButton(escape);
        // For a box with standard buttons, exec returns the value of the button that was pressed.
        return static_cast<QMessageBox::StandardButton>(box.exec());
    }

    int choose(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
               const QList<PromptChoice> &choices, int default_index) override
    {
        // With no standard buttons, only the added ones exist, and each choice's index equals its
        // position in buttons.
        QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
        show_as_plain_text(box);
        QList<QAbstractButton *> buttons;
        for (const PromptChoice &choice : choices) {
            QPushButton *button = box.addButton(choice.text, choice.role);
            buttons.append(button);
            // Without an escape button a box ignores Escape and its close button; the user would
            // be stuck with the choices.
            if (choice.role == QMessageBox::RejectRole && !box.escapeButton())
                box.setEscapeButton(button);
        }
        // An index out of range, such as -1, or 3 with three choices, leaves the default to the
        // box.
        if (default_index >= 0 && default_index < buttons.size())
            box.setDefaultButton(qobject_cast<QPushButton *>(buttons.at(default_index)));
        box.exec();
        // indexOf gives -1 when no button was clicked or the clicked button is not one of these.
        return static_cast<int>(buttons.indexOf(box.clickedButton()));
    }

    void rich_information(QWidget *parent, const QString &title, const QString &html) override
    {
        QMessageBox box(QMessageBox::Information, title, html, QMessageBox::Ok, parent);
        // Rich text is used only here. Every other box goes through show_as_plain_text.
        box.setTextFormat(Qt::RichText);
        box.exec();
    }

    QString open_file(QWidget *parent, const QString &caption, const QString &dir, const QString &filter) override
    {
        // The file dialogs return an empty text when cancelled.
        return QFileDialog::getOpenFileName(parent, caption, dir, filter);
    }

    QString save_file(QWidget *parent, const QString &caption, const QString &dir, const QString &filter,
                      QString *selected_filter) override
    {
        return QFileDialog::getSaveFileName(parent, caption, dir, filter, selected_filter);
    }

    QString existing_directory(QWidget *parent, const QString &caption, const QString &dir) override
    {
        return QFileDialog::getExistingDirectory(parent, caption, dir);
    }
};

// The function returns a reference to the static pointer, so set_prompts_for_tests can write it.
// The pointer is not owned.
UserPrompts *&installed()
{
    static UserPrompts *current = nullptr;
    return current;
}
} // namespace

// The base version goes through message, so a test form records it as an Information box with Ok.
// DialogPrompts overrides it to show rich text.
void UserPrompts::rich_information(QWidget *parent, const QString &title, const QString &html)
{
    message(parent, QMessageBox::Information, title, html, QMessageBox::Ok, QMessageBox::Ok);
}

void UserPrompts::warning(QWidget *parent, const QString &title, const QString &text)
{
    message(parent, QMessageBox::Warning, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

void UserPrompts::critical(QWidget *parent, const QString &title, const QString &text)
{
    message(parent, QMessageBox::Critical, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

void UserPrompts::information(QWidget *parent, const QString &title, const QString &text)
{
    message(parent, QMessageBox::Information, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

QMessageBox::StandardButton UserPrompts::question(QWidget *parent, const QString &title, const QString &text,
                                                  QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton default_button)
{
    return message(parent, QMessageBox::Question, title, text, buttons, default_button);
}

UserPrompts &dialog_prompts()
{
    // This static is built on first use and lives until the program ends, so the returned
    // reference stays valid.
    static DialogPrompts real;
    return real;
}

UserPrompts &prompts()
{
    return installed() ? *installed() : dialog_prompts();
}

void set_prompts_for_tests(UserPrompts *test_prompts)
{
    // The pointer is stored as given, so a test must install nullptr before its form is destroyed.
    installed() = test_prompts;
}
