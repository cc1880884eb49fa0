#pragma once

#include <QByteArray>

// JSON texts nested to a given depth, for the parsers of outside input.

// `inner` inside `depth` arrays: [[[inner]]].
inline QByteArray nested_arrays(int depth, const QByteArray &inner = "1")
{
    return QByteArray(depth, '[') + inner + QByteArray(depth, ']');
}

// `inner` inside `depth` objects: {"a":{"a":inner}}.
inline QByteArray nested_objects(int depth, const QByteArray &inner = "1")
{
    return QByteArray("{\"a\":").repeated(depth) + inner + QByteArray(depth, '}');
}
