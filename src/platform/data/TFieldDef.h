#pragma once

#include "platform/data/TFieldType.h"

#include <QList>
#include <QString>

// The description of one column of a data packet, as a provider sends it.
struct TFieldDef {
    QString Name;
    TFieldType DataType = ftUnknown;
    int Size = 0;
    bool Required = false;
    bool ReadOnly = false;

    friend bool operator==(const TFieldDef&, const TFieldDef&) = default;
};

using TFieldDefs = QList<TFieldDef>;

// Index of the definition named `name`, compared without regard to case; -1 when none.
int indexOfFieldDef(const TFieldDefs& defs, const QString& name);
