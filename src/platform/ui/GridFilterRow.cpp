/*
 * Keeps one line edit per logical column of a tree view in line with its header sections, and
 * reports each edit as a field name and text. setFields rebuilds the boxes only when the field
 * list changes, and carries typed texts over by field name. place sizes every box to its section
 * and hides any box that is scrolled out of sight.
 */
#include "platform/ui/GridFilterRow.h"

#include <QHash>
#include <QLineEdit>

GridFilterRow::GridFilterRow(QTreeView* view, QWidget* parent) : GridHeaderStrip(view, parent) {
    setObjectName(QStringLiteral("filterRow"));
}

void GridFilterRow::columnsChanged() {
    GridHeaderStrip::columnsChanged();
    place();
}

void GridFilterRow::setFields(const QStringList& fieldByColumn) {
    // An unchanged field list keeps its boxes, so only their geometry is updated.
    if (fieldByColumn == m_fields) {
        place();
        return;
    }
    QHash<QString, QString> texts;
    // Texts are keyed by the upper-cased field name, so a box for "Name" gets back what was typed
    // for "NAME".
    for (qsizetype i = 0; i < m_editors.size(); ++i)
        texts.insert(m_fields[i].toUpper(), m_editors[i]->text());
    qDeleteAll(m_editors);
    m_editors.clear();
    m_fields = fieldByColumn;
    for (const QString& field : m_fields) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("filter_") + field);
        box->setClearButtonEnabled(true);
        // The text is set before the box is connected, so restoring it does not emit textEdited.
        box->setText(texts.value(field.toUpper()));
        connect(box, &QLineEdit::textChanged, this,
                [this, field](const QString& text) { emit textEdited(field, text); });
        m_editors << box;
    }
    place();
}

QLineEdit* GridFilterRow::editor(const QString& fieldName) const {
    for (qsizetype i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(fieldName, Qt::CaseInsensitive) == 0)
            return m_editors[i]->isHidden() ? nullptr : m_editors[i];
    return nullptr;
}

QSize GridFilterRow::sizeHint() const {
    QLineEdit probe;
    // Only the height counts: it is the height of a default line edit, and 100 is just a nominal
    // width.
    return {100, probe.sizeHint().height()};
}

void GridFilterRow::resizeEvent(QResizeEvent* event) {
    GridHeaderStrip::resizeEvent(event);
    place();
}

// A column scrolled under a fixed band shows only the part of its box that is in sight.
void GridFilterRow::place() {
    const QRect scrolling = scrollingArea();
    for (qsizetype column = 0; column < m_editors.size(); ++column) {
        QLineEdit* box = m_editors[column];
        QRect r = sectionRect(int(column));
        // A column outside the fixed band is clipped to the scrolling area. When nothing of it is
        // left, its box is hidden.
        if (!isFixed(int(column)))
            r = r.intersected(scrolling);
        box->setVisible(!r.isEmpty());
        if (r.isEmpty())
            continue;
        box->setGeometry(r);
        if (isFixed(int(column)))
            box->raise();
    }
}
