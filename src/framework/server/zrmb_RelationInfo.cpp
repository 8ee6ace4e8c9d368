/*
 * Keeps an owning list of relation entries, each tied to one client dataset by a tracking pointer
 * and to a handle taken from a process-wide atomic counter when the entry is built. Add builds and
 * appends an entry and returns a pointer that stays valid until Delete, Clear or Assign frees it.
 * The Find methods scan the list in order and return the first match or null. Assign rebuilds this
 * list from another one; the copies get fresh handles and carry no OwnerData, ProviderName or
 * DataSetGone connection.
 */
#include "framework/server/zrmb_RelationInfo.h"

#include "platform/data/Exception.h"
#include "platform/data/TClientDataSet.h"

#include <atomic>

namespace {
// Pre-incremented from 0, so the first handle is 1 and no entry gets 0 or a negative handle;
// FindByHandle relies on this to reject Handle <= 0 without scanning.
std::atomic<qintptr> lastHandle{0};
}

TRelationInfoItem::TRelationInfoItem() : m_handle(++lastHandle) {}

TRelationInfoItem::~TRelationInfoItem() {
    // Without this, the dataset-destroyed connection could still fire after the entry is freed; a
    // default-constructed connection makes the call do nothing.
    QObject::disconnect(DataSetGone);
}

void TRelationInfoItem::Assign(const TRelationInfoItem& source) {
    ID = source.ID;
    RelationName = source.RelationName;
    // The handle is not copied, so the target keeps its own and a dataset's Tag still finds only
    // one entry.
    DataSet = source.DataSet;
}

TRelationInfoItem* TRelationInfo::Add(int ID, const QString& RelationName,
                                      TClientDataSet* DataSet) {
    auto item = std::make_unique<TRelationInfoItem>();
    item->ID = ID;
    item->RelationName = RelationName;
    item->DataSet = DataSet;
    m_items.push_back(std::move(item));
    return m_items.back().get();
}

void TRelationInfo::Delete(TRelationInfoItem* Item) {
    // Matches by address, so an item freed here leaves every pointer to it dangling; a pointer not
    // in the list removes nothing.
    std::erase_if(m_items, [Item](const auto& item) { return item.get() == Item; });
}

TRelationInfoItem* TRelationInfo::GetItem(int Index) const {
    if (Index < 0 || Index >= Count())
        throw Exception(
            QStringLiteral("TRelationInfo - GetItem\r\nList index out of bounds (%1)").arg(Index));
    // The bounds check above keeps the size_t cast from wrapping a negative index.
    return m_items[size_t(Index)].get();
}

TRelationInfoItem* TRelationInfo::FindByName(const QString& RelationName) const {
    for (const auto& item : m_items)
        if (item->RelationName == RelationName)
            return item.get();
    return nullptr;
}

TRelationInfoItem* TRelationInfo::FindByDataSet(const TClientDataSet* DataSet) const {
    if (!DataSet)
        return nullptr;
    for (const auto& item : m_items)
        if (item->DataSet == DataSet)
            return item.get();
    return nullptr;
}

TRelationInfoItem* TRelationInfo::FindByHandle(qintptr Handle) const {
    if (Handle <= 0)
        return nullptr;
    for (const auto& item : m_items)
        if (item->Handle() == Handle)
            return item.get();
    return nullptr;
}

void TRelationInfo::Assign(const TRelationInfo& source) {
    // Without this guard the clear below would empty the source before it is copied.
    if (&source == this)
        return;
    m_items.clear();
    for (const auto& item : source.m_items)
        Add(item->ID, item->RelationName, item->DataSet);
}
