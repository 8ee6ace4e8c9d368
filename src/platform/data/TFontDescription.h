#pragma once

#include <QString>

// A font as settings keep it, without the GUI: the widgets turn it into a QFont.
struct TFontDescription {
    QString Name = QStringLiteral("Sans Serif");
    int Size = 8; // points
    qint32 Color = 0; // Windows BGR colour
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;

    friend bool operator==(const TFontDescription&, const TFontDescription&) = default;
};
