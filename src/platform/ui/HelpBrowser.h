#pragma once

#include <QWidget>

class QTextBrowser;

// The window in which the program shows its HTML help pages, following their links; one for the
// program, brought to the front with each page asked for.
class HelpBrowser : public QWidget {
    Q_OBJECT
public:
    // Shows the page (a file path, with or without an "#anchor") in the window, made at first use.
    static HelpBrowser* showPage(const QString& path);
    // The window, when one has been made and not closed.
    static HelpBrowser* instance();

    QTextBrowser* browser() const { return m_browser; }

private:
    explicit HelpBrowser(QWidget* parent = nullptr);

    QTextBrowser* m_browser;
};
