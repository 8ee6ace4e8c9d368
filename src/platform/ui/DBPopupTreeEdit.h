#pragma once

#include "platform/ui/DataFieldLink.h"

#include <QPointer>
#include <QWidget>

class QFrame;
class QLineEdit;
class QToolButton;

// A key field of its data source's current row shown by its name in a list (key field -> list
// field), whose drop-down is a control lent by its owner, such as a tree of the list's rows. The
// editor writes nothing itself: when the drop-down closes it says so (closeUp) and its owner
// takes the choice from the lent control. Read-only while the field may not be changed.
class DBPopupTreeEdit : public QWidget {
    Q_OBJECT
public:
    explicit DBPopupTreeEdit(const QString& fieldName, QWidget* parent = nullptr);
    ~DBPopupTreeEdit() override;

    TDataSource* dataSource() const { return m_link.source(); }
    void setDataSource(TDataSource* source);
    const QString& fieldName() const { return m_link.fieldName(); }
    void setListSource(TDataSource* list, const QString& keyField, const QString& listField);

    // Lends `control` as the drop-down; null gives the lent one back to where it came from.
    void setPopupControl(QWidget* control);
    QWidget* popupControl() const { return m_control; }

    QString text() const;
    bool isPopupVisible() const;
    void showPopup();
    void hidePopup();
    // The field may be changed through the drop-down.
    bool canModify() const { return m_link.canModify(); }

signals:
    // The drop-down closed.
    void closeUp();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    DataFieldLink m_link;
    DataSourceLink m_list;
    QString m_keyField;
    QString m_listField;
    QLineEdit* m_text;
    QToolButton* m_button;
    QFrame* m_popup;
    QPointer<QWidget> m_control;
    QPointer<QWidget> m_controlHome;
};
