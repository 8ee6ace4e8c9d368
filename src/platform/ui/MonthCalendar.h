#pragma once

#include <QCalendarWidget>
#include <QDate>
#include <QSet>

// A month calendar on which a range of days is highlighted: a click picks a day, a drag or a
// shift-click stretches the range from it. Days given a state (booked days, for instance) are
// shown in bold. A right click keeps the range and asks for the context menu.
class MonthCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    explicit MonthCalendar(QWidget* parent = nullptr);

    // The earlier and the later end of the highlighted range.
    QDate firstSelectedDate() const { return std::min(m_anchor, selectedDate()); }
    QDate lastSelectedDate() const { return std::max(m_anchor, selectedDate()); }
    void selectRange(QDate from, QDate to);

    void setDayStates(const QSet<QDate>& days);
    const QSet<QDate>& dayStates() const { return m_dayStates; }

signals:
    void rangeChanged(QDate first, QDate last);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void dateSelected();
    void paintFormats();
    // The day of the page's cell at a point of the day view; invalid off the days.
    QDate dateAt(const QPoint& position) const;

    QDate m_anchor;
    QSet<QDate> m_dayStates;
    bool m_mouse = false; // from a press of the left button until the view took its release
    bool m_selecting = false;
};
