/*
 * Polls through QTest::qWaitFor, which processes events between checks, and on timeout records a
 * non-fatal failure at the caller's file and line.
 */
#include "WaitUntil.h"

#include <QtCore/qtestsupport_core.h>
#include <gtest/gtest.h>

bool waitUntil(const std::string& what, const std::function<bool()>& happened,
               std::chrono::milliseconds deadline, std::source_location where) {
    if (QTest::qWaitFor(happened, int(deadline.count())))
        return true;
    ADD_FAILURE_AT(where.file_name(), int(where.line()))
        << "Waited " << deadline.count() << " ms in vain for " << what;
    return false;
}
