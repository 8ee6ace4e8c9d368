#pragma once

#include "DataFieldLink.h"
#include "TDateTime.h"

#include <QDateEdit>

// A date of one field of its data source's current row. An empty field shows an empty editor;
// Delete empties the field. A changed date goes into the field when the editor is left or Enter
// is pressed, with the field's time of day kept. Read-only while the field may not be changed.
class DBDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DBDateEdit(const QString& fieldName, QWidget* parent = nullptr);

    TDataSource* dataSource() const { return m_link.source(); }
    void setDataSource(TDataSource* source);
    const QString& fieldName() const { return m_link.fieldName(); }
    // The date shown; null while the editor is empty.
    Variant value() const;
    // Writes the date shown into the field as the editor does when it is left; false when the
    // field may not be changed.
    bool commit();

signals:
    // The user's date went into the field.
    void changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();
    bool isEmpty() const { return date() == minimumDate(); }

    DataFieldLink m_link;
    Variant m_shown; // what the field held when it was last shown or written
    bool m_showing = false;
};
