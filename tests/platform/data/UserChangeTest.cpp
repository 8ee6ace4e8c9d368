/*
 * Checks UserModified, which separates changes the user makes from rows and values the program
 * fills in by itself. Work done while a TClientDataSet::TProgramFill object is alive on the
 * dataset does not count. Posting and then applying, undoing or cancelling the user's change is
 * expected to clear the flag again. Each case runs its steps on a freshly opened dataset and
 * compares the flag.
 */
#include "DataSetFixtures.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using Step = std::function<void(TClientDataSet&)>;

// A row the program starts by itself: what a screen holds ready for the user to fill in.
const Step kProgramRow = [](TClientDataSet& ds) {
    // The guard lives until this lambda returns, so it covers the append, the values and the post,
    // and nothing after.
    const TClientDataSet::TProgramFill blank(ds);
    ds.Append();
    ds.FieldByName("EMP_HID")->setAsInteger(9);
    ds.FieldByName("SURNAME")->setAsString("New");
    ds.Post();
};

} // namespace

TEST(UserChange, OnlyWhatTheProgramFillsInByItselfIsNoChangeOfTheUsers) {
    struct Case {
        const char* what;
        Step steps;
        bool userModified;
    } cases[] = {
        {"nothing", [](TClientDataSet&) {}, false},
        {"a row the program filled in", kProgramRow, false},
        {"a row the program filled in, being edited still",
         [](TClientDataSet& ds) {
             // Under the guard, even an edit left unposted does not count as the user's.
             const TClientDataSet::TProgramFill blank(ds);
             ds.Edit();
             ds.FieldByName("RATE")->setAsFloat(2);
         },
         false},
        {"defaults of OnNewRecord and values of BeforePost",
         [](TClientDataSet& ds) {
             ds.OnNewRecord = [](TClientDataSet& d) { d.FieldByName("EMP_HID")->setAsInteger(9); };
             ds.BeforePost = [](TClientDataSet& d) { d.FieldByName("RATE")->setAsFloat(1); };
             // Handlers fire during Append and Post while the guard is alive, so their values are
             // expected to count as the program's.
             const TClientDataSet::TProgramFill blank(ds);
             ds.Append();
             ds.Post();
         },
         false},
        {"a value of the user's",
         [](TClientDataSet& ds) {
             ds.Edit();
             ds.FieldByName("SURNAME")->setAsString("Typed");
         },
         true},
        {"a value of the user's, posted",
         [](TClientDataSet& ds) {
             ds.Edit();
             ds.FieldByName("SURNAME")->setAsString("Typed");
             ds.Post();
         },
         true},
        {"a value typed into the program's row",
         [](TClientDataSet& ds) {
             // kProgramRow's guard is gone once it returns, so this edit, made without one, is the
             // user's.
             kProgramRow(ds);
             ds.Edit();
             ds.FieldByName("SURNAME")->setAsString("Typed");
             ds.Post();
         },
         true},
        {"a row deleted", [](TClientDataSet& ds) { ds.Delete(); }, true},
        {"a row the user added", [](TClientDataSet& ds) { ds.Append(); }, true},
        {"the user's change applied",
         [](TClientDataSet& ds) {
             ds.Edit();
             ds.FieldByName("SURNAME")->setAsString("Typed");
             // Applying while the row is still being edited is expected to leave nothing that
             // counts as the user's.
             ds.ApplyUpdates(0);
         },
         false},
        {"the user's change undone",
         [](TClientDataSet& ds) {
             ds.Edit();
             ds.FieldByName("SURNAME")->setAsString("Typed");
             ds.Post();
             ds.CancelUpdates();
         },
         false},
        {"the user's change cancelled before it was posted",
         [](TClientDataSet& ds) {
             ds.Edit();
             ds.FieldByName("SURNAME")->setAsString("Typed");
             // Cancel drops the unposted value, so nothing is left to count.
             ds.Cancel();
         },
         false},
    };
    for (const Case& c : cases) {
        EmployeesServer server;
        TClientDataSet ds;
        server.connect(ds);
        ds.Open();
        c.steps(ds);
        EXPECT_EQ(ds.UserModified(), c.userModified) << c.what;
    }
}
