/*
 * Makes edits in the named columns commit at once. When the grid's editor closes on such a column
 * and the dataset is editing or inserting, the row is posted. The names are compared
 * case-insensitively with the field names.
 */
#include "platform/ui/GridPostsAtOnce.h"

#include "platform/data/TClientDataSet.h"
#include "platform/data/TField.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridDelegate.h"
#include "platform/ui/GridTreeView.h"

void GridPostsAtOnce::Watch(Grid& grid, QStringList fieldNames) {
    QAbstractItemDelegate* delegate = grid.view()->itemDelegate();
    // Queued: the view finishes closing the editor before the post resets its rows.
    QObject::connect(delegate, &QAbstractItemDelegate::closeEditor, &grid,
                     [&grid, fieldNames = std::move(fieldNames)](QWidget* editor) {
                         // The cell's index is read now, while the editor still maps to its cell,
                         // and captured for the queued call.
                         const QModelIndex index =
                             GridDelegate::sourceIndex(GridDelegate::indexOf(editor));
                         QMetaObject::invokeMethod(
                             &grid,
                             [&grid, fieldNames, index] {
                                 DataSetModel* model = grid.model();
                                 TClientDataSet* dataSet = model ? model->dataSet() : nullptr;
                                 // The field is found by the source model's column, so a column
                                 // with no field is ignored.
                                 const TField* field =
                                     model ? model->fieldAt(index.column()) : nullptr;
                                 if (!dataSet || !field ||
                                     !fieldNames.contains(field->FieldName(), Qt::CaseInsensitive))
                                     return;
                                 // Other dataset states are left alone, so an editor closing with
                                 // no pending change posts nothing.
                                 if (dataSet->State() == dsEdit || dataSet->State() == dsInsert)
                                     dataSet->Post();
                             },
                             Qt::QueuedConnection);
                     });
}
