#pragma once

#include <QList>
#include <QStandardItemModel>

class IconList;

// The shell's nodes in the order they were added, each shown in the model under its parent node
// (at the top when its parent is not there) with the picture of its image index, selected or not.
// A drag of a node carries its id.
class TShellNodeTable : public QStandardItemModel {
    Q_OBJECT
public:
    struct Node {
        int UniqueID = 0;
        QString NodeName;
        int NodeParent = 0;
        QString Keyfield;
        QString FormClass;
        int ImageIndex = 0;
        QString FormArguments;
    };

    static inline const QString NodeMimeType = QStringLiteral("application/x-jov-node-id");

    explicit TShellNodeTable(QObject* parent = nullptr);

    const QList<Node>& nodes() const { return m_nodes; }
    // Null when no node has the id.
    const Node* find(int UniqueID) const;
    // The first node in table order with the key under the parent, null when there is none.
    const Node* findByKey(const QString& Keyfield, int NodeParent) const;
    const Node* findByName(const QString& NodeName) const;
    // The smallest id in FirstID..LastID that no node has, 0 when all are taken.
    int freeID(int FirstID, int LastID) const;

    // The pictures of the nodes' image indexes; null draws none. The list is not the table's.
    void setImages(const IconList* images);
    const IconList* images() const { return m_images; }
    // The node's picture; null without one.
    QIcon imageOf(const Node& node) const;

    void append(const Node& node);
    // Its children move to the top.
    void remove(int UniqueID);

    QModelIndex indexOf(int UniqueID) const;
    // 0 for an invalid index.
    int idOf(const QModelIndex& index) const;
    // The id a drag of nodes carries, 0 when it carries none.
    static int draggedID(const QMimeData& data);

    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

private:
    QStandardItem* itemOf(int UniqueID) const;

    QList<Node> m_nodes;
    const IconList* m_images = nullptr;
};
