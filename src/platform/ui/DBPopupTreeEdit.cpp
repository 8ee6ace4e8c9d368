/*
 * Shows, for the key held in a field of the data source, the matching list-field text taken from a
 * second source's rows. The drop-down is a Qt::Popup frame into which setPopupControl moves a
 * control lent by the owner; the control is moved back to its former parent when it is replaced.
 * refresh runs when either link changes, and the event filter turns the popup's hide into closeUp
 * so that the owner can read the choice.
 */
#include "platform/ui/DBPopupTreeEdit.h"

#include "platform/data/TClientDataSet.h"
#include "platform/data/TDataSource.h"
#include "platform/data/TField.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

DBPopupTreeEdit::DBPopupTreeEdit(const QString& fieldName, QWidget* parent)
    : QWidget(parent), m_link(this, fieldName, [this] { refresh(); }),
      m_list(this, [this] { refresh(); }), m_text(new QLineEdit(this)),
      m_button(new QToolButton(this)), m_popup(new QFrame(this, Qt::Popup)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_text);
    layout->addWidget(m_button);
    m_text->setReadOnly(true);
    m_button->setArrowType(Qt::DownArrow);
    setFocusProxy(m_text);
    m_popup->setFrameShape(QFrame::StyledPanel);
    auto* popupLayout = new QVBoxLayout(m_popup);
    popupLayout->setContentsMargins(1, 1, 1, 1);
    m_popup->installEventFilter(this);
    connect(m_button, &QToolButton::clicked, this, &DBPopupTreeEdit::showPopup);
    refresh();
}

DBPopupTreeEdit::~DBPopupTreeEdit() {
    // Gives the lent control back before the popup is deleted; otherwise the control, still a
    // child of the popup, would be deleted along with it.
    setPopupControl(nullptr);
}

void DBPopupTreeEdit::setDataSource(TDataSource* source) {
    m_link.setSource(source);
}

void DBPopupTreeEdit::setListSource(TDataSource* list, const QString& keyField,
                                    const QString& listField) {
    m_keyField = keyField;
    m_listField = listField;
    m_list.setSource(list);
    refresh();
}

void DBPopupTreeEdit::setPopupControl(QWidget* control) {
    if (control == m_control)
        return;
    // A control its owner lent elsewhere meanwhile is no longer this editor's to give back.
    if (m_control && m_control->parentWidget() == m_popup) {
        m_popup->layout()->removeWidget(m_control);
        m_control->setParent(m_controlHome);
        if (m_controlHome && m_controlHome->layout())
            m_controlHome->layout()->addWidget(m_control);
        m_control->hide();
    }
    m_control = control;
    // The home is the control's parent at the moment it is lent. As a QPointer it becomes null if
    // that parent is deleted, and the control is then given a null parent when returned.
    m_controlHome = control ? control->parentWidget() : nullptr;
    if (control) {
        if (m_controlHome && m_controlHome->layout())
            m_controlHome->layout()->removeWidget(control);
        control->setParent(m_popup);
        m_popup->layout()->addWidget(control);
        control->show();
    }
}

QString DBPopupTreeEdit::text() const {
    return m_text->text();
}

bool DBPopupTreeEdit::isPopupVisible() const {
    return m_popup->isVisible();
}

void DBPopupTreeEdit::showPopup() {
    // Nothing opens without a lent control or while the field may not be changed.
    if (!m_control || !m_link.canModify())
        return;
    // The popup is at least as wide as the editor, wider if its content asks for more, and always
    // 250 pixels tall.
    m_popup->resize(std::max(width(), m_popup->sizeHint().width()), 250);
    // Placed just below the editor, in screen coordinates, because the popup is a top-level
    // window.
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
    m_control->setFocus();
}

void DBPopupTreeEdit::hidePopup() {
    m_popup->close();
}

bool DBPopupTreeEdit::eventFilter(QObject* watched, QEvent* event) {
    // The Hide event catches every way the popup goes away, whether through hidePopup or by the
    // popup closing itself.
    if (watched == m_popup && event->type() == QEvent::Hide)
        emit closeUp();
    return QWidget::eventFilter(watched, event);
}

void DBPopupTreeEdit::refresh() {
    QString shown;
    const Variant key = m_link.value();
    TDataSource* list = m_list.source();
    TClientDataSet* rows = list && list->Enabled() ? list->DataSet() : nullptr;
    // The shown text stays empty when the key is null, the list source is disabled or inactive,
    // either field is missing, or no row matches. Otherwise the first matching row wins in a
    // linear scan.
    if (key.hasValue() && rows && rows->Active()) {
        const TField* keyField = rows->FindField(m_keyField);
        const TField* listField = rows->FindField(m_listField);
        if (keyField && listField)
            for (int row = 0; row < rows->rowCount(); ++row)
                if (rows->valueAt(row, *keyField) == key) {
                    shown = rows->valueAt(row, *listField).toString();
                    break;
                }
    }
    m_text->setText(shown);
    // The text box is always read-only; only the drop-down button follows whether the field may be
    // changed.
    m_button->setEnabled(m_link.canModify());
}
