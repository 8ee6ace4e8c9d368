/*
 * Connects Update to the token's watch when made and hands the token an empty callback when
 * destroyed, so the token is not left calling a view that no longer exists.
 */
#include "platform/ui/ProgressView.h"

#include "platform/os/ProgressToken.h"

#include <QCoreApplication>
#include <algorithm>

ProgressView::ProgressView(ProgressToken& Token, QProgressBar* Bar, Show ShowWhat)
    : m_token(Token), m_bar(Bar), m_show(std::move(ShowWhat)) {
    m_token.Watch([this](const ProgressToken& t) { Update(t); });
}

ProgressView::~ProgressView() {
    m_token.Watch({});
}

void ProgressView::Update(const ProgressToken& Token) {
    if (m_bar) {
        // A total of 0 still gives a range of 0 to 1, so the bar shows a plain empty bar rather
        // than a busy indicator.
        m_bar->setRange(0, std::max(Token.Total(), 1));
        m_bar->setValue(Token.Done());
        m_bar->setFormat(Token.Count());
    }
    if (m_show)
        m_show(Token.What());
    QCoreApplication::processEvents();
}
