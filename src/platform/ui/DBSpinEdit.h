#pragma once

#include "platform/ui/DataFieldLink.h"

#include <QDoubleSpinBox>

class TDataSource;

// A number field of its data source's current row in a spin box within a range: what the user
// types or steps goes into the field when the editing ends, the value steps, an action runs or
// the dataset posts (whole numbers unless decimals are asked for); a null field shows an empty
// box. Read-only while the field may not be changed.
class DBSpinEdit : public QDoubleSpinBox {
    Q_OBJECT
public:
    DBSpinEdit(const QString& fieldName, double minimum, double maximum, QWidget* parent = nullptr);

    TDataSource* dataSource() const { return m_link.source(); }
    void setDataSource(TDataSource* source);
    const QString& fieldName() const { return m_link.fieldName(); }
    void stepBy(int steps) override;

protected:
    // Empty while the field is null and untouched: the spin box writes its value's text into
    // its box again when it is shown or loses the focus.
    QString textFromValue(double value) const override;

signals:
    // The user's value went into the field.
    void changed();

private:
    void refresh();
    // Writes what the user typed or stepped; a spin box refuses nothing.
    bool commit();

    DataFieldLink m_link;
    bool m_showing = false;
    bool m_null = false;
    // What the user typed or stepped since the field was last shown.
    bool m_typed = false;
    bool m_typedEmpty = false;
};
