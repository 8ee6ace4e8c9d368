#pragma once

#include "platform/ui/Dialogs.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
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

// The ways off the week of a sheet entry screen: leaving it, the screen's own ways (Own), its
// Refresh and the week before in the brief form. The fixture's screen and brief form are read as
// the user goes, so that they may be made afresh between the ways.
template <class Screen, class Brief>
QList<WayToGo> waysOffTheWeek(const std::unique_ptr<Screen>& screen,
                              const std::unique_ptr<Brief>& brief, const QList<WayToGo>& Own) {
    QList<WayToGo> ways = {{"leaving", [&screen] { EXPECT_TRUE(screen->CanLeave()); }}};
    ways << Own;
    ways << WayToGo{"Refresh", [&screen] { screen->Refresh_All->trigger(); }}
         << WayToGo{"the week before", [&brief] { brief->spPrev->click(); }};
    return ways;
}

// The texts of the questions and messages asked, in order.
inline QStringList textsOf(const QList<MessageRequest>& asked) {
    QStringList texts;
    for (const MessageRequest& request : asked)
        texts << request.text;
    return texts;
}
