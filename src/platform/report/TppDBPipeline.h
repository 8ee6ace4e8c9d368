#pragma once

#include "platform/data/Variant.h"

#include "platform/data/TClientDataSet.h"
#include "platform/data/TDataSource.h"

#include <QHash>
#include <QPointer>
#include <QString>

class TField;

// The rows a report walks: whatever dataset its data source holds at the moment, so a source
// rebound between records is seen at once.
class TppDBPipeline {
public:
    explicit TppDBPipeline(const QString& userName = {}, TDataSource* source = nullptr);

    QString UserName;
    void setDataSource(TDataSource* source) { m_source = source; }
    TDataSource* DataSource() const { return m_source; }
    TClientDataSet* DataSet() const;
    // An enabled source with an open dataset.
    bool Active() const;
    bool IsEmpty() const;

    void First();
    void Next();
    void Prior();
    bool Eof() const;
    int RecNo() const;
    int RecordCount() const;
    // Without regard to case; null for a missing field or an inactive pipeline.
    TField* FindField(const QString& name) const;
    Variant FieldValue(const QString& name) const;
    QString FieldText(const QString& name) const;

private:
    QPointer<TDataSource> m_source;
    // Where each name was found last: reports ask for the same fields on every record.
    struct KnownField {
        int index;
        TField* field;
    };
    mutable QHash<QString, KnownField> m_known;
};
