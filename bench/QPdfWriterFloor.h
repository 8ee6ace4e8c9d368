/*
 * Draws laid-out report pages to a PDF with one QPdfWriter and one QPainter, turning each page's
 * draw commands straight into painter calls. Rectangles are in millimetres and are scaled to the
 * writer's 300 dpi. Margins are zero, so each rectangle lands where the layout put it. The first
 * page's paper size is set once and holds for every page. Text, shapes, lines and images are
 * drawn; any other command kind is skipped.
 */
#pragma once

// QPdfWriter drawing laid-out pages straight, one painter for the whole document: every text,
// shape, line and picture at its place and nothing else. What writing the same pages as PDF costs
// without the report engine.

#include "platform/report/TppPage.h"
#include "platform/report/TppTextMetrics.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>

inline void drawWithQPdfWriter(const QList<TppPage>& pages, int pageCount, const QString& file) {
    constexpr int kResolution = 300;
    // Dots per millimetre: 300 / 25.4 ≈ 11.81, so a 210 mm width becomes about 2,480 dots.
    const double f = kResolution / 25.4;
    const auto scaled = [f](const QRectF& r) {
        return QRectF(r.left() * f, r.top() * f, r.width() * f, r.height() * f);
    };
    QPdfWriter writer(file);
    writer.setResolution(kResolution);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    if (!pages.isEmpty())
        writer.setPageSize(QPageSize(pages.first().PaperSize, QPageSize::Millimeter));
    QPainter painter(&writer);
    bool first = true;
    for (const TppPage& page : pages) {
        // The painter already began the first page, so a new page is started before each page but
        // the first.
        if (!first)
            writer.newPage();
        first = false;
        for (const TppDrawCommand& c : page.Commands) {
            const QRectF r = scaled(c.rect);
            switch (c.kind) {
            case TppDrawCommand::Text:
                painter.setFont(TppTextMetrics::ToQFont(c.font));
                painter.setPen(c.font.Color);
                // Gets the page count, which page texts such as "Page n of m" can need.
                painter.drawText(r, Qt::AlignLeft | Qt::AlignTop, page.TextOf(c, pageCount));
                break;
            case TppDrawCommand::Shape:
                painter.setPen(Qt::NoPen);
                painter.setBrush(QBrush(c.brushColor, Qt::BrushStyle(c.brushStyle)));
                painter.drawRect(r);
                break;
            case TppDrawCommand::Line:
                // Lines are 3 dots wide, drawn from the rectangle's top-left to its bottom-right.
                // A horizontal line has zero height.
                painter.setPen(QPen(c.penColor, 3, Qt::PenStyle(c.penStyle)));
                painter.drawLine(r.topLeft(), r.bottomRight());
                break;
            case TppDrawCommand::Image: {
                QImage image;
                // Image data that does not load is left undrawn.
                if (image.loadFromData(c.image))
                    painter.drawImage(r, image);
                break;
            }
            }
        }
    }
}
