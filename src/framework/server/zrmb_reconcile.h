#pragma once

#include "platform/data/DataSetTypes.h"
#include "platform/data/Variant.h"
#include "platform/ui/Dialogs.h"

#include <QList>
#include <QString>

class TClientDataSet;
class TField;
class TReconcileError;

// The "Update Error" dialog's decisions: which columns, actions and rows it shows for a refused
// row, the texts of the values, and the corrected values it writes back. Shown through the dialogs
// seam.
class TReconcileErrorForm : public ReconcileErrorContent {
public:
    struct TFieldRecord {
        TField* Field = nullptr;
        QString NewValue;
        QString OldValue;
        QString CurValue;
        QString EditValue;
        bool Edited = false;
    };

    TReconcileErrorForm(TClientDataSet* DataSet, TUpdateKind UpdateKind, TReconcileError& Error);

    // Asks the user; anything but OK is raAbort. For raCorrect the edited values become the
    // error's new values first.
    static TReconcileAction HandleReconcileError(TClientDataSet* DataSet, TUpdateKind UpdateKind,
                                                 TReconcileError& ReconcileError);

    const QList<TFieldRecord>& fieldRecords() const { return m_records; }
    bool hasConflict() const { return m_conflictColumn >= 0; }
    int valueColumn() const { return m_valueColumn; }
    int conflictColumn() const { return m_conflictColumn; }
    int originalColumn() const { return m_originalColumn; }
    QList<TReconcileAction> actions() const;
    // Writes every edited value as the field's new value.
    void writeEditedValues();
    // "<Unchanged>", "(Binary)", the value's text or, when it has none, the conversion's message.
    static QString valueText(const TField& field, const Variant& value);

    QString formName() const override { return QStringLiteral("ReconcileErrorForm"); }
    QString caption() const override;
    QString updateKindName() const override;
    QString errorText() const override;
    QStringList columnTitles() const override { return m_columnTitles; }
    QStringList actionNames() const override;
    bool conflictsOnlyEnabled() const override { return hasConflict(); }
    bool conflictsOnlyChecked() const override { return hasConflict(); }
    bool changedOnlyEnabled() const override { return m_valueColumn >= 0; }
    QList<ReconcileErrorRow> rows(const QString& action, bool conflictsOnly,
                                  bool changedOnly) const override;
    bool isEditable(int column, const QString& action) const override;
    void setEditValue(int fieldIndex, const QString& text) override;

protected:
    static TReconcileAction handle(TReconcileErrorForm& form);

private:
    TClientDataSet* m_dataSet;
    TUpdateKind m_updateKind;
    TReconcileError& m_error;
    QList<TFieldRecord> m_records;
    QStringList m_columnTitles;
    int m_valueColumn = -1;
    int m_conflictColumn = -1;
    int m_originalColumn = -1;
};
