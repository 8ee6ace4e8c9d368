#pragma once

#include "platform/ui/GridExport.h"

#include <QAbstractItemView>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>

class Exception;
class QAction;
class QMenu;

// A grid's pop-up menu with "&Send To ...": screens attach the grid they show and detach it when
// they are left. Each item asks for a file ("Save Results As") and exports the attached grid's
// rows to it. A screen with a second grid uses a second menu (suffix "2" on its objects).
class GridPopupMenu : public QObject {
    Q_OBJECT
public:
    // The export's coded message: "number|text".
    static constexpr int ExportFailedCode = 10470;

    // name: the menu's own ("cxGeneralPopUp"); suffix: of its menu and actions ("" or "2").
    GridPopupMenu(const QString& name, const QString& suffix, QObject* parent = nullptr);
    ~GridPopupMenu() override;

    // Shows the menu on the grid's cells and empty area; null detaches the grid attached.
    void setGrid(QAbstractItemView* grid);
    QAbstractItemView* grid() const { return m_grid; }
    QMenu* menu() const { return m_menu.get(); }
    QAction* action(GridExportFormat format) const { return m_actions.at(format); }

    // The folder the save dialog starts in; set to the folder of every file chosen.
    const QString& folder() const { return m_folder; }
    void setFolder(const QString& folder) { m_folder = folder; }

    // How a failed export is reported; by default showCodedMessage.
    std::function<void(const Exception&)> onError;
    // A warning box with the text after the code, the code as its help context.
    static void showCodedMessage(const Exception& e);

    // The item's work: the save dialog, then the export. A cancelled dialog does nothing.
    void sendTo(GridExportFormat format);

signals:
    void folderChosen(const QString& folder);

private:
    void detach();

    std::unique_ptr<QMenu> m_menu;
    std::map<GridExportFormat, QAction*> m_actions;
    QPointer<QAbstractItemView> m_grid;
    Qt::ContextMenuPolicy m_previousPolicy = Qt::DefaultContextMenu;
    QMetaObject::Connection m_contextMenu;
    QString m_folder;
};
