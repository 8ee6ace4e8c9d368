/*
 * Tests the reconcile error form on its own: its layout for each update kind and conflict, the
 * rows shown under each action and filter, value texts, and how a scripted answer becomes a
 * TReconcileAction with new values written into the error. The fixture holds a local three-field
 * dataset and scripted dialogs that record each form shown and can answer the next one. error()
 * builds a reconcile error whose field values follow the update kind. The last test drives the
 * form from OnReconcileError against an InMemoryAppServer, where the correction stays pending in
 * the dataset.
 */
#include "InMemoryAppServer.h"
#include "framework/server/ReconcileErrorFormUnit.h"
#include "framework/server/zrmb_reconcile.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TReconcileError.h"
#include "platform/ui/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace {
struct ReconcileErrorForm : ::testing::Test {
    TClientDataSet ds{nullptr, "cDS_Years"};
    ScriptedDialogs* dialogs = nullptr;

    void SetUp() override {
        // PIC is a blob field, so its values show as binary text.
        ds.FieldDefs() = {{"YEAR_CODE", ftInteger}, {"DESCRIPT", ftString, 30}, {"PIC", ftBlob}};
        ds.CreateDataSet();
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        Dialogs::install(std::move(scripted));
    }
    void TearDown() override { Dialogs::install(nullptr); }

    // Each field entry lists name, new value, old value and conflicting value: deletes get no new
    // value, inserts no old value, only DESCRIPT gets a conflicting value and PIC stays unassigned
    // throughout.
    static TReconcileError error(TUpdateKind kind, bool conflict) {
        TReconcileError e;
        e.Message = "Record not found or changed by another user";
        e.UpdateKind = kind;
        e.Fields = {{"YEAR_CODE", kind == ukDelete ? Variant() : Variant(5),
                     kind == ukInsert ? Variant() : Variant(5), Variant()},
                    {"DESCRIPT", kind == ukDelete ? Variant() : Variant("New"),
                     kind == ukInsert ? Variant() : Variant("Old"),
                     conflict ? Variant("Theirs") : Variant()},
                    {"PIC", Variant(), Variant(), Variant()}};
        return e;
    }
};
} // namespace

// A conflict adds a "Conflicting Value" column and the Refresh and Merge actions, and turns the
// conflicts-only filter on; changed-only stays disabled for deletes.
TEST_F(ReconcileErrorForm, LayoutFollowsTheUpdateKindAndTheConflict) {
    struct Case {
        TUpdateKind kind;
        bool conflict;
        QStringList columns;
        bool conflictsOnly; // enabled and checked
        bool changedOnly;   // enabled
        QStringList actions;
    } cases[] = {
        {ukInsert,
         false,
         {"Field Name", "Inserted Value"},
         false,
         true,
         {"Skip", "Cancel", "Correct"}},
        {ukInsert,
         true,
         {"Field Name", "Inserted Value", "Conflicting Value"},
         true,
         true,
         {"Skip", "Cancel", "Correct", "Refresh", "Merge"}},
        {ukModify,
         false,
         {"Field Name", "Modified Value", "Original Value"},
         false,
         true,
         {"Skip", "Cancel", "Correct"}},
        {ukModify,
         true,
         {"Field Name", "Modified Value", "Conflicting Value", "Original Value"},
         true,
         true,
         {"Skip", "Cancel", "Correct", "Refresh", "Merge"}},
        {ukDelete,
         false,
         {"Field Name", "Original Value"},
         false,
         false,
         {"Skip", "Cancel", "Correct"}},
        {ukDelete,
         true,
         {"Field Name", "Original Value", "Conflicting Value"},
         true,
         false,
         {"Skip", "Cancel", "Correct", "Refresh", "Merge"}},
    };
    for (const Case& c : cases) {
        TReconcileError e = error(c.kind, c.conflict);
        // Cleared so each case sees exactly the one form it shows.
        dialogs->clear();
        TReconcileErrorForm::HandleReconcileError(&ds, c.kind, e);
        ASSERT_EQ(dialogs->reconcileErrorsShown().size(), 1);
        const auto& shown = dialogs->reconcileErrorsShown().first();
        const std::string name =
            (updateKindName(c.kind) + (c.conflict ? " with conflict" : "")).toStdString();
        EXPECT_EQ(shown.columnTitles, c.columns) << name;
        EXPECT_EQ(shown.conflictsOnlyEnabled, c.conflictsOnly) << name;
        EXPECT_EQ(shown.conflictsOnlyChecked, c.conflictsOnly) << name;
        EXPECT_EQ(shown.changedOnlyEnabled, c.changedOnly) << name;
        EXPECT_EQ(shown.actionNames, c.actions) << name;
        EXPECT_EQ(shown.caption, "Update Error - cDS_Years");
        EXPECT_EQ(shown.updateKindName, updateKindName(c.kind));
        EXPECT_EQ(shown.formName, "ReconcileErrorForm");
    }
}

TEST_F(ReconcileErrorForm, RowsFollowTheFiltersAndTheSelectedAction) {
    TReconcileError e = error(ukModify, true);
    TReconcileErrorForm form(&ds, ukModify, e);
    using Rows = QList<QStringList>;
    const auto cells = [&](const QString& action, bool conflictsOnly, bool changedOnly) {
        Rows out;
        for (const auto& r : form.rows(action, conflictsOnly, changedOnly))
            out << r.cells;
        return out;
    };
    // Conflicts only: DESCRIPT is the only field with a conflicting value.
    EXPECT_EQ(cells("Skip", true, false), Rows({{"DESCRIPT", "New", "Theirs", "Old"}}));
    // Changed only keeps YEAR_CODE, whose new value 5 is assigned, and drops PIC, which has none.
    EXPECT_EQ(cells("Skip", false, true),
              Rows({{"YEAR_CODE", "5", "<Unchanged>", "5"}, {"DESCRIPT", "New", "Theirs", "Old"}}));
    // Cancel shows the modified value as unchanged; Refresh also shows the conflicting value as
    // the original.
    EXPECT_EQ(cells("Cancel", true, false), Rows({{"DESCRIPT", "<Unchanged>", "Theirs", "Old"}}));
    EXPECT_EQ(cells("Refresh", true, false),
              Rows({{"DESCRIPT", "<Unchanged>", "Theirs", "Theirs"}}));
    EXPECT_EQ(cells("Merge", false, false)[0], QStringList({"YEAR_CODE", "5", "<Unchanged>", "5"}));
    EXPECT_EQ(cells("Merge", false, false)[2],
              QStringList({"PIC", "<Unchanged>", "<Unchanged>", "<Unchanged>"}));
    // Field 1 is DESCRIPT; its edited value appears only under Correct.
    form.setEditValue(1, "Fixed");
    EXPECT_EQ(cells("Correct", true, false), Rows({{"DESCRIPT", "Fixed", "Theirs", "Old"}}));
    EXPECT_EQ(cells("Skip", true, false), Rows({{"DESCRIPT", "New", "Theirs", "Old"}}));
    // isEditable holds only under Correct and, for the fields tried here, only for DESCRIPT.
    EXPECT_TRUE(form.isEditable(1, "Correct"));
    EXPECT_FALSE(form.isEditable(1, "Skip"));
    EXPECT_FALSE(form.isEditable(2, "Correct"));

    TReconcileError none = error(ukModify, false);
    TReconcileErrorForm quiet(&ds, ukModify, none);
    // With no conflict and conflicts only, one placeholder row is returned, with fieldIndex -1.
    const auto noRecords = quiet.rows("Skip", true, false);
    ASSERT_EQ(noRecords.size(), 1);
    EXPECT_EQ(noRecords[0].cells, QStringList({"<No Records>", "", ""}));
    EXPECT_EQ(noRecords[0].fieldIndex, -1);
}

TEST_F(ReconcileErrorForm, ValueTextsForBlobsUnassignedNullAndFailedConversions) {
    TField& code = *ds.FieldByName("YEAR_CODE");
    // A blob shows "(Binary)", an unassigned value "<Unchanged>", a null an empty string, and a
    // failed conversion the conversion message.
    EXPECT_EQ(TReconcileErrorForm::valueText(*ds.FieldByName("PIC"), QByteArray("x")), "(Binary)");
    EXPECT_EQ(TReconcileErrorForm::valueText(*ds.FieldByName("PIC"), Variant()), "<Unchanged>");
    EXPECT_EQ(TReconcileErrorForm::valueText(code, Variant::null()), "");
    EXPECT_EQ(TReconcileErrorForm::valueText(code, "abc"),
              "Could not convert variant of type (String) into type (Int64)");
}

TEST_F(ReconcileErrorForm, TheAnswerDecidesTheActionAndOnlyEditedValuesAreWrittenBack) {
    struct Case {
        ScriptedDialogs::ReconcileErrorScript script;
        TReconcileAction action;
        Variant descript;
        Variant code;
    } cases[] = {
        {{"Correct", {{"DESCRIPT", "Fixed"}}, true}, raCorrect, "Fixed", 5},
        {{"Correct", {}, true}, raCorrect, "New", 5}, // nothing edited: the record as it was
        {{"Merge", {}, true}, raMerge, "New", 5},
        {{"Correct", {{"DESCRIPT", "Fixed"}}, false}, raAbort, "New", 5}, // Cancel button
        {{"Skip", {{"DESCRIPT", "Fixed"}}, true}, raSkip, "New", 5}, // edits only under Correct
    };
    for (const Case& c : cases) {
        TReconcileError e = error(ukModify, true);
        dialogs->answerReconcileErrorNext(c.script);
        EXPECT_EQ(TMyReconcileErrorForm::HandleReconcileError(&ds, ukModify, e), c.action)
            << c.script.action.toStdString();
        // Only an edit made under Correct reaches the new value; otherwise DESCRIPT stays "New"
        // and PIC remains unassigned.
        EXPECT_EQ(e.NewValue("DESCRIPT"), c.descript) << c.script.action.toStdString();
        EXPECT_EQ(e.NewValue("YEAR_CODE"), c.code);
        EXPECT_TRUE(e.NewValue("PIC").isUnassigned());
    }
    // The derived form reports its own form name.
    EXPECT_EQ(dialogs->reconcileErrorsShown().last().formName, "MyReconcileErrorForm");
}

TEST_F(ReconcileErrorForm, TheErrorsContextIsASecondLine) {
    TReconcileError e = error(ukInsert, false);
    e.Context = "JOV_YEARS";
    TReconcileErrorForm form(&ds, ukInsert, e);
    // The message and the context are joined by a newline.
    EXPECT_EQ(form.errorText(), "Record not found or changed by another user\nJOV_YEARS");
    // With no dataset there are no field records, and the caption ends after its prefix.
    TReconcileErrorForm none(nullptr, ukInsert, e);
    EXPECT_TRUE(none.fieldRecords().isEmpty());
    EXPECT_EQ(none.caption(), "Update Error - ");
}

TEST_F(ReconcileErrorForm, DrivenFromOnReconcileErrorACorrectionStaysPendingForTheNextApply) {
    InMemoryAppServer server;
    InMemoryTable& years = server.addTable(
        "JOV_YEARS", {{"YEAR_CODE", ftInteger}, {"DESCRIPT", ftString, 30}, {"DAYS", ftInteger}});
    years.appendRow({1, "2024", 25});
    InMemoryAppServer::Provider provider;
    provider.table = "JOV_YEARS";
    provider.keyFields = "YEAR_CODE";
    server.addProvider("dspYears", provider);
    TClientDataSet remote(nullptr, "cDS_Years");
    remote.setRemoteServer(&server);
    remote.setProviderName("dspYears");
    remote.Open();
    remote.OnReconcileError = [](TClientDataSet& d, TReconcileError& e, TUpdateKind kind,
                                 TReconcileAction& action) {
        action = TReconcileErrorForm::HandleReconcileError(&d, kind, e);
    };
    remote.Edit();
    remote.FieldByName("DESCRIPT")->setAsString("Mine");
    remote.Post();
    // A change to DAYS by another writer makes the apply of DESCRIPT conflict.
    years.setValue(0, "DAYS", 30); // someone else
    dialogs->answerReconcileErrorNext({"Correct", {{"DESCRIPT", "Corrected"}}, true});
    // Correct counts as one error, and the form shows only DAYS because the conflicts-only filter
    // is on.
    EXPECT_EQ(remote.ApplyUpdates(-1), 1);
    ASSERT_EQ(dialogs->reconcileErrorsShown().size(), 1);
    EXPECT_EQ(dialogs->reconcileErrorsShown()[0].rows,
              QList<QStringList>({{"DAYS", "<Unchanged>", "30", "25"}}));
    // The correction is written into the dataset and stays as one pending change, while the table
    // keeps "2024".
    EXPECT_EQ(remote.FieldByName("DESCRIPT")->AsString(), "Corrected");
    EXPECT_EQ(remote.ChangeCount(), 1);
    EXPECT_EQ(years.value(0, "DESCRIPT"), Variant("2024"));
}
