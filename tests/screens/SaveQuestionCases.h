#pragma once

#include "Dialogs.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <string>

// One way the user goes on from what he typed on a screen (leaving it, another row, Refresh),
// as he does it.
struct WayToGo {
    const char* name;
    std::function<void()> go;
};

// Runs `each` for every way to go with each answer to the save question, after `reset` has made
// the fixture afresh.
inline void forEachWayAndAnswer(const QList<WayToGo>& ways, const std::function<void()>& reset,
                                const std::function<void(const WayToGo&, DialogButton)>& each) {
    for (const WayToGo& way : ways)
        for (const DialogButton answer : {DialogButton::Yes, DialogButton::No}) {
            SCOPED_TRACE(std::string(way.name) + (answer == DialogButton::Yes ? ", Yes" : ", No"));
            reset();
            each(way, answer);
        }
}

// The texts of the questions and messages asked, in order.
inline QStringList textsOf(const QList<MessageRequest>& asked) {
    QStringList texts;
    for (const MessageRequest& request : asked)
        texts << request.text;
    return texts;
}
