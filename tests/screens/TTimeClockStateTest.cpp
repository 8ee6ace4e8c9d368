/*
 * Tests what the time clock screen shows and the running clock it displays. TTimeClockState::Of
 * turns the inputs (employee, record, last status and two settings) into which button is enabled,
 * the "at" text and which panels show. TRunningClock advances a set time by an injected
 * elapsed-milliseconds source, so the test moves time without waiting.
 */
#include "screens/TTimeClockState.h"
#include "screens/TRunningClock.h"

#include <gtest/gtest.h>

TEST(TimeClockState, OnlyTheNextEventIsEnabledAndTheSettingsShowTheChoices) {
    struct Case {
        const char* what;
        TTimeClockState::Inputs inputs;
        bool in, out;
        const char* at;
        bool panel, toTimeSheet, toAbsence;
    };
    // With an employee and a record, status IN enables Out and anything else enables In. With no
    // record, the status is ignored and In is enabled. With no employee, neither button is
    // enabled. The "at" text appears only with a record. The fourth input shows the time-sheet
    // link, the fifth the absence link, and either one shows the panel.
    const Case cases[] = {
        {"no action yet",
         {true, false, "", false, false},
         true,
         false,
         "No records.",
         false,
         false,
         false},
        {"no action yet, a stale status",
         {true, false, "IN", false, false},
         true,
         false,
         "No records.",
         false,
         false,
         false},
        {"clocked in", {true, true, "IN", false, false}, false, true, "at", false, false, false},
        {"clocked out", {true, true, "OUT", false, false}, true, false, "at", false, false, false},
        {"clocked out, time sheet only",
         {true, true, "OUT", true, false},
         true,
         false,
         "at",
         true,
         true,
         false},
        {"clocked in, absences only",
         {true, true, "IN", false, true},
         false,
         true,
         "at",
         true,
         false,
         true},
        {"no action yet, both settings",
         {true, false, "", true, true},
         true,
         false,
         "No records.",
         true,
         true,
         true},
        {"no employee",
         {false, false, "", true, true},
         false,
         false,
         "No records.",
         true,
         true,
         true},
        {"no employee, a row all the same",
         {false, true, "OUT", false, false},
         false,
         false,
         "at",
         false,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TTimeClockState state = TTimeClockState::Of(c.inputs);
        EXPECT_EQ(state.inEnabled, c.in);
        EXPECT_EQ(state.outEnabled, c.out);
        EXPECT_EQ(state.atText, c.at);
        EXPECT_EQ(state.showsWorkDate, c.inputs.hasRecord);
        EXPECT_EQ(state.absencePanelVisible, c.panel);
        EXPECT_EQ(state.toTimeSheetShown, c.toTimeSheet);
        EXPECT_EQ(state.toAbsenceShown, c.toAbsence);
    }
}

TEST(RunningClock, RunsOnFromTheTimeItWasSetToByTheTimeElapsed) {
    qint64 elapsed = 5'000;
    // elapsed is captured by reference, so changes made below reach the clock.
    TRunningClock clock([&elapsed] { return elapsed; });
    const TDateTime noon = TDateTime::encodeDate(2026, 12, 16) + 0.5;
    clock.Set(noon);
    EXPECT_EQ(clock.Now(), noon);
    // However late the event loop comes back, the clock has gone on by that much.
    elapsed += 61'500;
    // Now is the set time plus the time elapsed since Set: 61.5 seconds after noon reads
    // 12:01:01.500.
    EXPECT_EQ(clock.Now().toDateTime().time().toString("hh:mm:ss.zzz"), "12:01:01.500");
    // Set takes the current elapsed value as its new base, so Now returns the set time again.
    clock.Set(noon);
    EXPECT_EQ(clock.Now(), noon) << "set again, it counts from there";
}
