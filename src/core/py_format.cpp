/*
 * Implements a subset of Python's str.format. py_format_parse splits a format string into pieces,
 * each a literal prefix plus an optional field with a name, a !r/!s/!a conversion and a spec.
 * py_format looks up each field's positional or named value, and render_field converts it, parses
 * the spec and formats text or integers, padding through pad. A spec it cannot parse or apply
 * makes the value print as plain text, never an error. py_format_field_text writes a piece back in
 * format syntax, and py_repr quotes text the way Python's repr does.
 */
#include "core/py_format.h"

#include <optional>

namespace {

bool is_align(QChar c)
{
    return c == u'<' || c == u'>' || c == u'^' || c == u'=';
}

// Null QChars mean a part was not given, and -1 width or precision means absent.
struct FormatSpec
{
    QChar fill = u' ';
    QChar align; // null when not given
    QChar sign;
    bool alternate = false;
    int width = -1;
    QChar grouping;
    int precision = -1;
    QChar type;
};

// Reads [[fill]align][sign][#][0][width][grouping][.precision][type] and refuses leftover
// characters. "08x" gives fill '0', align '=', width 8, type 'x'.
std::optional<FormatSpec> parse_spec(const QString &spec)
{
    FormatSpec out;
    qsizetype i = 0;
    const qsizetype n = spec.size();
    // The two-character form is tried first, so "<<" reads as fill '<' with align '<'.
    if (n >= 2 && is_align(spec[1])) {
        out.fill = spec[0];
        out.align = spec[1];
        i = 2;
    } else if (n >= 1 && is_align(spec[0])) {
        out.align = spec[0];
        i = 1;
    }
    if (i < n && (spec[i] == u'+' || spec[i] == u'-' || spec[i] == u' '))
        out.sign = spec[i++];
    if (i < n && spec[i] == u'#') {
        out.alternate = true;
        ++i;
    }
    if (i < n && spec[i] == u'0') {
        // A leading zero means zero padding after the sign unless an alignment was given.
        if (out.align.isNull()) {
            out.fill = u'0';
            out.align = u'=';
        }
        ++i;
    }
    // Gives -1 when no digit follows and -2 past 10000. Only ASCII digits count, so other Unicode
    // digits end the number.
    auto read_number = [&]() {
        int value = -1;
        while (i < n && spec[i].isDigit() && spec[i].unicode() < 128) {
            value = (value < 0 ? 0 : value) * 10 + (spec[i].unicode() - '0');
            if (value > 10000)
                return -2; // absurd widths are refused rather than allocated
            ++i;
        }
        return value;
    };
    out.width = read_number();
    if (out.width == -2)
        return std::nullopt;
    if (i < n && (spec[i] == u',' || spec[i] == u'_'))
        out.grouping = spec[i++];
    if (i < n && spec[i] == u'.') {
        ++i;
        out.precision = read_number();
        // A '.' with no digits after it gives -1 and the spec is refused.
        if (out.precision < 0)
            return std::nullopt;
    }
    if (i < n)
        out.type = spec[i++];
    // Only one type character is allowed, so "5dd" is refused.
    if (i != n)
        return std::nullopt;
    return out;
}

// A width of -1 or one no wider than the body returns the body unchanged. Centring puts the
// smaller half on the left, so 5 missing gives 2 left and 3 right.
QString pad(const QString &body, const FormatSpec &spec, QChar default_align, qsizetype sign_length = 0)
{
    const qsizetype missing = spec.width - body.size();
    if (missing <= 0)
        return body;
    const QChar align = spec.align.isNull() ? default_align : spec.align;
    const QString filler(missing, spec.fill);
    if (align == u'<')
        return body + filler;
    if (align == u'^')
        return QString(missing / 2, spec.fill) + body + QString(missing - missing / 2, spec.fill);
    // '=' pads after the sign and prefix: body "-0xff", width 8 and sign_length 3 give "-0x000ff".
    if (align == u'=')
        return body.left(sign_length) + filler + body.mid(sign_length);
    return filler + body;
}

// Text refuses sign, '#', grouping, '=' and any type but 's'. A precision truncates, and alignment
// defaults to left.
std::optional<QString> format_text(const QString &text, const FormatSpec &spec)
{
    if (!spec.sign.isNull() || spec.alternate || !spec.grouping.isNull() || spec.align == u'=')
        return std::nullopt;
    if (!spec.type.isNull() && spec.type != u's')
        return std::nullopt;
    const QString body = spec.precision >= 0 ? text.left(spec.precision) : text;
    return pad(body, spec, u'<');
}

// A precision is refused for integers. 'n' is formatted like 'd', without locale grouping.
std::optional<QString> format_integer(qint64 value, const FormatSpec &spec)
{
    if (spec.precision >= 0)
        return std::nullopt;
    int base = 10;
    QString prefix;
    const QChar type = spec.type.isNull() ? QChar(u'd') : spec.type;
    if (type == u'd' || type == u'n') {
        base = 10;
    } else if (type == u'x' || type == u'X') {
        base = 16;
        // QString('0') plus the type gives "0x" or "0X", matching the digits' case.
        prefix = spec.alternate ? QString(u'0') + type : QString();
    } else if (type == u'o') {
        base = 8;
        prefix = spec.alternate ? QStringLiteral("0o") : QString();
    } else if (type == u'b') {
        base = 2;
        prefix = spec.alternate ? QStringLiteral("0b") : QString();
    } else {
        return std::nullopt;
    }
    const bool negative = value < 0;
    // Negating in unsigned arithmetic gives the magnitude even for the lowest qint64, which has no
    // positive counterpart.
    QString digits = QString::number(negative ? -static_cast<quint64>(value) : static_cast<quint64>(value), base);
    if (type == u'X')
        digits = digits.toUpper();
    if (!spec.grouping.isNull()) {
        // Decimal digits group by 3 and others by 4, and ',' is refused outside decimal. "1234567"
        // with ',' becomes "1,234,567".
        const int group = base == 10 ? 3 : 4;
        if (spec.grouping == u',' && base != 10)
            return std::nullopt;
        for (qsizetype pos = digits.size() - group; pos > 0; pos -= group)
            digits.insert(pos, spec.grouping);
    }
    QString sign;
    if (negative)
        sign = QStringLiteral("-");
    else if (spec.sign == u'+')
        sign = QStringLiteral("+");
    else if (spec.sign == u' ')
        sign = QStringLiteral(" ");
    const QString body = sign + prefix + digits;
    // sign_length includes the prefix, so zero padding falls between "0x" and the digits.
    return pad(body, spec, u'>', sign.size() + prefix.size());
}

QString plain_text(const PyFormatValue &value)
{
    if (const auto *text = std::get_if<QString>(&value))
        return *text;
    return QString::number(std::get<qint64>(value));
}

// After any conversion the value is text, so an integer spec such as 'd' on a converted value is
// refused and the plain text is used.
QString render_field(const PyFormatPiece &piece, const PyFormatValue &value)
{
    PyFormatValue converted = value;
    if (piece.conversion == u"r")
        converted = std::holds_alternative<QString>(value) ? py_repr(std::get<QString>(value)) : plain_text(value);
    else if (piece.conversion == u"a")
        converted =
            std::holds_alternative<QString>(value) ? py_repr(std::get<QString>(value), true) : plain_text(value);
    else if (piece.conversion == u"s")
        converted = plain_text(value);
    if (!piece.has_spec || piece.spec.isEmpty())
        return plain_text(converted);
    const auto spec = parse_spec(piece.spec);
    if (!spec)
        return plain_text(converted);
    const auto formatted = std::holds_alternative<QString>(converted)
                               ? format_text(std::get<QString>(converted), *spec)
                               : format_integer(std::get<qint64>(converted), *spec);
    return formatted.value_or(plain_text(converted));
}

// Only ASCII digits count; an empty name is not a number.
bool all_digits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    return true;
}

} // namespace

// Each piece holds the literal text before its field, and trailing text becomes a final fieldless
// piece. An unclosed '{' keeps the rest as literal text, and an empty format gives one empty
// piece.
QList<PyFormatPiece> py_format_parse(const QString &format)
{
    QList<PyFormatPiece> pieces;
    PyFormatPiece current;
    const qsizetype n = format.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = format[i];
        if (c == u'}') {
            // "}}" is an escaped brace; a lone "}" is kept as it stands.
            current.literal += c;
            i += (i + 1 < n && format[i + 1] == u'}') ? 2 : 1;
            continue;
        }
        if (c != u'{') {
            current.literal += c;
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == u'{') {
            current.literal += c;
            i += 2;
            continue;
        }
        // A field runs to the brace that closes it; nested braces belong to its format spec.
        qsizetype end = i + 1;
        int depth = 1;
        for (; end < n; ++end) {
            if (format[end] == u'{')
                ++depth;
            else if (format[end] == u'}' && --depth == 0)
                break;
        }
        if (end >= n) {
            current.literal += format.mid(i);
            break;
        }
        const QString body = format.mid(i + 1, end - i - 1);
        qsizetype name_end = 0;
        while (name_end < body.size() && body[name_end] != u'!' && body[name_end] != u':')
            ++name_end;
        PyFormatPiece field = current;
        field.has_field = true;
        field.field_name = body.left(name_end);
        qsizetype rest = name_end;
        bool well_formed = true;
        // The conversion must be r, s or a, followed by the end or ':'. "{0!x}" stays in the
        // output as literal text.
        if (rest < body.size() && body[rest] == u'!') {
            const bool known = rest + 1 < body.size() && QStringLiteral("rsa").contains(body[rest + 1]);
            if (!known || (rest + 2 < body.size() && body[rest + 2] != u':'))
                well_formed = false;
            else
                field.conversion = body.mid(rest + 1, 1);
            // Skipping "!" and its letter leaves rest on the ':' when one follows, so in every
            // case the spec starts one past rest.
            rest += 2;
        }
        if (well_formed && rest < body.size()) {
            field.has_spec = true;
            field.spec = body.mid(rest + 1);
        }
        if (!well_formed) {
            current.literal += format.mid(i, end - i + 1);
        } else {
            pieces.append(field);
            current = PyFormatPiece();
        }
        i = end + 1;
    }
    if (!current.literal.isEmpty() || pieces.isEmpty())
        pieces.append(current);
    return pieces;
}

// Doubled braces are read back by py_format_parse as single literal braces.
QString py_format_escape_literal(const QString &text)
{
    QString out = text;
    out.replace(u'{', QStringLiteral("{{"));
    out.replace(u'}', QStringLiteral("}}"));
    return out;
}

QString py_format_field_text(const PyFormatPiece &piece)
{
    QString out = py_format_escape_literal(piece.literal);
    if (!piece.has_field)
        return out;
    out += u'{' + piece.field_name;
    if (!piece.conversion.isEmpty())
        out += u'!' + piece.conversion;
    if (piece.has_spec)
        out += u':' + piece.spec;
    return out + u'}';
}

// Automatic fields count up on their own, apart from explicit indexes. A missing value, or an
// index too large for toInt, formats as an empty string, so "{} {}" with one value ends in an
// empty field.
QString py_format(const QString &format, const QList<PyFormatValue> &positional,
                  const QMap<QString, PyFormatValue> &named)
{
    QString out;
    int next_auto_index = 0;
    for (const PyFormatPiece &piece : py_format_parse(format)) {
        out += piece.literal;
        if (!piece.has_field)
            continue;
        std::optional<PyFormatValue> value;
        if (piece.field_name.isEmpty()) {
            const int index = next_auto_index++;
            if (index < positional.size())
                value = positional[index];
        } else if (all_digits(piece.field_name)) {
            bool ok = false;
            const int index = piece.field_name.toInt(&ok);
            if (ok && index < positional.size())
                value = positional[index];
        } else if (named.contains(piece.field_name)) {
            value = named.value(piece.field_name);
        }
        out += render_field(piece, value.value_or(PyFormatValue(QString())));
    }
    return out;
}

QString py_repr(const QString &text, bool ascii_only)
{
    const bool has_single = text.contains(u'\'');
    const bool has_double = text.contains(u'"');
    const QChar quote = (has_single && !has_double) ? QChar(u'"') : QChar(u'\'');
    QString out(quote);
    // Going through UCS-4 treats a surrogate pair as one code point, so it escapes as a single \U.
    for (char32_t code : text.toUcs4()) {
        if (code == U'\\') {
            out += QStringLiteral("\\\\");
        } else if (code == quote.unicode()) {
            out += u'\\' + quote;
        } else if (code == U'\n') {
            out += QStringLiteral("\\n");
        } else if (code == U'\r') {
            out += QStringLiteral("\\r");
        } else if (code == U'\t') {
            out += QStringLiteral("\\t");
        } else if (code < 0x20 || code == 0x7f || (code >= 0x80 && code < 0xa0) ||
                   (code > 0x7f && (ascii_only || !QChar::isPrint(code)))) {
            if (code < 0x100)
                out += QStringLiteral("\\x%1").arg(code, 2, 16, QChar(u'0'));
            else if (code < 0x10000)
                out += QStringLiteral("\\u%1").arg(code, 4, 16, QChar(u'0'));
            else
                out += QStringLiteral("\\U%1").arg(code, 8, 16, QChar(u'0'));
        } else {
            out += QString::fromUcs4(&code, 1);
        }
    }
    return out + quote;
}
