/*
 * Gives a field its typed readers and writers. All of them go through the owning dataset's
 * fieldValue, setFieldValue and oldFieldValue, so the field keeps only its definition and display
 * settings. Text goes through FieldText by data type. Byte fields read as Latin-1. Date-time
 * fields use DisplayFormat when one is set.
 */
#include "platform/data/TField.h"

#include "platform/data/DelphiFormat.h"
#include "platform/data/FieldText.h"
#include "platform/data/TClientDataSet.h"

TField::TField(TClientDataSet* dataSet, const QString& fieldName, TFieldType dataType, int size,
               TFieldKind kind, bool persistent)
    : m_dataSet(dataSet), m_fieldName(fieldName), m_dataType(dataType), m_size(size),
      m_fieldKind(kind), m_persistent(persistent) {}

int TField::Index() const {
    // The field's position in its dataset's field list, looked up on each call.
    return m_dataSet->Fields().IndexOf(this);
}

int TField::DisplayWidth() const {
    // A negative width means none was set, so one comes from the storage kind. Example: a Text
    // field of size 30 gives 30, and size 0 gives 10.
    if (m_displayWidth >= 0)
        return m_displayWidth;
    switch (storageKindOf(m_dataType)) {
    case TStorageKind::Boolean:
        return 5;
    case TStorageKind::Int32:
        return 10;
    case TStorageKind::Int64:
        return 15;
    case TStorageKind::Double:
        return 10;
    case TStorageKind::DateTime:
        return m_dataType == ftDateTime ? 18 : 10;
    case TStorageKind::Text:
        return m_size > 0 ? m_size : 10;
    default:
        return 10;
    }
}

Variant TField::Value() const {
    return m_dataSet->fieldValue(*this);
}

void TField::setValue(const Variant& value) {
    m_dataSet->setFieldValue(*this, value);
}

QString TField::AsString() const {
    const Variant v = Value();
    if (storageKindOf(m_dataType) == TStorageKind::Bytes)
        return QString::fromLatin1(v.toBytes());
    return FieldText::format(v, m_dataType);
}

QString TField::DisplayText() const {
    // The display format applies only to non-null date-time fields; everything else reads as
    // AsString.
    if (m_displayFormat.isEmpty() || storageKindOf(m_dataType) != TStorageKind::DateTime ||
        IsNull())
        return AsString();
    return DelphiFormat::FormatDateTime(m_displayFormat, AsDateTime());
}

void TField::setAsString(const QString& text) {
    setValue(FieldText::parse(text, m_dataType));
}

int TField::AsInteger() const {
    const Variant v = Value();
    // A null reads as 0 here, as 0.0 in AsFloat and as false in AsBoolean.
    return v.hasValue() ? v.toInt() : 0;
}

qint64 TField::AsLargeInt() const {
    const Variant v = Value();
    return v.hasValue() ? v.toInt64() : 0;
}

double TField::AsFloat() const {
    const Variant v = Value();
    return v.hasValue() ? v.toDouble() : 0.0;
}

TDateTime TField::AsDateTime() const {
    const Variant v = Value();
    // A null gives day 0, the empty date-time.
    if (!v.hasValue())
        return {};
    // A string value is parsed as date-time text.
    if (v.type() == Variant::Type::String)
        return FieldText::StrToDateTime(v.toString());
    return v.toDateTime();
}

bool TField::AsBoolean() const {
    const Variant v = Value();
    return v.hasValue() && v.toBool();
}

QByteArray TField::AsBytes() const {
    return Value().toBytes();
}

Variant TField::OldValue() const {
    return m_dataSet->oldFieldValue(*this);
}
