#pragma once

#include <QString>

class QMenuBar;

namespace menu_mnemonics {

// Gives every menu of the bar, and every entry of each menu and submenu, an Alt letter that no
// neighbour in the same menu has: the first free word-initial letter, else the first free letter.
// Any earlier marks are taken out first, so it can run again after each change of language.
// The bar's own menus avoid the letters in `reserved`, which the window takes for itself.
void assign(QMenuBar *bar, const QString &reserved = QString());

// The text without its mnemonic marks ("&&" stays a literal "&").
QString plain_text(const QString &text);

} // namespace menu_mnemonics
