/*
 * Implements a line edit for a date, a time or a date-and-time, held as an optional TDateTime,
 * with a calendar popup behind a trailing drop-down action. typedValue reads the text against
 * today's date and checks it against the minimum and maximum. interpret turns valid typed text
 * into the held value; on refusal it warns and keeps focus. The constructor installs interpret as
 * the editor commit, and setChecksWhenLeft removes or reinstalls it. The same switch governs the
 * checks on Enter, Tab and focus loss. accept stores a value and emits valueChanged and
 * dateChanged only when the value differs.
 */
#include "platform/ui/DateTimeEdit.h"

#include "platform/data/DelphiFormat.h"
#include "platform/data/Exception.h"
#include "platform/os/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EditorCommit.h"
#include "platform/ui/LineEditWidth.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The arrow of a drop-down, drawn by the style.
QIcon arrowIcon(const QWidget& widget) {
    // The icon is one text line high, so it scales with the widget's font.
    const int side = widget.fontMetrics().height();
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QStyleOption option;
    option.initFrom(&widget);
    option.rect = QRect(0, 0, side, side);
    widget.style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, &widget);
    return QIcon(pixmap);
}

QDate today() {
    // Taken from the application Clock; it is the base for reading partial input and the
    // calendar's fallback selection.
    return Clock::instance().now().toDate();
}

} // namespace

DateTimeEdit::DateTimeEdit(Kind kind, QWidget* parent)
    : QLineEdit(parent), m_text(DateTimeText::defaultFormat(kind)) {
    m_dropDown = addAction(arrowIcon(*this), QLineEdit::TrailingPosition);
    m_dropDown->setObjectName(QStringLiteral("calendar"));
    // A time-only editor has no calendar.
    m_dropDown->setVisible(kind != Kind::Time);
    connect(m_dropDown, &QAction::triggered, this, &DateTimeEdit::showCalendar);
    connect(this, &QLineEdit::textChanged, this, [this] {
        // Records whether the text was empty while unfocused, so that a value filled in as the
        // editor gains focus can be told from one the user already saw (see mouseReleaseEvent).
        if (!hasFocus())
            m_emptyBeforeFocus = text().isEmpty();
    });
    // An action run while the user is in the editor reads what he typed first.
    EditorCommit::install(this, [this] { return interpret(); });
}

void DateTimeEdit::setChecksWhenLeft(bool on) {
    m_checksWhenLeft = on;
    // The editor commit follows the same switch as the checks on Enter, Tab and focus loss.
    if (on)
        EditorCommit::install(this, [this] { return interpret(); });
    else
        EditorCommit::remove(this);
}

DateTimeEdit::~DateTimeEdit() = default;

void DateTimeEdit::setDisplayFormat(const QString& format) {
    // A new format can change the kind, so the drop-down, the text and the width are all redone.
    m_text = DateTimeText(format);
    m_dropDown->setVisible(kind() != Kind::Time);
    showValue(m_value);
    updateGeometry();
}

QDate DateTimeEdit::date() const {
    return m_value ? m_value->toDate() : QDate();
}

QTime DateTimeEdit::time() const {
    return m_value ? m_value->toDateTime().time() : QTime();
}

void DateTimeEdit::setDateTime(std::optional<TDateTime> value) {
    m_value = value;
    showValue(value);
}

void DateTimeEdit::setDate(const QDate& date) {
    if (!date.isValid())
        return setDateTime(std::nullopt);
    // A new date keeps the held time of day, or midnight when nothing is held.
    const qint64 time = m_value ? m_value->msecsOfDay() : 0;
    setDateTime(TDateTime::fromDayAndMSecs(TDateTime::fromDate(date).dayNumber(), time));
}

void DateTimeEdit::setTime(const QTime& time) {
    if (!time.isValid())
        return setDateTime(std::nullopt);
    // A new time keeps the held day, except in a time-only editor, where the day is zero.
    const qint64 day = m_value && kind() != Kind::Time ? m_value->dayNumber() : 0;
    setDateTime(TDateTime::fromDayAndMSecs(day, time.msecsSinceStartOfDay()));
}

QVariant DateTimeEdit::value() const {
    // Reads the text as typed, so a caller sees an edit not yet interpreted. A text that fails to
    // read falls back to m_value.
    std::optional<TDateTime> shown = m_value;
    try {
        shown = typedValue();
    } catch (const Exception&) {
        // A text still being mended: the value last read.
    }
    if (!shown)
        return {};
    // The type last given to setValue wins, so a QDate set comes back as a QDate; otherwise the
    // kind decides.
    const int type = m_valueType != QMetaType::UnknownType ? m_valueType
                     : kind() == Kind::Date                ? int(QMetaType::QDate)
                     : kind() == Kind::Time                ? int(QMetaType::QTime)
                                                           : int(QMetaType::QDateTime);
    switch (type) {
    case QMetaType::QDate:
        return shown->toDate();
    case QMetaType::QTime:
        return shown->toDateTime().time();
    default:
        return shown->toDateTime();
    }
}

void DateTimeEdit::setValue(const QVariant& value) {
    // Even a null variant records its type for value().
    if (value.isValid())
        m_valueType = value.typeId();
    if (!value.isValid() || value.isNull())
        return setDateTime(std::nullopt);
    switch (value.typeId()) {
    case QMetaType::QDate:
        return setDateTime(TDateTime::fromDate(value.toDate()));
    case QMetaType::QTime:
        return setDateTime(TDateTime::fromTime(value.toTime()));
    default:
        return setDateTime(TDateTime::fromDateTime(value.toDateTime()));
    }
}

std::optional<TDateTime> DateTimeEdit::typedValue() const {
    // Partial input is read relative to today.
    const std::optional<TDateTime> typed = m_text.read(text(), today());
    if (typed && kind() != Kind::Time) {
        const QDate day = typed->toDate();
        const QString shown = DelphiFormat::FormatDateTime(DateTimeText::defaultFormat(Kind::Date),
                                                           TDateTime::fromDate(day));
        // Bounds apply only to the date part and only in kinds with a date. A refused date throws
        // EConvertError carrying the text that interpret shows.
        if (m_minimum.isValid() && day < m_minimum)
            throw EConvertError(QStringLiteral("%1 is before %2, the earliest date allowed")
                                    .arg(shown, m_minimum.toString(QStringLiteral("dd/MM/yyyy"))));
        if (m_maximum.isValid() && day > m_maximum)
            throw EConvertError(QStringLiteral("%1 is after %2, the latest date allowed")
                                    .arg(shown, m_maximum.toString(QStringLiteral("dd/MM/yyyy"))));
    }
    // A date typed without a time keeps the time of day the value had, a time its day.
    const bool timeTyped = kind() == Kind::DateTime && text().trimmed().contains(u' ');
    // Example: with 14:30 held, a date typed alone gives that day at 14:30. In a time-only editor,
    // a typed time keeps the held day number.
    if (typed && kind() == Kind::Time && m_value)
        return TDateTime::fromDayAndMSecs(m_value->dayNumber(), typed->msecsOfDay());
    if (typed && kind() != Kind::Time && m_value && !timeTyped)
        return TDateTime::fromDayAndMSecs(typed->dayNumber(), m_value->msecsOfDay());
    return typed;
}

std::optional<QString> DateTimeEdit::refusal() const {
    try {
        typedValue();
    } catch (const Exception& e) {
        return e.message();
    }
    return std::nullopt;
}

bool DateTimeEdit::interpret() {
    // A refusal's message box can take focus and start another interpret; m_refusing makes that
    // nested call refuse without showing a second dialog.
    if (m_refusing)
        return false;
    if (text() == m_text.text(m_value))
        return true; // nothing typed since it was shown
    if (const auto reason = refusal()) {
        m_refusing = true;
        Dialogs::messageDlg(*reason, DialogKind::Warning, DialogButton::Ok);
        m_refusing = false;
        // Back in the editor, with the whole text selected for retyping.
        setFocus();
        selectAll();
        return false;
    }
    accept(typedValue());
    return true;
}

void DateTimeEdit::showValue(std::optional<TDateTime> value) {
    const QString shown = m_text.text(value);
    if (text() != shown)
        setText(shown);
}

void DateTimeEdit::accept(std::optional<TDateTime> value) {
    // An interpreted text equal to the held value only redraws the text in the format and emits
    // nothing.
    const bool changed = value != m_value;
    m_value = value;
    showValue(value);
    if (!changed)
        return;
    emit valueChanged();
    emit dateChanged(date());
}

void DateTimeEdit::showCalendar() {
    if (isReadOnly() || kind() == Kind::Time)
        return;
    // The popup and calendar are built once and then reused.
    if (!m_popup) {
        m_popup = new QFrame(this, Qt::Popup);
        m_popup->setFrameShape(QFrame::StyledPanel);
        auto* layout = new QVBoxLayout(m_popup);
        layout->setContentsMargins(0, 0, 0, 0);
        m_calendar = new QCalendarWidget(m_popup);
        m_calendar->setObjectName(QStringLiteral("calendar"));
        layout->addWidget(m_calendar);
        connect(m_calendar, &QCalendarWidget::clicked, this, [this](const QDate& day) {
            m_popup->hide();
            std::optional<TDateTime> picked = TDateTime::fromDayAndMSecs(
                TDateTime::fromDate(day).dayNumber(), m_value ? m_value->msecsOfDay() : 0);
            accept(picked);
            setFocus();
        });
        // Enter or a double-click on a day acts like a click.
        connect(m_calendar, &QCalendarWidget::activated, m_calendar, &QCalendarWidget::clicked);
    }
    // Bounds are set on each opening, so the calendar uses the bounds current at that time.
    if (m_minimum.isValid())
        m_calendar->setMinimumDate(m_minimum);
    if (m_maximum.isValid())
        m_calendar->setMaximumDate(m_maximum);
    // A text that fails to read or is out of range opens the calendar at the held value, or at
    // today when nothing is held.
    std::optional<TDateTime> shown;
    try {
        shown = typedValue();
    } catch (const Exception&) {
        shown = m_value;
    }
    m_calendar->setSelectedDate(shown ? shown->toDate() : today());
    m_popup->adjustSize();
    // Shown just below the editor's left edge.
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
    m_calendar->setFocus();
}

void DateTimeEdit::keyPressEvent(QKeyEvent* event) {
    // F4 or Alt+Down opens the calendar, and the key goes no further.
    const bool dropsDown = event->key() == Qt::Key_F4 ||
                           (event->key() == Qt::Key_Down && event->modifiers() & Qt::AltModifier);
    if (dropsDown) {
        showCalendar();
        return;
    }
    // A refused Enter is swallowed, so the line edit never gets that key.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_checksWhenLeft &&
        !interpret())
        return;
    QLineEdit::keyPressEvent(event);
}

// Tab and Shift+Tab pass through interpret first; returning true without calling the base keeps
// focus in place.
bool DateTimeEdit::focusNextPrevChild(bool next) {
    if (m_checksWhenLeft && !interpret())
        return true; // refused: the user stays
    return QLineEdit::focusNextPrevChild(next);
}

void DateTimeEdit::focusOutEvent(QFocusEvent* event) {
    // Read before the line edit says its editing finished. A message box, a menu or the
    // calendar for a moment leaves nothing.
    const Qt::FocusReason reason = event->reason();
    // The refocus is queued to the next event-loop turn, after the focus change under way has run.
    if (m_checksWhenLeft && !m_refusing && reason != Qt::PopupFocusReason &&
        reason != Qt::ActiveWindowFocusReason && !(m_popup && m_popup->isVisible()) && !interpret())
        QTimer::singleShot(0, this, [this] { setFocus(); });
    QLineEdit::focusOutEvent(event);
    // Updated on leaving, so the next entry compares against the text the user left.
    m_emptyBeforeFocus = text().isEmpty();
}

void DateTimeEdit::focusInEvent(QFocusEvent* event) {
    // Only entry by mouse lets the following release select the whole proposed text.
    m_focusedByClick = event->reason() == Qt::MouseFocusReason;
    QLineEdit::focusInEvent(event);
}

void DateTimeEdit::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    // A date a screen proposes as the user enters the editor is his to type over whole; in a
    // date he saw, a click picks the part to type over.
    if (m_focusedByClick && m_emptyBeforeFocus && !text().isEmpty())
        selectAll();
    else if (!hasSelectedText())
        selectNumberAtCursor();
    m_focusedByClick = false;
}

void DateTimeEdit::selectNumberAtCursor() {
    // Example: in "12/345" with the cursor after the 1, the scan runs left to 0 and right to 2,
    // selecting "12".
    const QString shown = text();
    int start = cursorPosition();
    int end = start;
    while (start > 0 && shown.at(start - 1).isDigit())
        --start;
    while (end < shown.size() && shown.at(end).isDigit())
        ++end;
    // A cursor between two non-digits selects nothing.
    if (end > start)
        setSelection(start, end - start);
}

QSize DateTimeEdit::sizeHint() const {
    // Room for the longest value of the format beside the button.
    const QString longest =
        m_text.text(TDateTime::fromDayAndMSecs(TDateTime::encodeDate(2028, 12, 28).dayNumber(),
                                               TDateTime::encodeTime(23, 58).msecsOfDay()));
    // The height stays the line edit's own.
    return QSize(lineEditWidthShowing(*this, longest), QLineEdit::sizeHint().height());
}

QSize DateTimeEdit::minimumSizeHint() const {
    // The minimum width is the full hint width, so a layout does not squeeze the longest value.
    return QSize(sizeHint().width(), QLineEdit::minimumSizeHint().height());
}
