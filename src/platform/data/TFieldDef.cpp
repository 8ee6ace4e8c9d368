/*
 * Finds a field definition by name with a linear, case-insensitive scan.
 */
#include "platform/data/TFieldDef.h"

int indexOfFieldDef(const TFieldDefs& defs, const QString& name) {
    for (int i = 0; i < defs.size(); ++i)
        if (defs[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
