/*
 * Either filters leavers out of an employee list or keeps them and marks them through a per-row
 * style hook on its grid. Each Apply replaces both the filter and the hook that were there before,
 * and Remove takes both off again.
 */
#include "screens/common/TLeaverRule.h"

#include "framework/settings/zrGlobals.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TField.h"
#include "platform/data/Variant.h"
#include "platform/ui/FontNameEdit.h"
#include "platform/ui/Grid.h"
#include "platform/ui/WindowsColor.h"

#include <QFont>
#include <QPointer>

namespace {

const QString kEndDate = QStringLiteral("END_DATE");

} // namespace

void TLeaverRule::Apply(TClientDataSet& List, Grid& View, TDateTime Today) {
    Apply(List, View, Today, Globals->IncludeEx_Employees, Globals->ExEmployeeFont);
}

void TLeaverRule::Apply(TClientDataSet& List, Grid& View, TDateTime Today, bool IncludeLeavers,
                        const TFontDescription& LeaverFont) {
    // Without leavers the list is filtered and the grid's hook is cleared, so no row is restyled.
    if (!IncludeLeavers) {
        // An end date in the future hides the employee as well: only an empty one lists him.
        List.setFilter(kEndDate + QStringLiteral(" is null"));
        List.setFiltered(true);
        View.setRowStyleHook({});
        return;
    }
    // Any filter is taken off before the hook is installed, so that every employee is listed.
    List.setFiltered(false);
    List.setFilter(QString());
    const QFont font = FontNameEdit::toQFont(LeaverFont);
    const QColor colour = windowsColor(LeaverFont.Color);
    // The hook holds the list through a QPointer and returns a plain style once the list is gone,
    // has no END_DATE field, or the row is out of range.
    View.setRowStyleHook([list = QPointer<TClientDataSet>(&List), Today, font, colour](int row) {
        GridElementStyle style;
        const TField* end = list ? list->FindField(kEndDate) : nullptr;
        if (!end || row >= list->rowCount())
            return style;
        if (HasLeft(list->valueAt(row, *end), Today)) {
            style.font = font;
            style.textColor = colour;
        }
        return style;
    });
}

void TLeaverRule::Remove(TClientDataSet& List, Grid& View) {
    View.setRowStyleHook({});
    // The filter is touched only on an open list.
    if (List.Active()) {
        List.setFiltered(false);
        List.setFilter(QString());
    }
}

bool TLeaverRule::HasLeft(const Variant& EndDate, TDateTime Today) {
    // The comparison is strict, so an end date equal to Today does not count as having left.
    return EndDate.hasValue() && EndDate.toDateTime() < Today;
}
