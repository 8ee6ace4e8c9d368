#pragma once

#include <QList>
#include <QStringList>

class QComboBox;
class QStandardItemModel;
class TClientDataSet;

// A lookup list copied from a dataset's rows: the key, then the fields it shows under their
// labels. Empty while the dataset is closed.
void FillLookupList(QStandardItemModel& list, const TClientDataSet& dataSet,
                    const QString& keyField, const QStringList& shownFields);

// A column of a list drop-down: a field of the list and its heading.
struct ListLookupColumn {
    QString field;
    QString caption;
};

// The combo box's drop-down as a table of the list's columns side by side, in this order under
// their headers, each wide enough for its values. Called again, it lays the same table out anew.
void showListColumns(QComboBox& box, const QList<int>& columns);
