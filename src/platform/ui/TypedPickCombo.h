#pragma once

#include <QComboBox>
#include <QElapsedTimer>

// A list whose entry is picked by typing the start of its text, as the user sees it. The combo
// box's own search looks in its view's first column, which for a look-up holds the keys, whenever
// no entry is chosen yet (a new row's cell, an empty field).
class TypedPickCombo : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // True when the key was a letter of the text to pick by.
    bool pickByTyping(const QKeyEvent& event);

private:
    QString m_typed; // what was typed to pick an entry, while the keys come quickly
    QElapsedTimer m_typedSince;
};
