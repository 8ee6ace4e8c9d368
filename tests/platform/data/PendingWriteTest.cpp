/*
 * Checks the dataset's pending-write hook. A control registers a callback with setPendingWrite,
 * and each posting, applying, scrolling or appending operation must call it first so the control's
 * held text lands in the current row. A false return must abort the operation with EAbort, leaving
 * the row in edit with nothing posted or sent. Controls taken off with removePendingWrite must not
 * be called, and neither must those whose registered object is destroyed.
 */
#include "DataSetFixtures.h"
#include "platform/data/Exception.h"

#include <QObject>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A control holding a surname the user typed that it has not written yet, as a spin box or an
// open grid cell holds its text until it is left. It writes when its dataset asks, or refuses.
struct TypedSurname {
    TClientDataSet& dataSet;
    QString typed;
    bool refuses = false;
    int asked = 0;
    // The object the callback is registered under; resetting it stands for the control being
    // destroyed.
    std::unique_ptr<QObject> control = std::make_unique<QObject>();

    TypedSurname(TClientDataSet& ds, QString text) : dataSet(ds), typed(std::move(text)) {
        // Each call is counted, then it refuses, succeeds with nothing to write, or enters edit if
        // needed and writes SURNAME. Clearing the text afterwards makes any later call a no-op.
        dataSet.setPendingWrite(control.get(), [this] {
            ++asked;
            if (refuses)
                return false;
            if (typed.isEmpty())
                return true;
            if (dataSet.State() != dsEdit && dataSet.State() != dsInsert)
                dataSet.Edit();
            dataSet.FieldByName("SURNAME")->setAsString(typed);
            typed.clear();
            return true;
        });
    }
};

using Operation = std::function<void(TClientDataSet&)>;

struct OperationCase {
    const char* name;
    Operation run;
};

// Every operation that must ask for pending writes first; each run gets a fresh server and
// dataset.
const OperationCase kOperations[] = {
    {"Post", [](TClientDataSet& ds) { ds.Post(); }},
    {"CheckBrowseMode", [](TClientDataSet& ds) { ds.CheckBrowseMode(); }},
    {"ApplyUpdates", [](TClientDataSet& ds) { ds.ApplyUpdates(0); }},
    {"Next", [](TClientDataSet& ds) { ds.Next(); }},
    {"First", [](TClientDataSet& ds) { ds.First(); }},
    {"Locate", [](TClientDataSet& ds) { ds.Locate("EMP_HID", 3); }},
    {"Append", [](TClientDataSet& ds) { ds.Append(); }},
};

} // namespace

TEST(PendingWrite, WhatAControlHoldsGoesIntoTheRowBeforeTheDatasetPostsAppliesOrScrolls) {
    // In the browsing runs, the row goes into edit only through the callback's own Edit call.
    for (const bool editing : {false, true}) {
        for (const OperationCase& op : kOperations) {
            const std::string name = std::string(op.name) + (editing ? " editing" : " browsing");
            EmployeesServer server;
            TClientDataSet ds;
            server.connect(ds);
            ds.Open();
            ASSERT_TRUE(ds.Locate("EMP_HID", 2));
            if (editing)
                ds.Edit();
            TypedSurname control(ds, "Typed");
            op.run(ds);
            EXPECT_GT(control.asked, 0) << name;
            // For Append this drops the new empty row; the test expects the typed surname to be
            // posted already in every case.
            ds.Cancel(); // the row Append began
            ASSERT_TRUE(ds.Locate("EMP_HID", 2)) << name;
            EXPECT_EQ(ds.FieldByName("SURNAME")->AsString(), "Typed") << name;
            ds.ApplyUpdates(0);
            // Server row 1 is the record located as EMP_HID 2, so the typed value reached the
            // server.
            EXPECT_EQ(server.table().value(1, "SURNAME").toString(), "Typed") << name;
        }
    }
}

TEST(PendingWrite, ARefusedValueStopsThePostTheApplyAndTheScroll) {
    for (const OperationCase& op : kOperations) {
        EmployeesServer server;
        TClientDataSet ds;
        server.connect(ds);
        ds.Open();
        ASSERT_TRUE(ds.Locate("EMP_HID", 2));
        ds.Edit();
        // A change already made in the row: the refusal must keep it unposted, so ChangeCount
        // stays 0, and unsent, so the server keeps 3.0.
        ds.FieldByName("RATE")->setAsFloat(9);
        TypedSurname control(ds, "Typed");
        control.refuses = true;
        EXPECT_THROW(op.run(ds), EAbort) << op.name;
        EXPECT_EQ(ds.State(), dsEdit) << op.name;
        EXPECT_EQ(ds.FieldByName("EMP_HID")->AsInteger(), 2) << op.name;
        EXPECT_EQ(ds.ChangeCount(), 0) << op.name;
        EXPECT_DOUBLE_EQ(server.table().value(1, "RATE").toDouble(), 3.0) << op.name;
    }
}

TEST(PendingWrite, AControlThatIsGoneOrTakenOffIsNotAsked) {
    EmployeesServer server;
    TClientDataSet ds;
    server.connect(ds);
    ds.Open();
    auto gone = std::make_unique<TypedSurname>(ds, "Gone");
    TypedSurname removed(ds, "Removed");
    ds.removePendingWrite(removed.control.get());
    // The struct stays alive, so its callback could still run; only its registered object is gone.
    gone->control.reset();
    ds.Next();
    EXPECT_EQ(removed.asked, 0);
    // A zero change count shows the gone control did not write either.
    EXPECT_EQ(ds.ChangeCount(), 0);
}
