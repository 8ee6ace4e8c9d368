#include "DBHyperLinkEdit.h"

#include <QAction>
#include <QDesktopServices>
#include <QIcon>
#include <QMouseEvent>

DBHyperLinkEdit::DBHyperLinkEdit(const QString& fieldName, QWidget* parent)
    : DBEdit(fieldName, parent) {
    QFont link = font();
    link.setUnderline(true);
    setFont(link);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, palette.color(QPalette::Link));
    setPalette(palette);
    QAction* open =
        addAction(QIcon::fromTheme(QStringLiteral("mail-send")), QLineEdit::TrailingPosition);
    open->setToolTip(tr("Open"));
    connect(open, &QAction::triggered, this, [this] { follow(); });
}

QUrl DBHyperLinkEdit::url() const {
    const QString address = text().trimmed();
    if (address.isEmpty())
        return {};
    const QUrl typed(address, QUrl::StrictMode);
    if (typed.isValid() && !typed.scheme().isEmpty())
        return typed;
    return QUrl(m_prefix + address);
}

bool DBHyperLinkEdit::follow() const {
    const QUrl target = url();
    return target.isValid() && !target.isEmpty() && QDesktopServices::openUrl(target);
}

void DBHyperLinkEdit::mouseReleaseEvent(QMouseEvent* event) {
    DBEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && event->modifiers().testFlag(Qt::ControlModifier))
        follow();
}
