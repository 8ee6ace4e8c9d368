/*
 * Keeps one help window for the program: showPage makes it on first use, loads the asked page and
 * brings the window forward, and instance reports it while it exists.
 */
#include "platform/ui/HelpBrowser.h"

#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// A guarded pointer: closing deletes the window (WA_DeleteOnClose) and this turns null, so the
// next showPage makes a fresh one.
QPointer<HelpBrowser> theWindow;

} // namespace

HelpBrowser::HelpBrowser(QWidget* parent) : QWidget(parent), m_browser(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("HelpBrowser"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_browser->setObjectName(QStringLiteral("HelpText"));
    // Pages of the guide open here; addresses outside it go to the system's browser.
    m_browser->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    connect(m_browser, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(m_browser->documentTitle()); });
    resize(760, 640);
}

HelpBrowser* HelpBrowser::instance() {
    return theWindow.data();
}

HelpBrowser* HelpBrowser::showPage(const QString& path) {
    if (!theWindow)
        theWindow = new HelpBrowser;
    // Splits at the first '#': "guide/leave.html#approve" loads the local file guide/leave.html
    // and scrolls to the fragment "approve".
    const int anchor = path.indexOf(QLatin1Char('#'));
    QUrl url = QUrl::fromLocalFile(anchor < 0 ? path : path.left(anchor));
    if (anchor >= 0)
        url.setFragment(path.mid(anchor + 1));
    theWindow->m_browser->setSource(url);
    theWindow->show();
    theWindow->raise();
    theWindow->activateWindow();
    return theWindow.data();
}
