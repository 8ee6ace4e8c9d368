#pragma once

#include "platform/data/TDateTime.h"
#include "platform/ui/DataFieldLink.h"
#include "platform/ui/DateTimeEdit.h"

// A date of one field of its data source's current row, typed as people type dates (see
// DateTimeEdit). An empty field shows an empty editor; Delete empties the field. A changed date
// goes into the field when the editor is left, Enter is pressed, an action runs or the dataset
// posts, with the field's time of day kept; a text that is no date is refused with the reason.
// Read-only while the field may not be changed.
class DBDateEdit : public DateTimeEdit {
    Q_OBJECT
public:
    explicit DBDateEdit(const QString& fieldName, QWidget* parent = nullptr);

    TDataSource* dataSource() const { return m_link.source(); }
    void setDataSource(TDataSource* source);
    const QString& fieldName() const { return m_link.fieldName(); }
    // The date shown; null while the editor is empty.
    Variant value() const;
    // Writes the date typed into the field as the editor does when it is left; false when the
    // text is refused or the field may not be changed.
    bool commit();

signals:
    // The user's date went into the field.
    void changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();

    DataFieldLink m_link;
    Variant m_shown; // what the field held when it was last shown or written
    bool m_showing = false;
};
