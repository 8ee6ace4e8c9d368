#pragma once

#include <QString>

// The preview tool bar's decisions, apart from its widgets.
namespace zrReportPreviewRules {

// What a zoom text asks for: a percentage (typed, clamped to 10-500), the list item of an index,
// or nothing.
struct Zoom {
    enum Kind { None, Percentage, ByIndex } kind = None;
    int value = 0;
};
Zoom ParseZoom(const QString& text, int itemIndex);

struct Navigation {
    bool first = false;
    bool previous = false;
    bool next = false;
    bool last = false;
};
Navigation NavigationFor(int pageNo, int pageCount);
// The page a spin value shows: the nearest whole number, within the pages.
int PageForSpinValue(double value, int pageCount);

enum class KeyAction {
    None,
    FirstPage,
    PriorPage,
    NextPage,
    LastPage,
    ScrollUp,
    ScrollPageUp,
    ScrollDown,
    ScrollPageDown,
    ScrollLeft,
    ScrollRight
};
KeyAction ActionForKey(int key, bool ctrl);

} // namespace zrReportPreviewRules
