#pragma once

#include <QString>

class QComboBox;
class QWidget;
class TClientDataSet;

// The year selector of a screen that shows one leave year: the descriptions of the data module's
// years, the chosen one shown, the box as wide as that text within the product's bounds.
class TYearSelector {
public:
    // Fills the box without telling of a choice.
    static void Fill(QComboBox& box, TClientDataSet& years, const QString& description,
                     int maxWidth = 550);
    // The caption and a new box in a row of their own.
    static QWidget* CreatePanel(const QString& caption, QComboBox*& box, QWidget* parent);
    // At the product's measure or at ours, whichever needs more, within 150 to maxWidth pixels.
    static int Width(const QComboBox& box, const QString& text, int maxWidth = 550);
};
