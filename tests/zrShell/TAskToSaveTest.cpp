/*
 * Checks TAskToSave::Run against a table of cases over six client datasets, each holding one
 * stored row and registered as pending with a save callback that logs its name. The record-level
 * save callback logs "Save" and returns false. For each case the fixture is rebuilt and the listed
 * datasets are put into a changed or editing state. A dialog answer is scripted, then Run is
 * called. The test then checks the returned flag, the single confirmation asked (or that none
 * was), the order of saves, and that cancelled datasets are back to their stored value.
 */
#include "zrShell/TAskToSave.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TField.h"
#include "platform/ui/ScriptedDialogs.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using TCaller = TAskToSave::TCaller;

// The employees screen's six pending datasets, in the order their saves run.
const char* const kNames[] = {"Emp_Details", "EMPLOC",  "Entitlement",
                              "EMPWG",       "Address", "EMAIL_FORMAT"};

// Clean leaves the stored row as it is. Changed posts an edit, so the change log holds it and the
// dataset is back in browse. Editing leaves the dataset in edit mode with "typed" unposted.
enum class TPendingState { Clean, Changed, Editing };

// One table row: the caller and both switches go to Run, the states are applied with put, and the
// remaining fields are the expectations.
struct Case {
    const char* what;
    TCaller caller;
    bool leaveDetail;
    bool leaveNode;
    QList<std::pair<int, TPendingState>> states; // by index into kNames; the others clean
    DialogButton answer;                         // None: not asked
    QStringList saved;
    bool mayReload;       // the result, with the flag false before and the record's save false
    QList<int> cancelled; // the datasets whose pending values are gone
};

class AskToSave : public ::testing::Test {
protected:
    // Scripted dialogs replace real ones so the confirmation is answered from answerNext. Each row
    // is posted and then merged, so ChangeCount starts at 0 and "stored" is the value a cancel
    // must restore.
    void SetUp() override {
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        Dialogs::install(std::move(scripted));
        QList<TAskToSave::TPending> pending;
        for (const char* name : kNames) {
            // The datasets are heap-owned, so the addresses handed to pending stay valid when the
            // vector reallocates.
            auto& ds = *sets.emplace_back(std::make_unique<TClientDataSet>(nullptr, name));
            ds.FieldDefs() = {{"ID", ftInteger}, {"TEXT", ftString, 20}};
            ds.CreateDataSet();
            ds.Append();
            ds.FieldByName("ID")->setAsInteger(1);
            ds.FieldByName("TEXT")->setAsString("stored");
            ds.Post();
            ds.MergeChangeLog();
            // Each detail save appends its dataset name, so the order in saved shows the order the
            // saves ran.
            pending.append({&ds, [this, name] { saved << name; }});
        }
        ask = std::make_unique<TAskToSave>(pending, [this] {
            saved << "Save";
            return false;
        });
    }
    // Also called by the test loop before each rebuild, because the fixture is set up only once
    // per TEST_F.
    void TearDown() override { Dialogs::install(nullptr); }

    // For Changed, ChangeCount becomes 1 and the state returns to dsBrowse. For Editing, the state
    // stays dsEdit.
    void put(int index, TPendingState state) {
        if (state == TPendingState::Clean)
            return;
        TClientDataSet& ds = *sets[index];
        ds.Edit();
        ds.FieldByName("TEXT")->setAsString("typed");
        if (state == TPendingState::Changed)
            ds.Post();
    }
    QString text(int index) const { return sets[index]->FieldByName("TEXT")->AsString(); }

    // Indices into sets match kNames only while sets holds exactly the six datasets from the
    // latest SetUp.
    std::vector<std::unique_ptr<TClientDataSet>> sets;
    std::unique_ptr<TAskToSave> ask;
    // Not owning: the scripted dialogs object belongs to Dialogs after install.
    ScriptedDialogs* dialogs = nullptr;
    QStringList saved;
};

} // namespace

TEST_F(AskToSave, EachCallerAsksSavesOrCancelsByItsSettingsAndWhatIsPending) {
    using S = TPendingState;
    const auto Yes = DialogButton::Yes;
    const auto No = DialogButton::No;
    const auto None = DialogButton::None;
    const Case cases[] = {
        {"refresh posts the record's edit, and its save decides",
         TCaller::Refresh,
         true,
         false,
         {{0, S::Editing}},
         Yes,
         {"Save"},
         false,
         {}},
        {"refresh with LeaveDetail off never asks",
         TCaller::Refresh,
         false,
         true,
         {{1, S::Changed}},
         None,
         {},
         true,
         {}},
        {"nothing pending", TCaller::Refresh, true, true, {}, None, {}, true, {}},
        {"details save in their order and the flag stays",
         TCaller::RowChange,
         true,
         false,
         {{4, S::Changed}, {1, S::Changed}},
         Yes,
         {"EMPLOC", "Address"},
         false,
         {}},
        {"the record's changes go through its save alone",
         TCaller::RowChange,
         true,
         false,
         {{0, S::Changed}, {3, S::Changed}},
         Yes,
         {"Save"},
         false,
         {}},
        {"No discards all six, the template included",
         TCaller::RowChange,
         true,
         false,
         {{0, S::Changed}, {2, S::Editing}, {5, S::Changed}},
         No,
         {},
         true,
         {0, 2, 5}},
        {"insert asks for an edit it does not post",
         TCaller::Insert,
         true,
         false,
         {{3, S::Editing}},
         Yes,
         {},
         false,
         {}},
        {"insert with LeaveDetail off",
         TCaller::Insert,
         false,
         true,
         {{0, S::Changed}},
         None,
         {},
         true,
         {}},
        {"leaving saves a record that is only being edited",
         TCaller::Leave,
         false,
         true,
         {{0, S::Editing}},
         Yes,
         {"Save"},
         false,
         {}},
        {"leaving with both switches off",
         TCaller::Leave,
         false,
         false,
         {{1, S::Changed}},
         None,
         {},
         true,
         {}},
        {"leaving and declining cancels a detail only being edited",
         TCaller::Leave,
         true,
         false,
         {{4, S::Editing}},
         No,
         {},
         true,
         {4}},
    };
    // sets must be cleared before SetUp, because SetUp appends. Without the clear, indices 0–5
    // would still point at the previous case's datasets.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        sets.clear();
        saved.clear();
        SetUp();
        for (const auto& [index, state] : c.states)
            put(index, state);
        if (c.answer != None)
            dialogs->answerNext(c.answer);

        // The fourth argument is the flag's value before the call, always false here, matching the
        // Case comment on mayReload.
        EXPECT_EQ(ask->Run(c.caller, c.leaveDetail, c.leaveNode, false), c.mayReload);

        if (c.answer == None) {
            EXPECT_TRUE(dialogs->asked().isEmpty());
        } else {
            // ASSERT returns from the whole test, so a miscount here also skips the remaining
            // cases.
            ASSERT_EQ(dialogs->asked().size(), 1);
            EXPECT_EQ(dialogs->asked()[0].text, "Would you like to save changes?");
            EXPECT_EQ(dialogs->asked()[0].kind, DialogKind::Confirmation);
            EXPECT_EQ(dialogs->asked()[0].buttons, DialogButton::Yes | DialogButton::No);
        }
        EXPECT_EQ(saved, c.saved);
        // A cancelled dataset must show the stored text, an empty change log and browse state. For
        // example, in the "No" case Entitlement, which was only being edited, ends in dsBrowse.
        for (const int index : c.cancelled) {
            EXPECT_EQ(text(index), "stored") << kNames[index];
            EXPECT_EQ(sets[index]->ChangeCount(), 0) << kNames[index];
            EXPECT_EQ(sets[index]->State(), dsBrowse) << kNames[index];
        }
        // Refresh and RowChange are expected to post an edit that was not cancelled (dsBrowse).
        // Insert and Leave are expected to leave it in dsEdit, as in the "insert asks for an edit
        // it does not post" case.
        const bool posts = c.caller == TCaller::Refresh || c.caller == TCaller::RowChange;
        for (const auto& [index, state] : c.states) {
            if (state == S::Editing && !c.cancelled.contains(index)) {
                EXPECT_EQ(sets[index]->State(), posts ? dsBrowse : dsEdit) << kNames[index];
            }
        }
    }
}
