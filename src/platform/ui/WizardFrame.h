#pragma once

#include <QWidget>
#include <functional>

class QHBoxLayout;
class QPushButton;
class QStackedWidget;

// The frame of a wizard: its pages, of which one shows and whose tabs the user never sees, and a
// row of buttons: Back and Next move between the pages, Finish and Close end the wizard. Back
// shows on every page but the first, Next on the pages before the finish page (the last one
// unless set), Finish on that page only;
// a page's own buttons join the row before Finish. The wizard decides what ending means.
class WizardFrame : public QWidget {
    Q_OBJECT
public:
    explicit WizardFrame(QWidget* parent = nullptr);

    // Adds a page at the end; returns its index.
    int addPage(QWidget* page);
    // A button shown on that page only, left of Finish.
    void addPageButton(int page, QPushButton* button);
    int pageCount() const;
    int currentPage() const;
    QWidget* page(int index) const;
    void setCurrentPage(int index);
    // The page that shows Finish in place of Next, for a wizard whose last pages show its work;
    // -1, as at first: the last page.
    void setFinishPage(int index);

    // Asked before Next leaves a page; false keeps it.
    std::function<bool(int page)> canGoNext;

    QPushButton* btnBack;
    QPushButton* btnNext;
    QPushButton* btnFinish;
    QPushButton* btnClose;

signals:
    void pageShown(int page);
    void finishClicked();
    void closeClicked();

private:
    void showButtons();

    int finishPage() const { return m_finishPage < 0 ? pageCount() - 1 : m_finishPage; }

    QStackedWidget* m_pages;
    QHBoxLayout* m_buttons;
    QList<QPair<int, QPushButton*>> m_pageButtons;
    int m_finishPage = -1;
};
