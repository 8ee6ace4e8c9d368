#pragma once

#include <QColor>

// Colours in settings, forms and tables are Windows colour values: 0x00BBGGRR.
inline QColor windowsColor(qint32 value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

inline qint32 windowsColorValue(const QColor& color) {
    return qint32(color.red() | (color.green() << 8) | (color.blue() << 16));
}

// A colour kept in data, where a value below 1 means none was chosen: the fallback then.
inline QColor windowsColorOr(qint32 value, const QColor& fallback) {
    return value < 1 ? fallback : windowsColor(value);
}
