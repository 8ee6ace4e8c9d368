#pragma once

#include "platform/data/DataSetTypes.h"
#include "platform/data/Variant.h"

#include <QList>

// One row the server refused while applying a delta: the message, codes and an optional context
// text, and per field the new value (unassigned for a field the change left alone), the old value
// and the server's current value (unassigned where it does not differ or is unknown).
class TReconcileError {
public:
    struct FieldValues {
        QString FieldName;
        Variant NewValue;
        Variant OldValue;
        Variant CurValue;
        friend bool operator==(const FieldValues&, const FieldValues&) = default;
    };

    QString Message;
    int ErrorCode = 0;
    int PreviousError = 0;
    QString Context;
    TUpdateKind UpdateKind = ukModify;
    qint32 RowId = -1; // the delta row's id, which names the client's row
    QList<FieldValues> Fields;

    // The entry of a field by name, without regard to case; null when the error has none.
    const FieldValues* find(const QString& fieldName) const;
    Variant NewValue(const QString& fieldName) const;
    Variant OldValue(const QString& fieldName) const;
    Variant CurValue(const QString& fieldName) const;
    // A corrected value for the field, taken when the handler answers raCorrect.
    void setNewValue(const QString& fieldName, const Variant& value);
    // At least one field has a current value on the server.
    bool hasConflict() const;

    friend bool operator==(const TReconcileError&, const TReconcileError&) = default;
};
