/*
 * Gives every menu entry a mnemonic. plain_text first strips the old marks, literal ampersands are
 * then doubled, and pick chooses a letter that is not yet taken. Each submenu is handled by a
 * recursive call with a fresh set of taken letters, so letters are unique only among siblings. The
 * reserved letters apply only to the bar's own menus.
 */
#include "widgets/menu_mnemonics.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

namespace menu_mnemonics {
namespace {

// Where the mark goes in `text`, or -1 when every letter is taken.
qsizetype pick(const QString &text, const QSet<QChar> &taken)
{
    // Letters are compared case-folded, so "File" and "format" clash on f.
    const auto free_at = [&](qsizetype i) {
        return text[i].isLetterOrNumber() && !taken.contains(text[i].toCaseFolded());
    };
    // The first pass takes only word starts. In "Save As" with s taken, it marks the A at index 5.
    for (qsizetype i = 0; i < text.size(); ++i)
        if ((i == 0 || !text[i - 1].isLetterOrNumber()) && free_at(i))
            return i;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (free_at(i))
            return i;
    return -1;
}

void assign_to(const QList<QAction *> &actions, const QString &reserved = QString())
{
    QSet<QChar> taken;
    for (const QChar letter : reserved)
        taken.insert(letter.toCaseFolded());
    for (QAction *action : actions) {
        if (action->isSeparator())
            continue;
        QString text = plain_text(action->text());
        // Doubling keeps a literal "&" from acting as a mark: "R&D" becomes "R&&D", and the single
        // "&" inserted next is the only mark.
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        if (const qsizetype at = pick(text, taken); at >= 0) {
            taken.insert(text[at].toCaseFolded());
            text.insert(at, QLatin1Char('&'));
        }
        // The text is set only when it differs, so unchanged actions emit no change signal.
        if (text != action->text())
            action->setText(text);
        // No reserved letters are passed down, because the window's letters matter only on the
        // bar.
        if (QMenu *menu = action->menu())
            assign_to(menu->actions());
    }
}

} // namespace

QString plain_text(const QString &text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A lone "&" at the very end is kept as it is, since no character follows it.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i; // "&x" is x, "&&" is "&"
        plain.append(text[i]);
    }
    return plain;
}

void assign(QMenuBar *bar, const QString &reserved)
{
    assign_to(bar->actions(), reserved);
}

} // namespace menu_mnemonics
