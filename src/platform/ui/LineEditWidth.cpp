#include "platform/ui/LineEditWidth.h"

#include <QLineEdit>

int lineEditWidthShowing(const QLineEdit& edit, const QString& text) {
    // QLineEdit's own hint makes room for seventeen x's and whatever stands around them; the
    // text takes their place, and one pixel more for the cursor after it.
    const QFontMetrics metrics = edit.fontMetrics();
    return edit.QLineEdit::sizeHint().width() - 17 * metrics.horizontalAdvance(u'x') +
           metrics.horizontalAdvance(text) + 1;
}
