/*
 * Shows the linked field's display text as plain text, refreshed by the link, and shows nothing
 * whenever the link has no row.
 */
#include "platform/ui/DBLabel.h"

#include "platform/data/TField.h"

DBLabel::DBLabel(const QString& fieldName, QWidget* parent)
    : QLabel(parent), m_link(this, fieldName, [this] { refresh(); }) {
    setTextFormat(Qt::PlainText);
}

void DBLabel::setDataSource(TDataSource* source) {
    m_link.setSource(source);
}

void DBLabel::refresh() {
    setText(m_link.hasRow() ? m_link.field()->DisplayText() : QString());
}
