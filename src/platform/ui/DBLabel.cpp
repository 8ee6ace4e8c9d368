#include "DBLabel.h"

#include "TClientDataSet.h"
#include "TDataSource.h"
#include "TField.h"

DBLabel::DBLabel(const QString& fieldName, QWidget* parent)
    : QLabel(parent), m_fieldName(fieldName) {
    setTextFormat(Qt::PlainText);
}

void DBLabel::setDataSource(TDataSource* source) {
    if (m_source == source)
        return;
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source)
        connect(m_source, &TDataSource::bindingChanged, this, &DBLabel::bind);
    bind();
}

void DBLabel::bind() {
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = m_source ? m_source->DataSet() : nullptr;
    if (m_dataSet) {
        connect(m_dataSet, &TClientDataSet::dataReset, this, &DBLabel::refresh);
        connect(m_dataSet, &TClientDataSet::stateChanged, this, &DBLabel::refresh);
        connect(m_dataSet, &TClientDataSet::currentRowChanged, this, &DBLabel::refresh);
        connect(m_dataSet, &TClientDataSet::rowChanged, this, &DBLabel::refresh);
        connect(m_dataSet, &TClientDataSet::rowsRemoved, this, &DBLabel::refresh);
        // The fields go after this signal: no text may be read from them later.
        connect(m_dataSet, &TClientDataSet::fieldsAboutToBeRemoved, this, &QLabel::clear);
    }
    refresh();
}

void DBLabel::refresh() {
    const TField* field = m_source && m_dataSet && m_source->Enabled() && m_dataSet->Active() &&
                                  m_dataSet->RecNo() > 0
                              ? m_dataSet->FindField(m_fieldName)
                              : nullptr;
    setText(field ? field->DisplayText() : QString());
}
