/*
 * Holds the shell's navigation nodes twice: as a list of records, searched by id, key or name, and
 * as items of a Qt tree model that carry each node's id under IdRole. Appends and removals keep
 * both in step, and itemOf maps an id back to its item. A drag carries only the first selected
 * node's id, as text under NodeMimeType.
 */
#include "zrShell/TShellNodeTable.h"

#include "platform/ui/IconList.h"

#include <QMimeData>

namespace {
// Kept one above Qt::UserRole, so the id does not clash with data stored under UserRole itself.
const int IdRole = Qt::UserRole + 1;
}

TShellNodeTable::TShellNodeTable(QObject* parent) : QStandardItemModel(parent) {}

const TShellNodeTable::Node* TShellNodeTable::find(int UniqueID) const {
    for (const Node& node : m_nodes)
        if (node.UniqueID == UniqueID)
            return &node;
    return nullptr;
}

const TShellNodeTable::Node* TShellNodeTable::findByKey(const QString& Keyfield,
                                                        int NodeParent) const {
    for (const Node& node : m_nodes)
        if (node.NodeParent == NodeParent && node.Keyfield == Keyfield)
            return &node;
    return nullptr;
}

const TShellNodeTable::Node* TShellNodeTable::findByName(const QString& NodeName) const {
    for (const Node& node : m_nodes)
        if (node.NodeName == NodeName)
            return &node;
    return nullptr;
}

int TShellNodeTable::freeID(int FirstID, int LastID) const {
    for (int id = FirstID; id <= LastID; ++id)
        if (!find(id))
            return id;
    // Zero means every id in the range is taken.
    return 0;
}

void TShellNodeTable::setImages(const IconList* images) {
    m_images = images;
    // Gives every node already shown its icon from the new list, or an empty icon when there is
    // none.
    for (const Node& node : std::as_const(m_nodes))
        if (QStandardItem* item = itemOf(node.UniqueID))
            item->setIcon(imageOf(node));
}

QIcon TShellNodeTable::imageOf(const Node& node) const {
    return m_images ? m_images->icon(node.ImageIndex) : QIcon();
}

void TShellNodeTable::append(const Node& node) {
    auto* item = new QStandardItem(imageOf(node), node.NodeName);
    item->setData(node.UniqueID, IdRole);
    item->setToolTip(node.NodeName);
    item->setEditable(false);
    item->setDragEnabled(true);
    item->setDropEnabled(false);
    // A node that is its own parent, or whose parent is not present yet, goes to the top level.
    QStandardItem* parent = node.NodeParent != node.UniqueID ? itemOf(node.NodeParent) : nullptr;
    (parent ? parent : invisibleRootItem())->appendRow(item);
    m_nodes.append(node);
    // Nodes added before their parent find it now.
    for (const Node& other : std::as_const(m_nodes)) {
        if (other.NodeParent != node.UniqueID || other.UniqueID == node.UniqueID)
            continue;
        QStandardItem* child = itemOf(other.UniqueID);
        if (child && !child->parent()) {
            QList<QStandardItem*> row = invisibleRootItem()->takeRow(child->row());
            item->appendRow(row);
        }
    }
}

void TShellNodeTable::remove(int UniqueID) {
    QStandardItem* item = itemOf(UniqueID);
    if (!item)
        return;
    // The children are moved to the top level, not deleted with their parent.
    while (item->rowCount() > 0)
        invisibleRootItem()->appendRow(item->takeRow(0));
    QStandardItem* parent = item->parent() ? item->parent() : invisibleRootItem();
    parent->removeRow(item->row());
    m_nodes.removeIf([UniqueID](const Node& node) { return node.UniqueID == UniqueID; });
}

QModelIndex TShellNodeTable::indexOf(int UniqueID) const {
    QStandardItem* item = itemOf(UniqueID);
    return item ? item->index() : QModelIndex();
}

int TShellNodeTable::idOf(const QModelIndex& index) const {
    // An invalid index gives 0, the same as a drag without a node.
    return index.isValid() ? index.data(IdRole).toInt() : 0;
}

int TShellNodeTable::draggedID(const QMimeData& data) {
    // Reads back the id that mimeData stored as decimal text; other data gives 0.
    return data.hasFormat(NodeMimeType) ? data.data(NodeMimeType).toInt() : 0;
}

QStringList TShellNodeTable::mimeTypes() const {
    return {NodeMimeType};
}

QMimeData* TShellNodeTable::mimeData(const QModelIndexList& indexes) const {
    if (indexes.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    data->setData(NodeMimeType, QByteArray::number(idOf(indexes.first())));
    return data;
}

QStandardItem* TShellNodeTable::itemOf(int UniqueID) const {
    // A recursive search through the whole tree on each call; the first item with the id wins.
    const QModelIndexList found =
        match(index(0, 0), IdRole, UniqueID, 1, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : itemFromIndex(found.first());
}
