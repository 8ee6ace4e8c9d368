/*
 * Fills and sizes the combo box that picks a leave year, and builds the labelled row it sits in.
 * Fill takes the descriptions from the years data set, selects first its current row and then the
 * given description, and sizes the box through Width. CreatePanel hands the new box back through
 * its reference parameter so that the screen can fill it later.
 */
#include "screens/TYearSelector.h"

#include "framework/settings/zrGlobals.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TField.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <algorithm>

void TYearSelector::Fill(QComboBox& box, TClientDataSet& years, const QString& description,
                         int maxWidth) {
    // Signals are blocked for the whole fill, so clearing and choosing emit no change signals.
    const QSignalBlocker quiet(&box);
    box.clear();
    if (years.Active()) {
        const TField* text = years.FieldByName(QStringLiteral("DESCRIPT"));
        for (int row = 0; row < years.rowCount(); ++row)
            box.addItem(years.valueAt(row, *text).toString());
        // The data set's current row is chosen first; an inactive data set leaves the box empty.
        box.setCurrentIndex(years.currentRow());
    }
    // On a non-editable box this selects the item matching the description and otherwise leaves
    // the current one.
    box.setCurrentText(description);
    box.setFixedWidth(Width(box, description, maxWidth));
}

QWidget* TYearSelector::CreatePanel(const QString& caption, QComboBox*& box, QWidget* parent) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("panYear"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(new QLabel(caption, panel));
    box = new QComboBox(panel);
    box->setObjectName(QStringLiteral("cxActive_Year"));
    row->addWidget(box);
    row->addStretch(1);
    return panel;
}

int TYearSelector::Width(const QComboBox& box, const QString& text, int maxWidth) {
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.currentText = text;
    const QSize content(box.fontMetrics().horizontalAdvance(text), box.fontMetrics().height());
    const int natural =
        box.style()->sizeFromContents(QStyle::CT_ComboBox, &option, content, &box).width();
    // The larger of the product's text width and the style's combo size is clamped. For example, a
    // natural 120 px becomes 150, and 700 px is cut to maxWidth. maxWidth must be at least 150 for
    // std::clamp.
    return std::clamp(std::max(TGlobals::TextWidth(text), natural), 150, maxWidth);
}
