/*
 * Keeps the menu's actions together with a flag for each that says whether it starts a column; the
 * widgets are built only when popup calls rebuild, so items added after a popup appear at the next
 * one. rebuild turns each break into a new vertical layout inside the frame's horizontal one, a
 * separator into a sunken line and any other action into a flat tool button. It then pushes each
 * column's items to the top with a stretch.
 */
#include "platform/ui/ColumnPopupMenu.h"

#include <QAction>
#include <QHBoxLayout>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QIcon blankIcon() {
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    return QIcon(blank);
}
} // namespace

ColumnPopupMenu::ColumnPopupMenu(QWidget* parent)
    : QFrame(parent, Qt::Popup), m_columns(new QHBoxLayout(this)) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    m_columns->setContentsMargins(2, 2, 2, 2);
    m_columns->setSpacing(0);
}

QAction* ColumnPopupMenu::addAction(const QString& caption, bool startsColumn) {
    auto* item = new QAction(caption, this);
    // Hiding the frame after a trigger is what closes the menu once an item is chosen.
    connect(item, &QAction::triggered, this, &QWidget::hide);
    m_items << item;
    m_breaks << startsColumn;
    return item;
}

QAction* ColumnPopupMenu::addSeparator() {
    auto* item = new QAction(this);
    item->setSeparator(true);
    m_items << item;
    m_breaks << false;
    return item;
}

void ColumnPopupMenu::clear() {
    qDeleteAll(m_items);
    m_items.clear();
    m_breaks.clear();
}

bool ColumnPopupMenu::startsColumn(const QAction* item) const {
    const qsizetype i = m_items.indexOf(item);
    // The first item always opens column 0, so its break flag never counts.
    return i > 0 && m_breaks[i];
}

int ColumnPopupMenu::columnOf(const QAction* item) const {
    const qsizetype at = m_items.indexOf(item);
    if (at < 0)
        return -1;
    int column = 0;
    // Breaks are counted from the second item up to the item itself; with flags false, true,
    // false, true the last item lands in column 2.
    for (qsizetype i = 1; i <= at; ++i)
        column += m_breaks[i] ? 1 : 0;
    return column;
}

int ColumnPopupMenu::columnCount() const {
    return m_items.isEmpty() ? 0 : columnOf(m_items.last()) + 1;
}

void ColumnPopupMenu::rebuild() {
    // Every column and its widgets from the last showing are deleted before the current items are
    // laid out again.
    while (QLayoutItem* column = m_columns->takeAt(0)) {
        if (QLayout* items = column->layout())
            while (QLayoutItem* item = items->takeAt(0)) {
                delete item->widget();
                delete item;
            }
        delete column;
    }
    QVBoxLayout* column = nullptr;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (!column || (i > 0 && m_breaks[i])) {
            column = new QVBoxLayout;
            column->setSpacing(0);
            m_columns->addLayout(column);
        }
        QAction* item = m_items[i];
        if (item->isSeparator()) {
            auto* line = new QFrame(this);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            column->addWidget(line);
            continue;
        }
        auto* button = new QToolButton(this);
        button->setDefaultAction(item);
        button->setAutoRaise(true);
        // Beside an icon, even an empty one, the style reads the text from the left as in a menu.
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        if (item->icon().isNull())
            button->setIcon(blankIcon());
        // An expanding width makes every button as wide as its column, so the texts of a column
        // line up.
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        column->addWidget(button);
    }
    for (int c = 0; c < m_columns->count(); ++c)
        if (auto* items = qobject_cast<QVBoxLayout*>(m_columns->itemAt(c)->layout()))
            items->addStretch(1);
    adjustSize();
}

void ColumnPopupMenu::popup(const QPoint& globalPosition) {
    rebuild();
    QPoint at = globalPosition;
    if (const QScreen* screen = QWidget::screen()) {
        const QRect room = screen->availableGeometry();
        // Clamps the top-left corner so the frame stays on the available area: a point too near
        // the right edge moves left by the overflow, and the left or top edge wins when the frame
        // is larger than the area.
        at.setX(std::max(room.left(), std::min(at.x(), room.right() - width())));
        at.setY(std::max(room.top(), std::min(at.y(), room.bottom() - height())));
    }
    move(at);
    show();
}
