#pragma once

#include "platform/report/TppTypes.h"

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
    // Sized to its text: a device whose own metrics make the text wider widens it to fit.
    bool autoSize = false;
    TppPageText pageText = TppPageText::None;
    // The value of a text that leaves out a value repeating the line above: the first such line
    // of a page prints it again.
    QString pageTopText;
    // A text that shows a number as the report formats it (an empty format: as numbers print
    // by default), for the devices that write cells.
    bool isNumber = false;
    double number = 0;
    QString numberFormat;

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
// Its members all move by their bytes: growing a page's list needs no copies.
Q_DECLARE_TYPEINFO(TppDrawCommand, Q_RELOCATABLE_TYPE);
