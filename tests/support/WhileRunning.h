#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

// What a user does while a long run works: whenever the run lets events through, checks whether
// the moment has come and then acts, once. Only a run that lets events through gives the user
// his turn, so a run that never does leaves the action undone, which the test sees in Acted().
class WhileRunning : public QObject {
public:
    WhileRunning(std::function<bool()> due, std::function<void()> act)
        : m_due(std::move(due)), m_act(std::move(act)) {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (m_acted || !m_due())
                return;
            m_acted = true;
            m_timer.stop();
            m_act();
        });
        m_timer.start(0);
    }
    bool Acted() const { return m_acted; }

private:
    std::function<bool()> m_due;
    std::function<void()> m_act;
    QTimer m_timer;
    bool m_acted = false;
};
