#pragma once

#include "TppTypes.h"

#include <QByteArray>
#include <QRectF>
#include <QString>

// A text whose value is only known when the page is placed (or, in one pass, when every page is).
enum class TppPageText : quint8 { None, PageNo, PageCount, PageSetDesc, PageNoDesc };

// One device-independent drawing instruction of a page: where (millimetres from the paper's top
// left corner), which band and component made it, and what to draw.
struct TppDrawCommand {
    enum Kind : quint8 { Text, Shape, Line, Image };
    enum ShapeType : quint8 { Rectangle, Ellipse, RoundRect };

    Kind kind = Text;
    QString band;
    QString userName;
    QRectF rect;

    // Text
    QString text;
    TppFont font;
    TppTextAlignment alignment = TppTextAlignment::taLeftJustified;
    bool wordWrap = false;
    TppPageText pageText = TppPageText::None;

    // Text background and shapes
    bool transparent = true;
    QColor brushColor = Qt::white;
    quint8 brushStyle = 1; // Qt::BrushStyle; 0 is no fill
    ShapeType shapeType = Rectangle;
    QColor penColor = Qt::black;
    double penWidth = 0.75; // points; 0 draws no outline
    quint8 penStyle = 1;    // Qt::PenStyle

    // Image (encoded picture)
    QByteArray image;
};
