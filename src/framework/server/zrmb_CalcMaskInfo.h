#pragma once

#include "platform/data/TClientDataSet.h"

#include <QPointer>
#include <memory>
#include <vector>

// The text a mask makes of the current record of `DataSet`: tokens parted by "|", each a literal
// in single quotes or a field name taken as written. Throws the dataset's field-not-found error
// for a field it does not have.
QString EvaluateCalcMask(const QString& Mask, const TClientDataSet& DataSet);

// Fills a dataset's null calculated and internally calculated fields from their masks, after the
// calculation handler the dataset had before, which it puts back when it goes. Its item in the
// connection module's TCalcMaskInfo owns it.
class TCalcEventHandler {
public:
    TCalcEventHandler(int ID, TClientDataSet* DataSet);
    ~TCalcEventHandler();
    TCalcEventHandler(const TCalcEventHandler&) = delete;
    TCalcEventHandler& operator=(const TCalcEventHandler&) = delete;

    int ID = -1;
    // Adds or replaces the mask of a field; names compare without regard to case.
    void SetMask(const QString& FieldName, const QString& Mask);
    // Empty when the field has none.
    QString GetMask(const QString& FieldName) const;

private:
    void calcFields(TClientDataSet& DataSet);
    bool locate(const QString& FieldName) const;

    QPointer<TClientDataSet> m_dataSet;
    TClientDataSet::TDataSetNotifyEvent m_previous;
    // FieldName and CalcMask, in the order of the case-insensitive index "OnFieldName".
    std::unique_ptr<TClientDataSet> m_masks;
};

class TCalcMaskInfoItem {
public:
    int ID = -1;
    QPointer<TClientDataSet> DataSet;
    std::unique_ptr<TCalcEventHandler> Handler;
};

// The mask handlers of a connection module, at most one per dataset.
class TCalcMaskInfo {
public:
    int Count() const { return int(m_items.size()); }
    TCalcMaskInfoItem* Add(std::unique_ptr<TCalcEventHandler> Handler, int ID,
                           TClientDataSet* DataSet);
    // Frees the item and its handler; null or an item of another collection: nothing.
    void Delete(TCalcMaskInfoItem* Item);
    // Throws Exception "TCalcMaskInfo - GetItem\r\n" + the index error.
    TCalcMaskInfoItem* GetItem(int Index) const;
    TCalcMaskInfoItem* FindByDataSet(const TClientDataSet* DataSet) const;

private:
    std::vector<std::unique_ptr<TCalcMaskInfoItem>> m_items;
};
