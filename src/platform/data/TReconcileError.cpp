/*
 * Reads and corrects the per-field values of a refused row by field name, without regard to case.
 * The getters answer an unassigned Variant for a field the error does not list.
 */
#include "platform/data/TReconcileError.h"

const TReconcileError::FieldValues* TReconcileError::find(const QString& fieldName) const {
    for (const FieldValues& f : Fields)
        if (f.FieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

Variant TReconcileError::NewValue(const QString& fieldName) const {
    const FieldValues* f = find(fieldName);
    return f ? f->NewValue : Variant();
}

Variant TReconcileError::OldValue(const QString& fieldName) const {
    const FieldValues* f = find(fieldName);
    return f ? f->OldValue : Variant();
}

Variant TReconcileError::CurValue(const QString& fieldName) const {
    const FieldValues* f = find(fieldName);
    return f ? f->CurValue : Variant();
}

void TReconcileError::setNewValue(const QString& fieldName, const Variant& value) {
    for (FieldValues& f : Fields)
        if (f.FieldName.compare(fieldName, Qt::CaseInsensitive) == 0) {
            f.NewValue = value;
            return;
        }
    // A field not yet listed is added with only its new value. Its old and current values stay
    // unassigned, so it does not count towards hasConflict.
    Fields.append({fieldName, value, Variant(), Variant()});
}

bool TReconcileError::hasConflict() const {
    for (const FieldValues& f : Fields)
        if (f.CurValue.isAssigned())
            return true;
    return false;
}
