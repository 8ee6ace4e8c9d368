/*
 * Rules of the parameters editor, kept apart from its widgets. They decide which inspector row a
 * field gets, the order of the summary grid's columns, the default a new record takes from a
 * detail's Arguments text, and which data actions are enabled for the given rights and dataset
 * state.
 */
#include "admin/TParamEditorRules.h"

#include "platform/data/Exception.h"
#include "platform/data/FieldText.h"
#include "platform/data/TField.h"
#include "platform/os/IniFile.h"

#include <algorithm>

InspectorRowKind ParamRowKind(const TField& Field, std::optional<int> ParamFieldType) {
    // The detail's field type outranks anything the field itself says: types 2 and 3 always get a
    // button row.
    if (ParamFieldType == 2 || ParamFieldType == 3)
        return InspectorRowKind::Button;
    if (Field.FieldKind() == fkLookup)
        return InspectorRowKind::Lookup;
    const TFieldType type = Field.DataType();
    const bool text = type == ftString || type == ftFixedChar || type == ftWideString;
    // A one-character text data field displayed one character wide gets a check row.
    if (text && Field.FieldKind() == fkData && Field.Size() == 1 && Field.DisplayWidth() == 1)
        return InspectorRowKind::Check;
    if (type == ftCurrency)
        return InspectorRowKind::Currency;
    if (type == ftFloat || type == ftBCD)
        return InspectorRowKind::Plain;
    if (isBlobFieldType(type))
        return InspectorRowKind::Blob;
    if (type == ftDate || type == ftTime || type == ftDateTime || type == ftTimeStamp)
        return InspectorRowKind::Date;
    return InspectorRowKind::Plain;
}

QStringList SummaryColumnOrder(const QStringList& Fields, QList<TParamFieldDetail> Details) {
    // A stable sort, so details with equal SummaryDisplayOrder keep their given order.
    std::stable_sort(Details.begin(), Details.end(),
                     [](const TParamFieldDetail& a, const TParamFieldDetail& b) {
                         return a.SummaryDisplayOrder < b.SummaryDisplayOrder;
                     });
    QStringList columns = Fields;
    // Every matched column is moved to this same index. Example: columns X,Y,Z,W with details Z(1)
    // and X(2) give a target of 2. Z is already at 2, so nothing changes; X then moves from 0 to
    // 2, giving Y,Z,X,W. A detail whose field is not among the columns is skipped.
    const qsizetype target = std::min<qsizetype>(Details.size(), columns.size() - 1);
    for (const TParamFieldDetail& detail : Details) {
        const auto at = std::find_if(columns.begin(), columns.end(), [&](const QString& name) {
            return name.compare(detail.FieldName, Qt::CaseInsensitive) == 0;
        });
        if (at != columns.end())
            columns.move(at - columns.begin(), target);
    }
    return columns;
}

Variant GetArgumentDefault(const QString& Arguments) {
    // Both keys must be present; if either is missing, or the type name is unknown, the result is
    // null.
    const IniFile ini = IniFile::fromText(Arguments);
    const QString section = QStringLiteral("DefaultValues");
    if (!ini.ValueExists(section, QStringLiteral("FieldType")) ||
        !ini.ValueExists(section, QStringLiteral("FieldValue")))
        return Variant::null();
    const QString typeName = ini.ReadString(section, QStringLiteral("FieldType"), QString());
    const QString value = ini.ReadString(section, QStringLiteral("FieldValue"), QString());
    const std::optional<TFieldType> type = fieldTypeNamed(typeName);
    if (!type)
        return Variant::null();
    bool ok = false;
    switch (*type) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
        return value;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftBCD: {
        // BCD is read as a whole number too; text that is not an integer gives -1 rather than
        // null.
        const int number = value.trimmed().toInt(&ok);
        return ok ? number : -1;
    }
    case ftBoolean: {
        // Any non-zero integer is true; text that does not parse is false.
        const int number = value.trimmed().toInt(&ok);
        return ok && number != 0;
    }
    case ftFloat: {
        const double number = value.trimmed().toDouble(&ok);
        return ok ? number : -1.0;
    }
    case ftDate:
    case ftTime:
    case ftDateTime:
        try {
            // Blank text gives TDateTime(0), and so does text that StrToDateTime rejects with
            // EConvertError. The untrimmed text is what reaches the parser.
            return value.trimmed().isEmpty() ? TDateTime(0) : FieldText::StrToDateTime(value);
        } catch (const EConvertError&) {
            return TDateTime(0);
        }
    default:
        return Variant::null();
    }
}

TParamActionStates ParamActionStates(TParamRights Rights, TDataSetState State, bool Empty) {
    // Add and Edit need a browsing set, while Delete also works during edit or insert. Post and
    // Cancel are on only while editing or inserting a non-empty set. Example: Delete right,
    // dsEdit, not empty gives Delete, Post and Cancel on, with Add and Edit off.
    const bool browsing = State == dsBrowse;
    const bool editing = State == dsEdit || State == dsInsert;
    TParamActionStates states;
    states.Add = Rights.testFlag(TParamRight::Add) && browsing;
    states.Edit = Rights.testFlag(TParamRight::Edit) && !Empty && browsing;
    states.Delete = Rights.testFlag(TParamRight::Delete) && !Empty && (browsing || editing);
    states.Post = !Empty && editing;
    states.Cancel = states.Post;
    return states;
}
