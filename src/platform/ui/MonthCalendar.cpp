/*
 * Turns the calendar's single selected day into a range running from an anchor day to the selected
 * one. An event filter on the day view's viewport sets the anchor on a left press, unless shift is
 * held, and keeps m_mouse set until the view has taken the release. dateSelected runs on each
 * selection change and moves the anchor only for keyboard changes made without shift, then
 * repaints. paintFormats clears every format, bolds the state days and highlights the range, and
 * rangeChanged follows each change.
 */
#include "platform/ui/MonthCalendar.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QTextCharFormat>

MonthCalendar::MonthCalendar(QWidget* parent) : QCalendarWidget(parent), m_anchor(selectedDate()) {
    setGridVisible(true);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setFirstDayOfWeek(Qt::Monday);
    setContextMenuPolicy(Qt::CustomContextMenu);
    if (auto* days = findChild<QAbstractItemView*>())
        days->viewport()->installEventFilter(this);
    connect(this, &QCalendarWidget::selectionChanged, this, &MonthCalendar::dateSelected);
}

void MonthCalendar::selectRange(QDate from, QDate to) {
    // m_selecting stops dateSelected from moving the anchor to `to` and painting before the anchor
    // is set to `from`.
    m_selecting = true;
    setSelectedDate(to);
    m_selecting = false;
    m_anchor = from;
    paintFormats();
    emit rangeChanged(firstSelectedDate(), lastSelectedDate());
}

void MonthCalendar::setDayStates(const QSet<QDate>& days) {
    m_dayStates = days;
    paintFormats();
}

bool MonthCalendar::eventFilter(QObject* watched, QEvent* event) {
    const bool press =
        event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (!press && event->type() != QEvent::MouseButtonRelease)
        return QCalendarWidget::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The right button opens the menu on the range as it is.
    if (mouse->button() != Qt::LeftButton)
        return true;
    if (press) {
        m_mouse = true;
        if (!(mouse->modifiers() & Qt::ShiftModifier))
            if (const QDate day = dateAt(mouse->position().toPoint()); day.isValid())
                m_anchor = day;
        return QCalendarWidget::eventFilter(watched, event);
    }
    // The view picks the day when the button is let go: the gesture ends after that.
    watched->removeEventFilter(this);
    QCoreApplication::sendEvent(watched, event);
    watched->installEventFilter(this);
    m_mouse = false;
    return true;
}

QDate MonthCalendar::dateAt(const QPoint& position) const {
    const QAbstractItemView* days = findChild<QAbstractItemView*>();
    const QModelIndex cell = days ? days->indexAt(position) : QModelIndex();
    bool number = false;
    const int day = cell.data().toInt(&number);
    // Row 0 holds the names of the week days; a cell whose data is not a number gives an invalid
    // date.
    if (!number || cell.row() < 1)
        return {};
    // A page starts with the end of the month before and ends with the start of the next.
    QDate month(yearShown(), monthShown(), 1);
    // Only rows 1 and 2 can hold days of the month before, and only rows 4 and later days of the
    // next. For example, a 30 in row 1 belongs to the month before, and a 3 in row 5 to the next.
    if (cell.row() <= 2 && day > 15)
        month = month.addMonths(-1);
    else if (cell.row() >= 4 && day < 15)
        month = month.addMonths(1);
    return QDate(month.year(), month.month(), day);
}

void MonthCalendar::dateSelected() {
    if (m_selecting)
        return;
    // Shift with the keyboard stretches the range from the old anchor; a mouse gesture already set
    // its anchor at the press.
    if (!m_mouse && !(QApplication::keyboardModifiers() & Qt::ShiftModifier))
        m_anchor = selectedDate();
    paintFormats();
    emit rangeChanged(firstSelectedDate(), lastSelectedDate());
}

void MonthCalendar::paintFormats() {
    // A null date clears the formats of every date, so days that lost their state or left the
    // range go back to plain.
    setDateTextFormat(QDate(), QTextCharFormat());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    for (const QDate& day : std::as_const(m_dayStates))
        setDateTextFormat(day, bold);
    const QPalette colours = palette();
    // An invalid first end paints no range at all.
    for (QDate day = firstSelectedDate(); day.isValid() && day <= lastSelectedDate();
         day = day.addDays(1)) {
        // The highlight is added on top of the day's current format, so a state day stays bold
        // inside the range.
        QTextCharFormat format = dateTextFormat(day);
        format.setBackground(colours.color(QPalette::Highlight));
        format.setForeground(colours.color(QPalette::HighlightedText));
        setDateTextFormat(day, format);
    }
}
