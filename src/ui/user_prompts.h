#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

// Every message box and file dialog goes through here. The real form shows Qt's dialogs; tests
// install a scripted form that answers at once, so no test blocks in a nested event loop.
class UserPrompts
{
public:
    virtual ~UserPrompts() = default;

    // A message box with standard buttons; returns the button chosen.
    virtual QMessageBox::StandardButton message(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                                const QString &text, QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton default_button) = 0;
    // A message box with buttons of our own texts; returns the index of the chosen one, or -1
    // when the box was closed without a choice.
    virtual int choose(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                       const QStringList &button_texts, int default_index) = 0;
    // File dialogs; an empty text means cancelled.
    virtual QString open_file(QWidget *parent, const QString &caption, const QString &dir, const QString &filter) = 0;
    virtual QString save_file(QWidget *parent, const QString &caption, const QString &dir, const QString &filter,
                              QString *selected_filter) = 0;
    virtual QString existing_directory(QWidget *parent, const QString &caption, const QString &dir) = 0;

    // Shorthands for the common boxes.
    void warning(QWidget *parent, const QString &title, const QString &text);
    void critical(QWidget *parent, const QString &title, const QString &text);
    void information(QWidget *parent, const QString &title, const QString &text);
    QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                         QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
                                         QMessageBox::StandardButton default_button = QMessageBox::NoButton);
};

// The prompts in force (the real dialogs unless a test installed its own).
UserPrompts &prompts();
// Installs a test form; nullptr restores the real dialogs. The caller keeps ownership.
void set_prompts_for_tests(UserPrompts *test_prompts);
