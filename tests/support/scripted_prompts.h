#pragma once

#include <QList>
#include <QStringList>
#include <functional>

#include "widgets/user_prompts.h"

// Answers every message box and file dialog at once from queued answers, and records what was
// shown. Installed for the lifetime of the object.
class ScriptedPrompts : public UserPrompts
{
public:
    struct Shown
    {
        QMessageBox::Icon icon;
        QString title;
        QString text;
    };

    ScriptedPrompts() { set_prompts_for_tests(this); }
    ~ScriptedPrompts() override { set_prompts_for_tests(nullptr); }

    QMessageBox::StandardButton message(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                        const QString &text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton default_button) override
    {
        shown.append({icon, title, text});
        while_open();
        if (real_boxes)
            return dialog_prompts().message(parent, icon, title, text, buttons, default_button);
        if (!button_answers.isEmpty())
            return button_answers.takeFirst();
        return default_button == QMessageBox::NoButton ? QMessageBox::Ok : default_button;
    }
    int choose(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
               const QList<PromptChoice> &choices, int default_index) override
    {
        shown.append({icon, title, text});
        while_open();
        if (real_boxes)
            return dialog_prompts().choose(parent, icon, title, text, choices, default_index);
        return choice_answers.isEmpty() ? default_index : choice_answers.takeFirst();
    }
    QString open_file(QWidget *, const QString &, const QString &, const QString &) override
    {
        while_open();
        return next_path();
    }
    QString save_file(QWidget *, const QString &, const QString &dir, const QString &,
                      QString *selected_filter) override
    {
        last_save_dir = dir;
        while_open();
        if (selected_filter && !selected_filters.isEmpty())
            *selected_filter = selected_filters.takeFirst();
        return next_path();
    }
    QString existing_directory(QWidget *, const QString &, const QString &) override { return next_path(); }

    // Message boxes are shown for real (file dialogs stay scripted), for tests that answer them
    // as a user would.
    bool real_boxes = false;
    QList<QMessageBox::StandardButton> button_answers;
    QList<int> choice_answers;
    QStringList path_answers;
    QStringList selected_filters;
    QString last_save_dir;
    QList<Shown> shown;
    // What happens while the next dialogs are open (events that arrive meanwhile), one per dialog;
    // an empty function for a dialog during which nothing happens.
    QList<std::function<void()>> meanwhile;

private:
    void while_open()
    {
        if (meanwhile.isEmpty())
            return;
        if (const std::function<void()> happens = meanwhile.takeFirst())
            happens();
    }
    QString next_path() { return path_answers.isEmpty() ? QString() : path_answers.takeFirst(); }
};
