/*
 * Builds a grid's context menu with a "&Send To ..." submenu, one action per export format.
 * Attaching a grid switches it to custom context menus and remembers its old policy. Detaching
 * restores that policy. Each action asks for a file name, remembers the chosen folder and exports
 * the attached grid's shown columns. A failed export goes to onError as a coded message.
 */
#include "platform/ui/GridPopupMenu.h"

#include "platform/data/Exception.h"
#include "platform/ui/Dialogs.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace {
struct Item {
    GridExportFormat format;
    const char* actionName;
    const char* caption;
};
// In the menu's order.
const Item kItems[] = {
    {GridExportFormat::Html, "actSendToHTML", "&HTML File..."},
    {GridExportFormat::Text, "actSendToText", "Text File..."},
    {GridExportFormat::Excel, "actSendToExcel", "&Excel File..."},
    {GridExportFormat::Xml, "acSendToXML", "&XML File"},
    {GridExportFormat::DataSet, "acSendToCds", "ClientDataset File..."},
};
} // namespace

void GridPopupMenu::showCodedMessage(const Exception& e) {
    const QString& message = e.message();
    // If there is no bar, indexOf gives -1, so the whole message becomes the text and the help
    // context is 0.
    const int bar = message.indexOf(u'|');
    MessageRequest box;
    box.kind = DialogKind::Warning;
    box.text = message.mid(bar + 1);
    // For example, "10470|Could not save" gives help context 10470 and the text "Could not save".
    // A prefix that is not a number gives 0.
    box.helpContext = bar > 0 ? message.left(bar).toInt() : 0;
    Dialogs::instance().message(box);
}

GridPopupMenu::GridPopupMenu(const QString& name, const QString& suffix, QObject* parent)
    : QObject(parent), onError(showCodedMessage), m_menu(std::make_unique<QMenu>()) {
    setObjectName(name);
    m_menu->setObjectName(QStringLiteral("PopupMenuGrid") + suffix);
    QMenu* sendToMenu = m_menu->addMenu(QStringLiteral("&Send To ..."));
    for (const Item& item : kItems) {
        auto* action = new QAction(QString::fromLatin1(item.caption), this);
        action->setObjectName(QString::fromLatin1(item.actionName) + suffix);
        // The suffix keeps the object names of a second menu on the same screen distinct.
        action->setProperty("category", QStringLiteral("SendTo"));
        connect(action, &QAction::triggered, this,
                [this, format = item.format] { sendTo(format); });
        sendToMenu->addAction(action);
        m_actions[item.format] = action;
    }
}

GridPopupMenu::~GridPopupMenu() {
    detach();
}

void GridPopupMenu::setGrid(QAbstractItemView* grid) {
    if (grid == m_grid)
        return;
    detach();
    m_grid = grid;
    if (!grid)
        return;
    // The old policy is saved so it can be restored when detaching.
    m_previousPolicy = grid->contextMenuPolicy();
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_contextMenu =
        connect(grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
            // This check matters because m_grid is a QPointer and becomes null if the grid is
            // destroyed.
            if (m_grid)
                m_menu->popup(m_grid->viewport()->mapToGlobal(pos));
        });
}

void GridPopupMenu::detach() {
    disconnect(m_contextMenu);
    // The policy is restored only if the grid still exists.
    if (m_grid)
        m_grid->setContextMenuPolicy(m_previousPolicy);
    m_grid = nullptr;
}

void GridPopupMenu::sendTo(GridExportFormat format) {
    if (!m_grid || !m_grid->model())
        return;
    const QString extension = GridExport::extension(format);
    FileSaveRequest request;
    request.title = QStringLiteral("Save Results As");
    // The dialog starts in the last chosen folder, offering "results." plus the format's
    // extension.
    request.fileName = QDir(m_folder).filePath(QStringLiteral("results.") + extension);
    request.filters = GridExport::filters();
    request.filterIndex = GridExport::filterIndex(format);
    request.defaultSuffix = extension;
    const FileSaveAnswer answer = Dialogs::instance().saveFileName(request);
    if (!answer.accepted || answer.fileName.isEmpty())
        return;
    // The folder is remembered and announced before the export runs, so a failed export still
    // keeps it.
    m_folder = QFileInfo(answer.fileName).absolutePath();
    emit folderChosen(m_folder);
    try {
        GridExport::write(*m_grid->model(), format, answer.fileName,
                          GridExportColumns::shownBy(*m_grid));
    } catch (const Exception& e) {
        // The failure is wrapped with the code in front, in the "number|text" form that
        // showCodedMessage splits.
        onError(EInOutError(QStringLiteral("%1|The results could not be saved to \"%2\": %3")
                                .arg(ExportFailedCode)
                                .arg(QDir::toNativeSeparators(answer.fileName), e.message())));
    }
}
