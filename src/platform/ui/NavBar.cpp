/*
 * Builds a side bar with a bold caption over a column of checkable tool buttons. The buttons sit
 * in an exclusive button group, and each button's id is its position when it was added. The
 * group's idClicked is passed on as linkPressed, and press clicks a button so that the same signal
 * runs.
 */
#include "platform/ui/NavBar.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

NavBar::NavBar(const QString& groupCaption, QWidget* parent)
    : QWidget(parent), m_group(new QLabel(groupCaption, this)), m_links(new QVBoxLayout),
      m_buttons(new QButtonGroup(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    QFont bold = m_group->font();
    bold.setBold(true);
    m_group->setFont(bold);
    layout->addWidget(m_group);
    layout->addLayout(m_links);
    layout->addStretch();
    m_buttons->setExclusive(true);
    connect(m_buttons, &QButtonGroup::idClicked, this, &NavBar::linkPressed);
}

QString NavBar::groupCaption() const {
    return m_group->text();
}

int NavBar::addLink(const QString& caption) {
    auto* link = new QToolButton(this);
    link->setText(caption);
    link->setCheckable(true);
    link->setAutoRaise(true);
    link->setToolButtonStyle(Qt::ToolButtonTextOnly);
    link->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The id is the count before the button is added, so links are numbered 0, 1, 2 in the order
    // added; the third link gets 2.
    const int index = linkCount();
    m_buttons->addButton(link, index);
    m_links->addWidget(link);
    return index;
}

int NavBar::linkCount() const {
    return int(m_buttons->buttons().size());
}

QString NavBar::linkCaption(int index) const {
    const QAbstractButton* link = m_buttons->button(index);
    // An index with no link gives an empty caption, and press does nothing for it.
    return link ? link->text() : QString();
}

void NavBar::press(int index) {
    if (QAbstractButton* link = m_buttons->button(index))
        link->click();
}
