#pragma once

#include "Dialogs.h"

#include <QQueue>

// Test stand-in: records every box and answers from a script, then with each box's default.
class ScriptedDialogs : public Dialogs {
public:
    DialogButton message(const MessageRequest& request) override;

    void answerNext(DialogButton button) { m_script.enqueue(button); }
    const QList<MessageRequest>& asked() const { return m_asked; }
    void clear() {
        m_asked.clear();
        m_script.clear();
    }

private:
    QQueue<DialogButton> m_script;
    QList<MessageRequest> m_asked;
};
