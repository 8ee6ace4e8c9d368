#pragma once

#include <QComboBox>

// A pick-list of colours whose values are Windows colour integers (0x00BBGGRR); a value outside
// the list is added to it, so a stored colour is never lost.
class ColorList : public QComboBox {
    Q_OBJECT
public:
    explicit ColorList(QWidget* parent = nullptr);

    qint32 value() const;
    void setValue(qint32 value);

private:
    void addColor(const QString& name, qint32 value);
};
