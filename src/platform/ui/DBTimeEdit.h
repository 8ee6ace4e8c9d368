#pragma once

#include "platform/data/TDateTime.h"
#include "platform/ui/DataFieldLink.h"
#include "platform/ui/DateTimeEdit.h"

#include <functional>
#include <optional>

// A time of day of one field of its data source's current row, shown as hours and minutes and
// typed as people type times ("9", "930", "09:30"; see DateTimeEdit). A typed time goes into the
// field when the editor is left or Enter is pressed (or an action runs, or the dataset posts),
// unless it is no time or the validate hook refuses it: then the reason is shown, the editor
// keeps the refused time and the field its value. Read-only while the field may not be changed.
class DBTimeEdit : public DateTimeEdit {
    Q_OBJECT
public:
    explicit DBTimeEdit(const QString& fieldName, QWidget* parent = nullptr);

    TDataSource* dataSource() const { return m_link.source(); }
    void setDataSource(TDataSource* source);
    const QString& fieldName() const { return m_link.fieldName(); }

    // The reason a time (on day 0) may not go into the field; nullopt accepts it.
    std::function<std::optional<QString>(TDateTime value)> validate;

    // The time shown, on day 0.
    TDateTime value() const;
    // Writes the time typed into the field as the editor does when it is left; false when it was
    // refused or the field may not be changed.
    bool commit();

signals:
    // The user's time went into the field.
    void changed();

private:
    void refresh();
    // Writes a time typed and not written yet; true when there is none.
    bool commitPending();

    DataFieldLink m_link;
    QTime m_shown; // what the field held when it was last shown or written
    bool m_showing = false;
    bool m_committing = false;
};
