#pragma once

#include "platform/data/Variant.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class TClientDataSet;

// The provider entry of one client dataset: the request it was made for and its request-context
// array. The dataset's Tag holds the entry's handle, a number never reused in the process, so a
// dataset whose entry is gone finds nothing instead of a freed entry.
class TRelationInfoItem {
public:
    TRelationInfoItem();
    ~TRelationInfoItem();
    TRelationInfoItem(const TRelationInfoItem&) = delete;
    TRelationInfoItem& operator=(const TRelationInfoItem&) = delete;

    qintptr Handle() const { return m_handle; }
    // Takes ID, RelationName and DataSet; OwnerData stays.
    void Assign(const TRelationInfoItem& source);

    int ID = -1;
    QString RelationName;
    QPointer<TClientDataSet> DataSet; // not owned
    Variant OwnerData;
    // The provider the server made for the request, freed on the server with the entry.
    QString ProviderName;
    // Frees the entry when its dataset is destroyed; undone with the entry.
    QMetaObject::Connection DataSetGone;

private:
    qintptr m_handle;
};

// The entries of the datasets that went through RequestProvider.
class TRelationInfo {
public:
    int Count() const { return int(m_items.size()); }
    TRelationInfoItem* Add(int ID, const QString& RelationName, TClientDataSet* DataSet);
    // Frees the item; null or an item of another collection: nothing.
    void Delete(TRelationInfoItem* Item);
    void Clear() { m_items.clear(); }
    // Throws Exception "TRelationInfo - GetItem\r\n" + the index error.
    TRelationInfoItem* GetItem(int Index) const;
    // The first item of that name, compared with regard to case.
    TRelationInfoItem* FindByName(const QString& RelationName) const;
    TRelationInfoItem* FindByDataSet(const TClientDataSet* DataSet) const;
    TRelationInfoItem* FindByHandle(qintptr Handle) const;
    // Clears this collection and adds a copy of each item of `source` (with handles of its own).
    void Assign(const TRelationInfo& source);

private:
    std::vector<std::unique_ptr<TRelationInfoItem>> m_items;
};
