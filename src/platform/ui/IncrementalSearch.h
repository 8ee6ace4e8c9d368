#pragma once

#include <QPersistentModelIndex>
#include <QString>
#include <functional>

class QAbstractItemModel;

// Typing in a grid finds the first row, from the current one on, whose cell in the current column
// starts with the typed text (case ignored); the text grows with each key and is dropped when
// the search moves to another column or is cleared. Children of group rows are searched too,
// collapsed or not; rows not fetched yet are not.
class IncrementalSearch {
public:
    // The cell found for the text with one more character, or an invalid index (the text stays
    // as it was) when no row matches.
    QModelIndex type(const QString& text, const QModelIndex& current);
    // The text without its last character; the match stays where it is.
    void backspace();
    void clear();
    // The text a cell shows; unset: its display role.
    void setTextOf(std::function<QString(const QModelIndex&)> textOf) {
        m_textOf = std::move(textOf);
    }

    const QString& text() const { return m_text; }
    const QPersistentModelIndex& match() const { return m_match; }
    bool active() const { return !m_text.isEmpty() && m_match.isValid(); }

private:
    QModelIndex find(const QAbstractItemModel& model, const QString& text,
                     const QModelIndex& from) const;

    std::function<QString(const QModelIndex&)> m_textOf;
    QString m_text;
    QPersistentModelIndex m_match;
};
