#pragma once

#include <QFrame>
#include <QList>

class QAction;
class QHBoxLayout;

// A pop-up menu whose items can start a new column, which QMenu cannot do: a long list of items
// is shown side by side instead of running off the screen. The menu owns its items' actions;
// choosing one triggers it and closes the menu.
class ColumnPopupMenu : public QFrame {
    Q_OBJECT
public:
    explicit ColumnPopupMenu(QWidget* parent = nullptr);

    QAction* addAction(const QString& caption, bool startsColumn = false);
    QAction* addSeparator();
    void clear();

    // Every item in order, separators included.
    const QList<QAction*>& items() const { return m_items; }
    bool startsColumn(const QAction* item) const;
    int columnCount() const;
    // The column an item is shown in, counted from 0; -1 for none of the menu's.
    int columnOf(const QAction* item) const;

    void popup(const QPoint& globalPosition);

private:
    void rebuild();

    QList<QAction*> m_items;
    QList<bool> m_breaks;
    QHBoxLayout* m_columns;
};
