#pragma once

#include "platform/ui/DateTimeText.h"

#include <QLineEdit>
#include <QVariant>
#include <optional>

class QCalendarWidget;
class QFrame;

// A date, a time or both, typed as people type them (see DateTimeText) or, for a date, picked
// from a calendar that drops down from the button at its right (or Alt+Down, F4). Typing replaces
// what is selected; a click selects the number under it, so that digits typed replace that part.
// The text is read when the user leaves the editor (Tab, Enter, a click elsewhere) or something
// asks for it: a text that is no date is refused with the reason and the user stays in the
// editor. An empty editor stands for no value and stays empty until a value is typed or picked.
class DateTimeEdit : public QLineEdit {
    Q_OBJECT
    // The value as a view's delegate reads and writes it: a QDate, QTime or QDateTime, of the
    // type it was given (by the kind until then), or an invalid QVariant for none.
    Q_PROPERTY(QVariant value READ value WRITE setValue USER true)
public:
    using Kind = DateTimeText::Kind;

    explicit DateTimeEdit(Kind kind = Kind::Date, QWidget* parent = nullptr);
    ~DateTimeEdit() override;

    Kind kind() const { return m_text.kind(); }
    // In the product's notation; the kind follows the format.
    void setDisplayFormat(const QString& format);
    const QString& displayFormat() const { return m_text.format(); }
    void setMinimumDate(const QDate& date) { m_minimum = date; }
    void setMaximumDate(const QDate& date) { m_maximum = date; }
    // Off for an editor inside a view, which checks and commits its editor itself.
    void setChecksWhenLeft(bool on);

    // The value last read or set; none while empty.
    std::optional<TDateTime> dateTime() const { return m_value; }
    bool isEmpty() const { return !m_value; }
    QDate date() const;
    QTime time() const;
    void setDateTime(std::optional<TDateTime> value);
    // A date keeps the time of day the value has.
    void setDate(const QDate& date);
    void setTime(const QTime& time);

    QVariant value() const;
    void setValue(const QVariant& value);

    // Why the text typed is no value (or one out of range); nullopt when it is one.
    std::optional<QString> refusal() const;
    // Reads the text typed: true when it is a value (shown then in the format) or empty; false
    // when it is refused, the reason shown, the text kept for the user to mend.
    bool interpret();

    void showCalendar();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The value changed by the user: a text read or a day picked.
    void valueChanged();
    void dateChanged(const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // The value the text stands for; throws EConvertError, or an out-of-range refusal.
    std::optional<TDateTime> typedValue() const;
    void showValue(std::optional<TDateTime> value);
    void accept(std::optional<TDateTime> value);
    void selectNumberAtCursor();

    DateTimeText m_text;
    std::optional<TDateTime> m_value;
    int m_valueType = QMetaType::UnknownType; // of the value set through setValue
    QDate m_minimum;
    QDate m_maximum;
    bool m_checksWhenLeft = true;
    bool m_refusing = false;
    // Nothing showed before the focus came, and a click brought it: what shows once the click
    // is done was filled in as the user entered.
    bool m_emptyBeforeFocus = true;
    bool m_focusedByClick = false;
    QAction* m_dropDown = nullptr;
    QFrame* m_popup = nullptr;
    QCalendarWidget* m_calendar = nullptr;
};
