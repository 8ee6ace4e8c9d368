#pragma once

#include "platform/ui/GridHeaderStrip.h"

#include <QList>
#include <QStringList>

class QLineEdit;

// The grid's filter row: one box per column, in line with the column header's sections, into
// which the user types what the column's shown texts must contain.
class GridFilterRow : public GridHeaderStrip {
    Q_OBJECT
public:
    explicit GridFilterRow(QTreeView* view, QWidget* parent = nullptr);

    // The field of each logical column; the boxes keep their texts by field.
    void setFields(const QStringList& fieldByColumn);
    // The box of a field, null when no column shows it.
    QLineEdit* editor(const QString& fieldName) const;
    QSize sizeHint() const override;
    // Puts the boxes in line with the columns again.
    void place();

signals:
    void textEdited(const QString& fieldName, const QString& text);

protected:
    void columnsChanged() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QStringList m_fields;
    QList<QLineEdit*> m_editors; // by logical column
};
