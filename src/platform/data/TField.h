#pragma once

#include "platform/data/TFieldType.h"
#include "platform/data/Variant.h"

#include <QPointer>
#include <functional>

class TClientDataSet;

// One column of a dataset. Values are read from and written to the dataset's current row (its edit
// buffer while editing or inserting). A data field stands for a column of the data; calculated
// fields are filled by OnCalcFields, lookup fields from LookupDataSet, aggregate fields summarise
// the rows (Expression "SUM(FIELD)", "COUNT(...)", "MIN", "MAX", "AVG").
class TField {
public:
    const QString& FieldName() const { return m_fieldName; }
    TFieldType DataType() const { return m_dataType; }
    TFieldKind FieldKind() const { return m_fieldKind; }
    int Size() const { return m_size; }
    TClientDataSet* DataSet() const { return m_dataSet; }
    int Index() const; // position among the dataset's fields
    // The display label, or the field name when it has none.
    QString DisplayLabel() const { return m_displayLabel.isEmpty() ? m_fieldName : m_displayLabel; }
    void setDisplayLabel(const QString& label) { m_displayLabel = label; }
    QString DisplayName() const { return DisplayLabel(); }
    int DisplayWidth() const;
    void setDisplayWidth(int width) { m_displayWidth = width; }
    bool Required() const { return m_required; }
    void setRequired(bool required) { m_required = required; }
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool Visible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    // Created by code rather than from the data; kept over Close.
    bool isPersistent() const { return m_persistent; }
    bool isCalculated() const { return m_fieldKind == fkCalculated || m_fieldKind == fkLookup; }

    // Lookup fields: the row of LookupDataSet whose LookupKeyFields equal this dataset's KeyFields
    // gives LookupResultField.
    QPointer<TClientDataSet> LookupDataSet;
    QString LookupKeyFields;
    QString LookupResultField;
    QString KeyFields;
    // Aggregate fields; the expression is read when the dataset opens.
    QString Expression;
    // Told after a new value was written into the row being edited.
    std::function<void(TField& Sender)> OnChange;

    Variant Value() const;
    void setValue(const Variant& value);
    bool IsNull() const { return !Value().hasValue(); }
    void Clear() { setValue(Variant::null()); }

    QString AsString() const;
    void setAsString(const QString& text);
    int AsInteger() const;
    void setAsInteger(int value) { setValue(value); }
    qint64 AsLargeInt() const;
    void setAsLargeInt(qint64 value) { setValue(value); }
    double AsFloat() const;
    void setAsFloat(double value) { setValue(value); }
    TDateTime AsDateTime() const;
    void setAsDateTime(TDateTime value) { setValue(value); }
    bool AsBoolean() const;
    void setAsBoolean(bool value) { setValue(value); }
    QByteArray AsBytes() const;
    void setAsBytes(const QByteArray& value) { setValue(value); }
    // Date and time fields show their value in DisplayFormat (the product's notation) when set.
    QString DisplayText() const;
    const QString& DisplayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& format) { m_displayFormat = format; }

    // The current row's value before its pending change (the value itself when it has none).
    Variant OldValue() const;
    Variant NewValue() const { return Value(); }

private:
    friend class TClientDataSet;
    friend class TFieldBinding;
    friend class TCalcFields;
    TField(TClientDataSet* dataSet, const QString& fieldName, TFieldType dataType, int size,
           TFieldKind kind, bool persistent);

    TClientDataSet* m_dataSet;
    QString m_fieldName;
    TFieldType m_dataType;
    int m_size;
    TFieldKind m_fieldKind;
    bool m_persistent;
    QString m_displayLabel;
    QString m_displayFormat;
    int m_displayWidth = -1;
    bool m_required = false;
    bool m_readOnly = false;
    bool m_visible = true;
    int m_column = -1; // column of the dataset's rows, -1 for aggregates
};
