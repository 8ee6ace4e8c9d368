/*
 * Styles the inherited DBEdit as a link, with underlining and the palette's link colour, and opens
 * url() from a trailing action or a Ctrl+left-click. The minimum width follows the text, because
 * each text change asks the layout to query minimumSizeHint again.
 */
#include "platform/ui/DBHyperLinkEdit.h"

#include "platform/ui/LineEditWidth.h"

#include <QAction>
#include <QDesktopServices>
#include <QIcon>
#include <QMouseEvent>
#include <algorithm>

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
    connect(this, &QLineEdit::textChanged, this, &QWidget::updateGeometry);
}

QSize DBHyperLinkEdit::minimumSizeHint() const {
    // The whole address, so that the user sees where the link leads.
    const QSize least = DBEdit::minimumSizeHint();
    return QSize(std::max(least.width(), lineEditWidthShowing(*this, text())), least.height());
}

QUrl DBHyperLinkEdit::url() const {
    const QString address = text().trimmed();
    if (address.isEmpty())
        return {};
    const QUrl typed(address, QUrl::StrictMode);
    // A text that parses strictly and has a scheme is used as typed; anything else gets the
    // prefix, so "foo" with the default prefix becomes "mailto:foo".
    if (typed.isValid() && !typed.scheme().isEmpty())
        return typed;
    return QUrl(m_prefix + address);
}

bool DBHyperLinkEdit::follow() const {
    const QUrl target = url();
    return target.isValid() && !target.isEmpty() && QDesktopServices::openUrl(target);
}

void DBHyperLinkEdit::mouseReleaseEvent(QMouseEvent* event) {
    // The base handler runs first, so the click still places the cursor before the link opens.
    DBEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && event->modifiers().testFlag(Qt::ControlModifier))
        follow();
}
