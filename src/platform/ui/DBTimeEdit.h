#pragma once

#include "DataFieldLink.h"
#include "TDateTime.h"

#include <QTimeEdit>
#include <functional>
#include <optional>

// A time of day of one field of its data source's current row, shown and typed as hours and
// minutes. A typed time goes into the field when the editor is left or Enter is pressed (or an
// action runs, or the dataset posts), unless
// the validate hook refuses it: then the reason is shown, the editor keeps the refused time and
// the field its value. Read-only while the field may not be changed.
class DBTimeEdit : public QTimeEdit {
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
    // Writes the time shown into the field as the editor does when it is left; false when it was
    // refused or the field may not be changed.
    bool commit();

signals:
    // The user's time went into the field.
    void changed();

protected:
    // Typing overwrites the hours or minutes the user clicked or tabbed into.
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    // Writes a time typed and not written yet; true when there is none.
    bool commitPending();

    DataFieldLink m_link;
    QTime m_shown; // what the field held when it was last shown or written
    bool m_showing = false;
    bool m_committing = false;
};
