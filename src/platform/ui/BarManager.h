#pragma once

#include "platform/ui/Bar.h"

#include <QObject>
#include <QStringList>
#include <memory>
#include <vector>

class IconList;
class QAction;
class QWidget;

// A form's menus and tool bars described as data: bars with their entries, which the shell merges
// into its own menu bar and tool bars while the form's screen is shown. The manager owns the
// actions of its entries.
class BarManager : public QObject {
    Q_OBJECT
public:
    explicit BarManager(QObject* owner, const QString& name = {});
    ~BarManager() override;

    QStringList Categories;

    Bar& addBar(const QString& name, Bar::Kind kind, int dockRow);
    const std::vector<std::unique_ptr<Bar>>& bars() const { return m_bars; }
    Bar* bar(const QString& name) const;
    // Frees every bar, the last first (their actions stay the manager's).
    void clearBars();
    // Frees one bar (its actions stay whose they are).
    void removeBar(const Bar& bar);
    // Tells whoever shows the bars that they changed while shown, so that they show them again.
    void announceChange() { emit barsChanged(); }
    // The first bar of the main-menu kind, null when there is none.
    Bar* mainMenuBar() const;

    // A new action named after the entry, for the entry's caption ("&Save").
    BarItem& addButton(BarItem& parent, const QString& name, const QString& caption,
                       const QString& category);
    BarItem& addSubMenu(BarItem& parent, const QString& name, const QString& caption,
                        const QString& category);
    // A widget carried by the bar wherever the bar is shown; the manager takes it. A control whose
    // size policy expands takes the bar's free room, so one that keeps its content at its right
    // edge stands at the bar's right end.
    BarItem& addControl(BarItem& parent, const QString& name, QWidget* control,
                        const QString& category);
    // The first entry of any bar with the name.
    BarItem* item(const QString& name) const;

    // The pictures its entries draw by image index, on their actions wherever those are shown;
    // null draws none. The list is not the manager's.
    void setImages(const IconList* images);
    const IconList* images() const { return m_images; }
    void setImageIndex(BarItem& item, int index);

signals:
    void barsChanged();

private:
    QAction* newAction(const QString& name, const QString& caption);
    void drawImage(BarItem& item) const;

    std::vector<std::unique_ptr<Bar>> m_bars;
    const IconList* m_images = nullptr;
};
