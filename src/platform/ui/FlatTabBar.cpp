/*
 * A flat, compact QTabBar whose tabs setTabs replaces all at once, with a single currentChanged
 * for the first tab, and which tells its layout of a size change whenever a tab comes or goes.
 */
#include "platform/ui/FlatTabBar.h"

#include <QSignalBlocker>

FlatTabBar::FlatTabBar(QWidget* parent) : QTabBar(parent) {
    setDocumentMode(true);
    setDrawBase(false);
    setExpanding(false);
    setUsesScrollButtons(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Flat buttons, and a tab one can click while its caption is still empty.
    setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 40px; min-height: 18px; padding: 3px "
                                 "10px; border: 1px solid palette(mid); }"
                                 "QTabBar::tab:selected { background: palette(light); }"));
}

void FlatTabBar::setTabs(const QStringList& captions) {
    {
        // Blocked so that removing and adding tabs sends no intermediate currentChanged.
        const QSignalBlocker quiet(this);
        while (count() > 0)
            removeTab(count() - 1);
        for (const QString& caption : captions)
            addTab(caption);
    }
    // After the rebuild the index is likely 0 already, and setCurrentIndex would then send
    // nothing, so the signal is sent by hand. An empty list sends none.
    if (count() > 0) {
        setCurrentIndex(0);
        emit currentChanged(0);
    }
}

QStringList FlatTabBar::tabTexts() const {
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        texts << tabText(i);
    return texts;
}

void FlatTabBar::tabInserted(int index) {
    QTabBar::tabInserted(index);
    updateGeometry();
}

void FlatTabBar::tabRemoved(int index) {
    QTabBar::tabRemoved(index);
    updateGeometry();
}
