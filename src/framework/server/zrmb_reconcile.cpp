/*
 * Builds what the "Update Error" dialog shows for one refused row. The constructor captures, for
 * each data field, the text of its new, current and old values, then lays out the columns from the
 * update kind and from whether any field has a current value. rows() rebuilds the grid for the
 * chosen action and filters, and setEditValue records the user's corrections by field index.
 * handle() shows the dialog through Dialogs, maps the chosen name back to an action, and writes
 * the corrections into the error only for Correct. The form holds the error by reference, so it
 * must not outlive it.
 */
#include "framework/server/zrmb_reconcile.h"

#include "platform/data/Exception.h"
#include "platform/data/FieldText.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TReconcileError.h"

namespace {
// rows() filters on this exact text, so a value whose formatted text is the same would also count
// as unchanged.
const QString kUnchanged = QStringLiteral("<Unchanged>");
}

TReconcileErrorForm::TReconcileErrorForm(TClientDataSet* DataSet, TUpdateKind UpdateKind,
                                         TReconcileError& Error)
    : m_dataSet(DataSet), m_updateKind(UpdateKind), m_error(Error) {
    bool conflict = false;
    if (DataSet)
        for (const auto& f : DataSet->Fields()) {
            // Fields of any other kind get no record and no row.
            if (f->FieldKind() != fkData)
                continue;
            TFieldRecord record;
            record.Field = f.get();
            // Insert has no old value and delete has no new value; those strings stay empty
            // instead of becoming "<Unchanged>".
            if (UpdateKind != ukDelete)
                record.NewValue = valueText(*f, Error.NewValue(f->FieldName()));
            record.CurValue = valueText(*f, Error.CurValue(f->FieldName()));
            if (UpdateKind != ukInsert)
                record.OldValue = valueText(*f, Error.OldValue(f->FieldName()));
            // A single field with an assigned current value is enough: it adds the Conflicting
            // Value column and the Refresh and Merge actions.
            conflict = conflict || Error.CurValue(f->FieldName()).isAssigned();
            m_records.append(record);
        }
    m_columnTitles << QStringLiteral("Field Name");
    // Example layouts: ukModify with a conflict gives Field Name, "<kind> Value", Conflicting
    // Value, Original Value (value 1, conflict 2, original 3); ukDelete without one gives Field
    // Name, Original Value; ukInsert without one gives Field Name and the value column only.
    if (UpdateKind == ukDelete) {
        m_originalColumn = 1;
        m_columnTitles << QStringLiteral("Original Value");
    } else {
        m_valueColumn = 1;
        m_columnTitles << updateKindName() + QStringLiteral(" Value");
    }
    int next = 2;
    if (conflict) {
        m_conflictColumn = next++;
        m_columnTitles << QStringLiteral("Conflicting Value");
    }
    if (UpdateKind == ukModify) {
        m_originalColumn = next++;
        m_columnTitles << QStringLiteral("Original Value");
    }
}

QString TReconcileErrorForm::valueText(const TField& field, const Variant& value) {
    if (value.isUnassigned())
        return kUnchanged;
    if (isBinaryFieldType(field.DataType()))
        return QStringLiteral("(Binary)");
    // A failed conversion shows its message in the cell instead of throwing out of the
    // constructor.
    try {
        return FieldText::format(value, field.DataType());
    } catch (const Exception& e) {
        return e.message();
    }
}

QString TReconcileErrorForm::caption() const {
    return QStringLiteral("Update Error - %1").arg(m_dataSet ? m_dataSet->Name() : QString());
}

QString TReconcileErrorForm::updateKindName() const {
    return ::updateKindName(m_updateKind);
}

QString TReconcileErrorForm::errorText() const {
    if (m_error.Context.isEmpty())
        return m_error.Message;
    return m_error.Message + u'\n' + m_error.Context;
}

QList<TReconcileAction> TReconcileErrorForm::actions() const {
    // Skip, Cancel and Correct are always offered; Refresh and Merge need a current value from the
    // server to act on.
    QList<TReconcileAction> list{raSkip, raCancel, raCorrect};
    if (hasConflict())
        list << raRefresh << raMerge;
    return list;
}

QStringList TReconcileErrorForm::actionNames() const {
    QStringList names;
    for (TReconcileAction a : actions())
        names << reconcileActionName(a);
    return names;
}

QList<ReconcileErrorRow> TReconcileErrorForm::rows(const QString& action, bool conflictsOnly,
                                                   bool changedOnly) const {
    const int columns = int(m_columnTitles.size());
    QList<ReconcileErrorRow> rows;
    for (int i = 0; i < m_records.size(); ++i) {
        const TFieldRecord& r = m_records[i];
        // conflictsOnly hides fields with no current value; changedOnly hides fields whose new
        // value is unassigned.
        if ((conflictsOnly && r.CurValue == kUnchanged) ||
            (changedOnly && r.NewValue == kUnchanged))
            continue;
        // The row keeps i, its index in m_records, so the dialog can pass it back to setEditValue.
        ReconcileErrorRow row{i, QStringList(columns, QString())};
        row.cells[0] = r.Field->DisplayName();
        if (m_valueColumn >= 0) {
            // Correct shows the user's edit if any; Cancel and Refresh show "<Unchanged>"; Skip
            // and Merge show the proposed new value.
            if (action == u"Correct")
                row.cells[m_valueColumn] = r.Edited ? r.EditValue : r.NewValue;
            else if (action == u"Cancel" || action == u"Refresh")
                row.cells[m_valueColumn] = kUnchanged;
            else
                row.cells[m_valueColumn] = r.NewValue;
        }
        if (m_conflictColumn >= 0)
            row.cells[m_conflictColumn] = r.CurValue;
        // Under Merge or Refresh the original column previews the server's current value where
        // there is one, else the old value.
        if (m_originalColumn >= 0)
            row.cells[m_originalColumn] =
                (action == u"Merge" || action == u"Refresh") && r.CurValue != kUnchanged
                    ? r.CurValue
                    : r.OldValue;
        rows.append(row);
    }
    // With every field filtered out, one placeholder row with index -1 keeps the grid from being
    // empty; setEditValue ignores that index.
    if (rows.isEmpty()) {
        ReconcileErrorRow none{-1, QStringList(columns, QString())};
        none.cells[0] = QStringLiteral("<No Records>");
        rows.append(none);
    }
    return rows;
}

bool TReconcileErrorForm::isEditable(int column, const QString& action) const {
    // Only the value column under Correct is editable; for ukDelete that column is -1, so nothing
    // is.
    return column >= 0 && column == m_valueColumn && action == u"Correct";
}

void TReconcileErrorForm::setEditValue(int fieldIndex, const QString& text) {
    if (fieldIndex < 0 || fieldIndex >= m_records.size())
        return;
    m_records[fieldIndex].EditValue = text;
    // The Edited flag is kept apart from the text, so clearing a cell to empty still counts as an
    // edit.
    m_records[fieldIndex].Edited = true;
}

void TReconcileErrorForm::writeEditedValues() {
    // Unedited fields keep whatever new value the error already had.
    for (const TFieldRecord& r : m_records)
        if (r.Edited)
            m_error.setNewValue(r.Field->FieldName(), r.EditValue);
}

TReconcileAction TReconcileErrorForm::handle(TReconcileErrorForm& form) {
    // The answer names its action as text, matched below against reconcileActionName of each
    // offered action.
    const ReconcileErrorAnswer answer = Dialogs::instance().reconcileError(form);
    if (!answer.accepted)
        return raAbort;
    for (TReconcileAction a : form.actions())
        if (reconcileActionName(a) == answer.action) {
            if (a == raCorrect)
                form.writeEditedValues();
            return a;
        }
    // A name not among the offered actions is also treated as abort.
    return raAbort;
}

TReconcileAction TReconcileErrorForm::HandleReconcileError(TClientDataSet* DataSet,
                                                           TUpdateKind UpdateKind,
                                                           TReconcileError& ReconcileError) {
    TReconcileErrorForm form(DataSet, UpdateKind, ReconcileError);
    return handle(form);
}
