#pragma once

#include <QColor>
#include <QHashFunctions>
#include <QString>

// Units a design states its positions and sizes in; the engine lays pages out in millimetres.
enum class TppUnits { utMillimeters, utInches };

inline double toMillimetres(double value, TppUnits units) {
    return units == TppUnits::utInches ? value * 25.4 : value;
}
inline double pointsToMillimetres(double points) {
    return points * 25.4 / 72.0;
}

enum class TppPassSetting { psOnePass, psTwoPass };
enum class TppOrientation { poPortrait, poLandscape };
// Fixed bands keep their height; stretching bands grow to their tallest stretching component.
enum class TppPrintHeight { phStatic, phDynamic };
enum class TppTextAlignment { taLeftJustified, taCentered, taRightJustified };

// What a report does when its pipeline has no rows.
enum TppNoDataBehavior {
    ndBlankPage = 1 << 0,
    ndMessageDialog = 1 << 1,
    ndMessageOnPage = 1 << 2,
    ndBlankReport = 1 << 3,
};
using TppNoDataBehaviors = int;

struct TppFont {
    QString Name = QStringLiteral("Arial");
    double Size = 10; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    QColor Color = Qt::black;

    bool operator==(const TppFont&) const = default;
};
inline size_t qHash(const TppFont& f, size_t seed = 0) {
    return qHashMulti(seed, f.Name, f.Size, f.Bold, f.Italic, f.Underline, f.Color.rgba());
}
