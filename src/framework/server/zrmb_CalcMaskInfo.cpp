/*
 * Evaluates calculation masks against a dataset's current record, and keeps per-dataset handlers
 * that chain into the dataset's OnCalcFields to fill calculated fields from those masks. A
 * TCalcEventHandler stores its masks in its own in-memory dataset, and SetMask and GetMask find
 * rows there by case-insensitive field name. TCalcMaskInfo owns items that each hold one handler.
 * Deleting an item destroys its handler, which puts back the dataset's earlier event.
 */
#include "framework/server/zrmb_CalcMaskInfo.h"

#include "platform/data/Exception.h"

namespace {

const QString kFieldName = QStringLiteral("FieldName");
const QString kCalcMask = QStringLiteral("CalcMask");

} // namespace

// Walks the trimmed mask token by token. A "|" is skipped; a quoted token adds its text up to the
// next quote, or to the end when unclosed; anything else up to the next "|" is a field name whose
// value is appended. For example, with Code "7" and Name "Pump", the mask Code|' - '|Name gives "7
// - Pump".
QString EvaluateCalcMask(const QString& Mask, const TClientDataSet& DataSet) {
    const QString mask = Mask.trimmed();
    QString text;
    qsizetype i = 0;
    while (i < mask.size()) {
        if (mask[i] == u'|') {
            ++i;
        } else if (mask[i] == u'\'') {
            qsizetype close = mask.indexOf(u'\'', i + 1);
            if (close < 0)
                close = mask.size();
            text += mask.mid(i + 1, close - i - 1);
            i = close + 1; // what follows the quote is a token of its own
        } else {
            qsizetype end = mask.indexOf(u'|', i);
            if (end < 0)
                end = mask.size();
            text += DataSet.FieldByName(mask.mid(i, end - i))->AsString();
            i = end;
        }
    }
    return text;
}

// The mask table holds FieldName (50 characters) and CalcMask (200 characters). The dataset's
// existing OnCalcFields is saved before being replaced, so calcFields can run it first and the
// destructor can restore it. The lambda captures this, so the hook must not outlive the handler;
// the destructor takes it down.
TCalcEventHandler::TCalcEventHandler(int ID, TClientDataSet* DataSet)
    : ID(ID), m_dataSet(DataSet),
      m_masks(std::make_unique<TClientDataSet>(nullptr, QStringLiteral("cdsMasks"))) {
    m_masks->FieldDefs().append({kFieldName, ftString, 50});
    m_masks->FieldDefs().append({kCalcMask, ftString, 200});
    m_masks->CreateDataSet();
    m_masks->AddIndex(QStringLiteral("OnFieldName"), kFieldName, TIndexOption::ixCaseInsensitive);
    m_masks->setIndexName(QStringLiteral("OnFieldName"));
    if (m_dataSet) {
        m_previous = m_dataSet->OnCalcFields;
        m_dataSet->OnCalcFields = [this](TClientDataSet& ds) { calcFields(ds); };
    }
}

// Restores the saved event only while the dataset exists. The QPointer reads null once the dataset
// has been destroyed.
TCalcEventHandler::~TCalcEventHandler() {
    if (m_dataSet)
        m_dataSet->OnCalcFields = m_previous;
}

// A successful Locate also makes the matching row current in the mask table, which is the row
// SetMask edits and GetMask reads.
bool TCalcEventHandler::locate(const QString& FieldName) const {
    return m_masks->Locate(kFieldName, FieldName, TLocateOption::loCaseInsensitive);
}

// An existing row is edited in place, so setting "NAME" after "Name" replaces that mask instead of
// adding a row. The row keeps the spelling it was first stored with.
void TCalcEventHandler::SetMask(const QString& FieldName, const QString& Mask) {
    if (locate(FieldName)) {
        m_masks->Edit();
    } else {
        m_masks->Append();
        m_masks->FieldByName(kFieldName)->setAsString(FieldName);
    }
    m_masks->FieldByName(kCalcMask)->setAsString(Mask);
    m_masks->Post();
}

QString TCalcEventHandler::GetMask(const QString& FieldName) const {
    return locate(FieldName) ? m_masks->FieldByName(kCalcMask)->AsString() : QString();
}

// The earlier handler runs first, so any field it fills is no longer null and is left alone. A
// calculated field without a mask gets the empty mask, which evaluates to empty text.
void TCalcEventHandler::calcFields(TClientDataSet& DataSet) {
    if (m_previous)
        m_previous(DataSet);
    for (const auto& field : DataSet.Fields()) {
        const TFieldKind kind = field->FieldKind();
        if ((kind == fkCalculated || kind == fkInternalCalc) && field->IsNull())
            field->setAsString(EvaluateCalcMask(GetMask(field->FieldName()), DataSet));
    }
}

// Adds without looking for an existing item for the same dataset. The returned pointer stays valid
// until Delete, because the vector holds unique_ptrs and growing it moves only the pointers.
TCalcMaskInfoItem* TCalcMaskInfo::Add(std::unique_ptr<TCalcEventHandler> Handler, int ID,
                                      TClientDataSet* DataSet) {
    auto item = std::make_unique<TCalcMaskInfoItem>();
    item->ID = ID;
    item->DataSet = DataSet;
    item->Handler = std::move(Handler);
    m_items.push_back(std::move(item));
    return m_items.back().get();
}

// Erasing destroys the item and with it its handler, whose destructor puts back the dataset's
// earlier event.
void TCalcMaskInfo::Delete(TCalcMaskInfoItem* Item) {
    std::erase_if(m_items, [Item](const auto& item) { return item.get() == Item; });
}

TCalcMaskInfoItem* TCalcMaskInfo::GetItem(int Index) const {
    if (Index < 0 || Index >= Count())
        throw Exception(
            QStringLiteral("TCalcMaskInfo - GetItem\r\nList index out of bounds (%1)").arg(Index));
    return m_items[size_t(Index)].get();
}

// Linear search. A null argument finds nothing, so it never matches an item whose dataset has been
// destroyed and whose QPointer now reads null.
TCalcMaskInfoItem* TCalcMaskInfo::FindByDataSet(const TClientDataSet* DataSet) const {
    if (!DataSet)
        return nullptr;
    for (const auto& item : m_items)
        if (item->DataSet == DataSet)
            return item.get();
    return nullptr;
}
