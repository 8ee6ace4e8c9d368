/*
 * Binds one named field of a data source to a control. The DataSourceLink calls bind when the
 * source changes; bind moves the dataset signal connections and the pending-write registration
 * from the old dataset to the new one, then refreshes the control. The field, the value and the
 * right to edit are computed again on each call, not cached. The connections use m_owner as their
 * context, so they end when the owner is destroyed.
 */
#include "platform/ui/DataFieldLink.h"

#include "platform/data/TField.h"

#include <QScopedValueRollback>

DataFieldLink::DataFieldLink(QObject* owner, QString fieldName, std::function<void()> refresh)
    : m_owner(owner), m_fieldName(std::move(fieldName)), m_refresh(std::move(refresh)),
      m_source(owner, [this] { bind(); }) {}

DataFieldLink::~DataFieldLink() {
    if (m_dataSet) {
        QObject::disconnect(m_dataSet, nullptr, m_owner, nullptr);
        // Unregisters the pending write so that the dataset no longer calls into a control that is
        // going away.
        m_dataSet->removePendingWrite(m_owner);
    }
}

void DataFieldLink::setPendingWrite(std::function<bool()> write) {
    m_pendingWrite = std::move(write);
    // Registered at once if a dataset is already bound; otherwise bind registers it later.
    if (m_dataSet && m_pendingWrite)
        m_dataSet->setPendingWrite(m_owner, m_pendingWrite);
}

void DataFieldLink::setSource(TDataSource* source) {
    m_source.setSource(source);
}

void DataFieldLink::setFieldName(const QString& fieldName) {
    m_fieldName = fieldName;
    m_refresh();
}

void DataFieldLink::bind() {
    if (m_dataSet) {
        QObject::disconnect(m_dataSet, nullptr, m_owner, nullptr);
        m_dataSet->removePendingWrite(m_owner);
    }
    m_dataSet = source() ? source()->DataSet() : nullptr;
    if (m_dataSet) {
        if (m_pendingWrite)
            m_dataSet->setPendingWrite(m_owner, m_pendingWrite);
        // A control's own write comes back as a change of the row: it shows what it holds.
        const auto refresh = [this] {
            // Skipped while write is setting the field, since the control already shows the value
            // it wrote.
            if (!m_writing)
                m_refresh();
        };
        QObject::connect(m_dataSet, &TClientDataSet::dataReset, m_owner, refresh);
        QObject::connect(m_dataSet, &TClientDataSet::stateChanged, m_owner, refresh);
        QObject::connect(m_dataSet, &TClientDataSet::currentRowChanged, m_owner, refresh);
        QObject::connect(m_dataSet, &TClientDataSet::rowChanged, m_owner, refresh);
        QObject::connect(m_dataSet, &TClientDataSet::rowsRemoved, m_owner, refresh);
        QObject::connect(m_dataSet, &TClientDataSet::readOnlyChanged, m_owner, refresh);
        // The fields go after this signal: the control lets go of its value at once.
        QObject::connect(m_dataSet, &TClientDataSet::fieldsAboutToBeRemoved, m_owner, [this] {
            // Hiding the dataset for a moment makes field() return null, so the control clears its
            // display before the fields go. The dataset is then restored because the link stays
            // bound to it.
            const QPointer<TClientDataSet> going = m_dataSet;
            m_dataSet = nullptr;
            m_refresh();
            m_dataSet = going;
        });
    }
    m_refresh();
}

TField* DataFieldLink::field() const {
    return source() && source()->Enabled() && m_dataSet && m_dataSet->Active()
               ? m_dataSet->FindField(m_fieldName)
               : nullptr;
}

bool DataFieldLink::hasRow() const {
    // An empty dataset in browse has no row to show, but a row being inserted counts as one.
    return field() && (m_dataSet->RecNo() > 0 || m_dataSet->State() == dsInsert);
}

Variant DataFieldLink::value() const {
    return hasRow() ? field()->Value() : Variant::null();
}

bool DataFieldLink::canModify() const {
    const TField* f = field();
    if (!f || f->ReadOnly() || f->isCalculated() || m_dataSet->ReadOnly())
        return false;
    const TDataSetState state = m_dataSet->State();
    // AutoEdit lets a browsing dataset accept a write, because write calls Edit first.
    return state == dsEdit || state == dsInsert || source()->AutoEdit();
}

bool DataFieldLink::write(const Variant& value) {
    if (!canModify())
        return false;
    TField* f = field();
    // Writing a value the field already holds, while browsing a non-empty dataset, does nothing,
    // so the dataset does not enter edit mode.
    if (m_dataSet->State() == dsBrowse && !m_dataSet->IsEmpty() && f->Value() == value)
        return true;
    const QScopedValueRollback writing(m_writing, true);
    // A browsing dataset is put into edit before the field is set.
    if (m_dataSet->State() != dsEdit && m_dataSet->State() != dsInsert)
        m_dataSet->Edit();
    f->setValue(value);
    return true;
}
