#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

// How one element of a grid is painted; what is left empty keeps the view's own.
struct GridElementStyle {
    std::optional<QColor> color; // the background
    std::optional<QColor> textColor;
    std::optional<QFont> font;
    std::optional<QColor> borderColor; // editors only
};

// The text colour for a background whose style names none: black on light, white on dark.
inline QColor readableTextOn(const QColor& background) {
    return qGray(background.rgb()) < 128 ? QColor(Qt::white) : QColor(Qt::black);
}

// The styles a grid paints its elements with, under one name ("Maple", "Blue_Style").
struct GridStyleSheet {
    QString name;
    GridElementStyle background;
    GridElementStyle content;
    GridElementStyle contentEven;
    GridElementStyle contentOdd;
    GridElementStyle header;
    GridElementStyle selection;
    GridElementStyle inactiveSelection;
    GridElementStyle incSearch;
};
