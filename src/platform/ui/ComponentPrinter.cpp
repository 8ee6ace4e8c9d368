/*
 * Holds a list of named widget links, one of them current, and a printer created on first use. The
 * same printer is shared by the three dialogs, so page setup carries over to preview and print.
 * Rendering grabs the current widget as a picture and paints it at the top-left of the printable
 * area, scaled to fit its width but never beyond resolution/96 times.
 */
#include "platform/ui/ComponentPrinter.h"

#include "platform/ui/Dialogs.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWidget>

ComponentPrinter::ComponentPrinter(QObject* owner, const QString& name) : QObject(owner) {
    setObjectName(name);
}

ComponentPrinter::~ComponentPrinter() = default;

int ComponentPrinter::addLink(QWidget* widget, const QString& name) {
    m_links.append({widget, name});
    // The first link added becomes current; later ones leave the current link as it is.
    if (m_current < 0)
        m_current = 0;
    return int(m_links.size()) - 1;
}

QString ComponentPrinter::linkName(int index) const {
    return index >= 0 && index < m_links.size() ? m_links[index].name : QString();
}

void ComponentPrinter::setCurrentLink(int index) {
    if (index >= 0 && index < m_links.size())
        m_current = index;
}

QWidget* ComponentPrinter::currentWidget() const {
    // A link whose widget has been destroyed yields null through the QPointer, and render then
    // prints nothing.
    return m_current >= 0 && m_current < m_links.size() ? m_links[m_current].widget.data()
                                                        : nullptr;
}

QPrinter& ComponentPrinter::printer() {
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

bool ComponentPrinter::render(QPrinter& target) const {
    QWidget* widget = currentWidget();
    if (!widget)
        return false;
    const QPixmap picture = widget->grab();
    QPainter painter;
    if (!painter.begin(&target))
        return false;
    const QRectF page = target.pageLayout().paintRectPixels(target.resolution());
    // At 1200 dpi the second bound is 12.5; an 800-pixel-wide picture on a 9000-pixel-wide page
    // gives 11.25, so the width wins. max(1, ...) keeps an empty picture from dividing by zero.
    const double scale =
        std::min(1.0 * page.width() / std::max(1, picture.width()), target.resolution() / 96.0);
    painter.scale(scale, scale);
    painter.drawPixmap(0, 0, picture);
    painter.end();
    return true;
}

int ComponentPrinter::preview() {
    QPrintPreviewDialog dialog(&printer());
    dialog.setWindowTitle(linkName(m_current));
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* target) { render(*target); });
    return Dialogs::modal(dialog);
}

int ComponentPrinter::print() {
    QPrintDialog dialog(&printer());
    const int result = Dialogs::modal(dialog);
    if (result == QDialog::Accepted)
        render(printer());
    return result;
}

int ComponentPrinter::pageSetup() {
    QPageSetupDialog dialog(&printer());
    return Dialogs::modal(dialog);
}
