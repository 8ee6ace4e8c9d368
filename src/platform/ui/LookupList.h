#pragma once

#include <QStringList>

class QStandardItemModel;
class TClientDataSet;

// A lookup list copied from a dataset's rows: the key, then the fields it shows under their
// labels. Empty while the dataset is closed.
void FillLookupList(QStandardItemModel& list, const TClientDataSet& dataSet,
                    const QString& keyField, const QStringList& shownFields);
