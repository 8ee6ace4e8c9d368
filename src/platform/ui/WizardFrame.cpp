/*
 * Stacks the pages above a row of buttons and keeps the buttons' visibility in step with the page
 * that shows: a change of page, page count, finish page or page buttons each runs showButtons
 * again. Back and Next move only through setCurrentPage, which ignores indices out of range and
 * emits pageShown after the buttons are updated. Finish and Close only pass their clicks on as
 * signals.
 */
#include "platform/ui/WizardFrame.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

WizardFrame::WizardFrame(QWidget* parent)
    : QWidget(parent), btnBack(new QPushButton(tr("Back"), this)),
      btnNext(new QPushButton(tr("Next"), this)), btnFinish(new QPushButton(tr("Finish"), this)),
      btnClose(new QPushButton(tr("Close"), this)), m_pages(new QStackedWidget(this)),
      m_buttons(new QHBoxLayout) {
    btnBack->setObjectName(QStringLiteral("btnBack"));
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnFinish->setObjectName(QStringLiteral("btnFinish"));
    btnClose->setObjectName(QStringLiteral("btnClose"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages, 1);
    layout->addLayout(m_buttons);
    m_buttons->addStretch(1);
    for (QPushButton* b : {btnBack, btnNext, btnFinish, btnClose})
        m_buttons->addWidget(b);
    btnNext->setDefault(true);

    connect(btnBack, &QPushButton::clicked, this, [this] {
        if (currentPage() > 0)
            setCurrentPage(currentPage() - 1);
    });
    connect(btnNext, &QPushButton::clicked, this, [this] {
        // Next does nothing on or past the finish page, and a canGoNext that returns false keeps
        // the current page; with no canGoNext set, any page before the finish page may be left.
        if (currentPage() >= finishPage() || (canGoNext && !canGoNext(currentPage())))
            return;
        setCurrentPage(currentPage() + 1);
    });
    connect(btnFinish, &QPushButton::clicked, this, &WizardFrame::finishClicked);
    connect(btnClose, &QPushButton::clicked, this, &WizardFrame::closeClicked);
    showButtons();
}

int WizardFrame::addPage(QWidget* page) {
    const int index = m_pages->addWidget(page);
    showButtons();
    return index;
}

void WizardFrame::addPageButton(int page, QPushButton* button) {
    // Each new button goes just before Finish, so page buttons keep the order they were added in,
    // with Finish after them.
    m_buttons->insertWidget(m_buttons->indexOf(btnFinish), button);
    m_pageButtons.append({page, button});
    showButtons();
}

int WizardFrame::pageCount() const {
    return m_pages->count();
}

int WizardFrame::currentPage() const {
    return m_pages->currentIndex();
}

QWidget* WizardFrame::page(int index) const {
    return m_pages->widget(index);
}

void WizardFrame::setCurrentPage(int index) {
    if (index < 0 || index >= pageCount())
        return;
    m_pages->setCurrentIndex(index);
    showButtons();
    emit pageShown(index);
}

void WizardFrame::setFinishPage(int index) {
    m_finishPage = index;
    showButtons();
}

void WizardFrame::showButtons() {
    const int at = currentPage();
    btnBack->setVisible(at > 0);
    btnNext->setVisible(at < finishPage());
    btnFinish->setVisible(at == finishPage());
    // A page button shows only on its own page; with 4 pages and finish page 2, page 3 shows Back
    // alone, because 3 is neither below nor equal to 2.
    for (const auto& [page, button] : m_pageButtons)
        button->setVisible(page == at);
}
