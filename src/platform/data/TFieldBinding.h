#pragma once

#include "platform/data/TFieldDef.h"
#include "platform/data/TFieldType.h"

#include <QString>

class TClientDataSet;
class TField;
class TFields;
class TRecordSet;
class TViewNotifier;

// A dataset's fields and the columns of its rows they stand for: persistent fields, made by code
// and kept over Close, or else one default field per field definition, made on open and freed on
// close. Whoever holds a field hears of it before it is freed.
class TFieldBinding {
public:
    // The fields made belong to `dataSet`, which also names the messages.
    TFieldBinding(TClientDataSet& dataSet, TFields& fields, TViewNotifier& notify)
        : m_dataSet(dataSet), m_fields(fields), m_notify(notify) {}

    TField* addField(const QString& name, TFieldType type, int size, TFieldKind kind);
    void removeField(TField* field);
    void removeFields();
    bool hasPersistentFields() const;

    // Binds data fields to their columns and gives calculated fields columns of their own at the
    // end of the rows; throws EDatabaseError for a data field the rows lack or hold as another
    // type.
    void bind(TRecordSet& data);
    // Binds to the rows of a cursor being cloned, which has every column already: only data
    // fields are allowed.
    void bindClone(const TRecordSet& data);
    // The fields lose their columns; default fields are freed.
    void unbind();

    // Throws EDatabaseError when the field has no column of the rows.
    int columnOf(const QString& fieldName) const;
    // -1 when there is no such field or it has no column.
    int findColumn(const QString& fieldName) const;

private:
    // Frees the fields `which` picks, telling the views first.
    void freeFields(bool (*which)(const TField&));
    // Default fields, for a dataset without persistent ones.
    void addDefaultFields(const TFieldDefs& defs);

    TClientDataSet& m_dataSet;
    TFields& m_fields;
    TViewNotifier& m_notify;
};
