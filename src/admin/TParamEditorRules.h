#pragma once

#include "admin/Parameters_Utils.h"
#include "platform/data/TClientDataSet.h"
#include "platform/ui/Inspector.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One SysParametersDtl row: how one field of a parameter's relation is shown and filled.
struct TParamFieldDetail {
    QString FieldName;
    int DetailDisplayOrder = 0;
    bool DetailVisible = true;
    int SummaryDisplayOrder = 0;
    std::optional<bool> SummaryVisible;
    std::optional<int> ParamFieldType;
    std::optional<bool> ReadOnly;
    QString GeneratorName; // empty: none
    QString Arguments;     // empty: none
    QString AddEditParameterName;
};

// The inspector row a field gets; the first rule that fits wins.
InspectorRowKind ParamRowKind(const TField& Field, std::optional<int> ParamFieldType);

// The grid's columns after each detailed field, in SummaryDisplayOrder, was moved to the
// position equal to the number of details (the last position when there are fewer columns).
QStringList SummaryColumnOrder(const QStringList& Fields, QList<TParamFieldDetail> Details);

// A new record's value from the [DefaultValues] FieldType and FieldValue of an Arguments text;
// null when there is none.
Variant GetArgumentDefault(const QString& Arguments);

// Which data actions may run.
struct TParamActionStates {
    bool Add = false, Edit = false, Delete = false, Post = false, Cancel = false;
    friend bool operator==(const TParamActionStates&, const TParamActionStates&) = default;
};
TParamActionStates ParamActionStates(TParamRights Rights, TDataSetState State, bool Empty);
