#include "ScriptedDialogs.h"

DialogButton ScriptedDialogs::message(const MessageRequest& request) {
    m_asked.append(request);
    return m_script.isEmpty() ? defaultAnswer(request) : m_script.dequeue();
}
