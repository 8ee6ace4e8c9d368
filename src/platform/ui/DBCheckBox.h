#pragma once

#include "platform/ui/DataFieldLink.h"

#include <QCheckBox>

// A yes/no field ("T" / "F") of its data source's current row: checked for "T", unchecked for
// anything else, null included; a click writes "T" or "F". Disabled while the field may not be
// changed.
class DBCheckBox : public QCheckBox {
    Q_OBJECT
public:
    DBCheckBox(const QString& caption, const QString& fieldName, QWidget* parent = nullptr);

    TDataSource* dataSource() const { return m_link.source(); }
    void setDataSource(TDataSource* source);
    const QString& fieldName() const { return m_link.fieldName(); }

signals:
    // The user's choice went into the field.
    void changed();

private:
    void refresh();
    void choose(bool checked);

    DataFieldLink m_link;
    bool m_showing = false;
};
