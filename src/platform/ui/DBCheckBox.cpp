/*
 * Shows and writes a "T"/"F" field through a DataFieldLink, which calls refresh when the field or
 * row changes. The box starts disabled until refresh finds that the field may be changed.
 */
#include "platform/ui/DBCheckBox.h"

#include "platform/data/TField.h"

#include <QScopedValueRollback>

DBCheckBox::DBCheckBox(const QString& caption, const QString& fieldName, QWidget* parent)
    : QCheckBox(caption, parent), m_link(this, fieldName, [this] { refresh(); }) {
    setEnabled(false);
    connect(this, &QCheckBox::clicked, this, &DBCheckBox::choose);
}

void DBCheckBox::setDataSource(TDataSource* source) {
    m_link.setSource(source);
}

void DBCheckBox::refresh() {
    const QScopedValueRollback showing(m_showing, true);
    const Variant v = m_link.value();
    setChecked(v.hasValue() && m_link.field()->AsString() == QLatin1String("T"));
    setEnabled(m_link.canModify());
}

void DBCheckBox::choose(bool checked) {
    // A click arriving during refresh is not the user's, so it is not written back; a refused
    // write shows the field again.
    if (m_showing)
        return;
    if (m_link.write(Variant(checked ? QStringLiteral("T") : QStringLiteral("F"))))
        emit changed();
    else
        refresh();
}
