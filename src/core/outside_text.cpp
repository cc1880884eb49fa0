#include "core/outside_text.h"

#include <QList>
#include <algorithm>

namespace {
constexpr char16_t kFirstStrongIsolate = 0x2068;
constexpr char16_t kPopDirectionalIsolate = 0x2069;

bool opens_isolate(QChar c)
{
    return c.unicode() >= 0x2066 && c.unicode() <= 0x2068; // LRI, RLI, FSI
}

// Per code point: right-to-left scripts beyond the first plane come as surrogate pairs.
bool can_move_neighbours(char32_t c)
{
    switch (QChar::direction(c)) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN:
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI:
        return true;
    default:
        return false;
    }
}
} // namespace

QString isolated(const QString &text)
{
    const QList<uint> code_points = text.toUcs4();
    if (std::none_of(code_points.cbegin(), code_points.cend(), [](uint c) { return can_move_neighbours(c); }))
        return text;
    QString out;
    out.reserve(text.size() + 2);
    out += QChar(kFirstStrongIsolate);
    int open = 0;
    for (const QChar c : text) {
        if (opens_isolate(c)) {
            ++open;
        } else if (c.unicode() == kPopDirectionalIsolate) {
            if (open == 0)
                continue; // it would close the isolate around the text
            --open;
        }
        out += c;
    }
    // The closing isolate also ends every embedding and override begun inside it.
    for (; open > 0; --open)
        out += QChar(kPopDirectionalIsolate);
    out += QChar(kPopDirectionalIsolate);
    return out;
}
