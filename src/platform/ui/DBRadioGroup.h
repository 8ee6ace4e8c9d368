#pragma once

#include "platform/ui/DataFieldLink.h"

#include <QGroupBox>
#include <QList>

class QButtonGroup;

// A yes/no or other coded field of its data source's current row, chosen among captioned values
// ("Days" = "T", "Hours" = "F"): the button of the field's value is checked, none for another
// value or null. Disabled while the field may not be changed.
class DBRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    struct Item {
        QString caption;
        QString value;
    };

    DBRadioGroup(const QString& title, const QString& fieldName, const QList<Item>& items,
                 QWidget* parent = nullptr);

    TDataSource* dataSource() const { return m_link.source(); }
    void setDataSource(TDataSource* source);
    const QString& fieldName() const { return m_link.fieldName(); }
    // The value of the checked button; empty when none is.
    QString value() const;

signals:
    // The user's choice went into the field.
    void changed();

private:
    void refresh();
    void choose(int index);

    DataFieldLink m_link;
    QList<Item> m_items;
    QButtonGroup* m_buttons;
    bool m_showing = false;
};
