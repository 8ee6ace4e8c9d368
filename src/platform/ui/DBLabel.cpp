#include "DBLabel.h"

#include "TClientDataSet.h"
#include "TDataSource.h"
#include "TField.h"

DBLabel::DBLabel(const QString& fieldName, QWidget* parent)
    : QLabel(parent), m_fieldName(fieldName), m_source(this, [this] { bind(); }) {
    setTextFormat(Qt::PlainText);
}

void DBLabel::setDataSource(TDataSource* source) {
    m_source.setSource(source);
}

void DBLabel::bind() {
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = m_source.source() ? m_source.source()->DataSet() : nullptr;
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
    const TField* field = m_source.source() && m_dataSet && m_source.source()->Enabled() &&
                                  m_dataSet->Active() && m_dataSet->RecNo() > 0
                              ? m_dataSet->FindField(m_fieldName)
                              : nullptr;
    setText(field ? field->DisplayText() : QString());
}
