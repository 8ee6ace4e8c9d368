#pragma once

#include <QPointer>
#include <QProgressBar>
#include <QString>
#include <functional>

class ProgressToken;

// Shows a long run's token for as long as it lives: how far on a bar ("12 of 200 employees"),
// what is in hand as a text, and lets the event loop turn each time the token tells, so the window
// stays answering and its Cancel can be pressed while the run works.
class ProgressView {
public:
    using Show = std::function<void(const QString& What)>;
    ProgressView(ProgressToken& Token, QProgressBar* Bar, Show ShowWhat);
    ~ProgressView();
    ProgressView(const ProgressView&) = delete;
    ProgressView& operator=(const ProgressView&) = delete;

private:
    void Update(const ProgressToken& Token);

    ProgressToken& m_token;
    QPointer<QProgressBar> m_bar;
    Show m_show;
};
