#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

// One button of a question with buttons of our own texts. The role tells the box how to place the
// button and which one Escape and the window's close button stand for (the RejectRole one).
struct PromptChoice
{
    QString text;
    QMessageBox::ButtonRole role = QMessageBox::ActionRole;
};

// Every message box and file dialog goes through here. The real form shows Qt's dialogs; tests
// install a scripted form that answers at once, so no test blocks in a nested event loop.
//
// Texts are shown as plain text: they often carry what the instrument, a server or a file said,
// and markup in those must neither be drawn nor turn into a link. Only `rich_information` shows
// markup, for a caller's own fixed text.
class UserPrompts
{
public:
    virtual ~UserPrompts() = default;

    // A message box with standard buttons; returns the button chosen. Escape and the window's
    // close button answer "Cancel" where the box has one, else "No".
    virtual QMessageBox::StandardButton message(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                                const QString &text, QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton default_button) = 0;
    // A message box with buttons of our own texts; returns the index of the chosen one. Escape and
    // the window's close button choose the RejectRole button; -1 when the box ended otherwise.
    virtual int choose(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                       const QList<PromptChoice> &choices, int default_index) = 0;
    // File dialogs; an empty text means cancelled.
    virtual QString open_file(QWidget *parent, const QString &caption, const QString &dir, const QString &filter) = 0;
    virtual QString save_file(QWidget *parent, const QString &caption, const QString &dir, const QString &filter,
                              QString *selected_filter) = 0;
    virtual QString existing_directory(QWidget *parent, const QString &caption, const QString &dir) = 0;

    // An information box whose text is the caller's own fixed markup (never outside text); its
    // links open in the desktop's browser. The test form records it like any other box.
    virtual void rich_information(QWidget *parent, const QString &title, const QString &html);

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
// The real dialogs, whatever is installed (for test forms that show some real boxes).
UserPrompts &dialog_prompts();
// Installs a test form; nullptr restores the real dialogs. The caller keeps ownership.
void set_prompts_for_tests(UserPrompts *test_prompts);
