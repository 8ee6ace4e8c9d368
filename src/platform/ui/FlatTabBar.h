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
};
