#pragma once

#include <QStringList>
#include <QTabBar>

// A row of flat tab buttons whose tabs a screen adds and removes as its data changes.
class FlatTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit FlatTabBar(QWidget* parent = nullptr);

    // One tab per caption, the first selected (none when empty).
    void setTabs(const QStringList& captions);
    QStringList tabTexts() const;

protected:
    // Tabs added or taken while the bar is hidden (on a page not shown yet) change its height:
    // the layout must hear of it, or the bar keeps the height it had without tabs.
    void tabInserted(int index) override;
    void tabRemoved(int index) override;
};
