/*
 * Pure functions behind the tool bar. They turn a zoom text into a percentage or a list index, a
 * page position into the usable navigation buttons, a spin value into a page, and a key into a
 * viewer action.
 */
#include "reports/zrReportPreview_Rules.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>

namespace zrReportPreviewRules {

Zoom ParseZoom(const QString& text, int itemIndex) {
    const qsizetype percent = text.indexOf(u'%');
    bool whole = false;
    // Only the trimmed text before a '%' is parsed as a whole number. "150%" gives 150, "1000"
    // clamps to 500 and "5%" to 10, while "Page Width" or "75.5" fails and falls back to the list
    // index.
    const qlonglong typed = (percent >= 0 ? text.left(percent) : text).trimmed().toLongLong(&whole);
    if (whole)
        return {Zoom::Percentage, int(std::clamp<qlonglong>(typed, 10, 500))};
    if (itemIndex >= 0)
        return {Zoom::ByIndex, itemIndex};
    return {};
}

Navigation NavigationFor(int pageNo, int pageCount) {
    // Page 1 of 1 disables all four buttons, and page 3 of 5 enables all four.
    const bool notFirst = pageNo > 1;
    const bool notLast = pageNo < pageCount;
    return {notFirst, notFirst, notLast, notLast};
}

int PageForSpinValue(double value, int pageCount) {
    // The upper bound is at least 1, which keeps the clamp range valid with no pages. A value of
    // 2.5 rounds to 3, 7 with 5 pages gives 5, and any value with 0 pages gives 1.
    return std::clamp(int(std::lround(value)), 1, std::max(1, pageCount));
}

KeyAction ActionForKey(int key, bool ctrl) {
    // With Ctrl, page keys move between pages and Ctrl with an arrow yields None; without Ctrl,
    // PageUp and PageDown give the page-scroll actions.
    if (ctrl) {
        switch (key) {
        case Qt::Key_PageUp:
            return KeyAction::PriorPage;
        case Qt::Key_PageDown:
            return KeyAction::NextPage;
        case Qt::Key_Home:
            return KeyAction::FirstPage;
        case Qt::Key_End:
            return KeyAction::LastPage;
        default:
            return KeyAction::None;
        }
    }
    switch (key) {
    case Qt::Key_PageUp:
        return KeyAction::ScrollPageUp;
    case Qt::Key_Up:
        return KeyAction::ScrollUp;
    case Qt::Key_PageDown:
        return KeyAction::ScrollPageDown;
    case Qt::Key_Down:
        return KeyAction::ScrollDown;
    case Qt::Key_Left:
        return KeyAction::ScrollLeft;
    case Qt::Key_Right:
        return KeyAction::ScrollRight;
    default:
        return KeyAction::None;
    }
}

} // namespace zrReportPreviewRules
