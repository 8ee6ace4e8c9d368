/*
 * Declares the graphic components a band can hold: a filled shape, a line along one edge, and a
 * picture, each with its style defaults.
 */
#pragma once

#include "platform/report/TppComponent.h"

#include <QImage>

enum class TppShapeType { stRectangle, stEllipse, stRoundRect };

class TppShape : public TppComponent {
public:
    using TppComponent::TppComponent;
    TppShapeType Shape = TppShapeType::stRectangle;
    QColor BrushColor = Qt::white;
    Qt::BrushStyle BrushStyle = Qt::SolidPattern;
    QColor PenColor = Qt::black;
    Qt::PenStyle PenStyle = Qt::SolidLine; // Qt::NoPen: no outline
    // Used only while PenStyle draws an outline; otherwise Generate sends a width of 0.
    double PenWidth = 0.75;                // points

    double Generate(TppBandImage& image) override;
};

enum class TppLinePosition { lpTop, lpBottom, lpLeft, lpRight };

// A line along one edge of the component's box.
class TppLine : public TppComponent {
public:
    using TppComponent::TppComponent;
    TppLinePosition Position = TppLinePosition::lpTop;
    double Weight = 0.75; // points
    Qt::PenStyle Style = Qt::SolidLine;
    QColor Color = Qt::black;

    double Generate(TppBandImage& image) override;
};

class TppImage : public TppComponent {
public:
    using TppComponent::TppComponent;
    QImage Picture;

    double Generate(TppBandImage& image) override;

private:
    // PNG bytes of Picture, filled by the first Generate and reused after that.
    QByteArray m_encoded;
};
