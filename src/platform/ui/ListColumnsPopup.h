#pragma once

#include <QList>

class QComboBox;

// The combo box's drop-down as a table of its model's columns, side by side under their headers in
// the order given, wide enough for each; the other columns are hidden.
void showListColumns(QComboBox& box, const QList<int>& columns);
