#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <variant>

// The subset of Python's str.format that the fault guidance templates and their translations
// use: positional fields ({0}, {}), named fields ({label}), conversions (!r, !s, !a), format
// specifications for text and whole numbers ({0:>8}, {count:03d}) and escaped braces ({{, }}).
// Translators write these templates, so a malformed one never throws: stray braces stay as
// literal text and a field without a value becomes empty text.

using PyFormatValue = std::variant<QString, qint64>;

// One literal run (braces already unescaped) optionally followed by one replacement field.
struct PyFormatPiece
{
    QString literal;
    bool has_field = false;
    QString field_name;
    QString conversion; // the letter after "!", empty when absent
    bool has_spec = false;
    QString spec; // the text after ":"
};

QList<PyFormatPiece> py_format_parse(const QString &format);

// Doubles the braces of literal text so that it reads back unchanged through py_format.
QString py_format_escape_literal(const QString &text);

// Writes a piece back in template form; parse followed by this gives an equivalent template.
QString py_format_field_text(const PyFormatPiece &piece);

QString py_format(const QString &format, const QList<PyFormatValue> &positional,
                  const QMap<QString, PyFormatValue> &named = {});

// Python's repr() and ascii() of a text, used by the !r and !a conversions.
QString py_repr(const QString &text, bool ascii_only = false);
