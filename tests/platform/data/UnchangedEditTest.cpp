/*
 * Checks that posting an edit in which fields get the values they already hold records no change.
 * Each case opens a fresh dataset from EmployeesServer and edits the row with EMP_HID 2. It then
 * expects no change count, an empty delta, an unmodified row and nothing to apply. A second test
 * mixes such assignments with a real change and reads the delta's after-image, so that only the
 * real change shows there.
 */
#include "DataSetFixtures.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Sets a field of the current row to what it holds, in one of the ways screens and code do.
using Assign = std::function<void(TField&)>;

const Assign byValue = [](TField& f) { f.setValue(f.Value()); };
// Goes through the field's text, so a float or a date must convert to text and back without losing
// anything.
const Assign byText = [](TField& f) { f.setAsString(f.AsString()); };
// Passes through another value first, so what counts is the final value against the fetched one,
// not against the latest assignment.
const Assign awayAndBack = [](TField& f) {
    const Variant before = f.Value();
    f.setAsString("elsewhere");
    f.setValue(before);
};

// The after-image's value in the delta as text; empty when unassigned (not changed).
QString changedTo(const TDataPacket& delta, const char* field) {
    // The delta holds two rows for one changed record, as asserted below, and row 1 is the
    // after-image. A field left unassigned there was not changed.
    const Variant v = delta.value(1, delta.fieldIndex(field));
    return v.isUnassigned() ? QString() : v.toString();
}

} // namespace

TEST(UnchangedEdit, AFetchedRowWhoseFieldsGetTheirOwnValuesHasNoChange) {
    struct Case {
        const char* name;
        QStringList fields;
        Assign assign;
    } cases[] = {
        {"a text", {"SURNAME"}, byValue},
        {"a date", {"START_DATE"}, byValue},
        {"a float", {"RATE"}, byValue},
        {"a boolean", {"ACTIVE"}, byValue},
        {"a null blob and a null memo", {"PHOTO", "NOTES"}, byValue},
        {"every field",
         {"EMP_HID", "SURNAME", "START_DATE", "RATE", "ACTIVE", "PHOTO", "NOTES"},
         byValue},
        {"a float from its own text", {"RATE"}, byText},
        {"a date from its own text", {"START_DATE"}, byText},
        {"a text set elsewhere and back before the post", {"SURNAME"}, awayAndBack},
    };
    // Each case builds its own server and dataset, so no change carries over from the case before.
    for (const Case& c : cases) {
        EmployeesServer server;
        TClientDataSet ds;
        server.connect(ds);
        ds.Open();
        ASSERT_TRUE(ds.Locate("EMP_HID", 2)) << c.name;
        ds.Edit();
        for (const QString& name : c.fields)
            c.assign(*ds.FieldByName(name));
        ds.Post();
        EXPECT_EQ(ds.ChangeCount(), 0) << c.name;
        EXPECT_EQ(ds.Delta().rowCount(), 0) << c.name;
        EXPECT_EQ(ds.UpdateStatus(), usUnmodified) << c.name;
        EXPECT_EQ(ds.ApplyUpdates(0), 0) << c.name;
    }
}

TEST(UnchangedEdit, OwnValuesBesideARealChangeLeaveOnlyThatChange) {
    struct Case {
        const char* name;
        std::function<void(TClientDataSet&)> edits;
        QString surname; // of the after-image in the delta; empty: unassigned there
        QString rate;
    } cases[] = {
        {"own value and a new one in one edit",
         [](TClientDataSet& ds) {
             ds.Edit();
             byValue(*ds.FieldByName("SURNAME"));
             // Only RATE differs from the fetched row, so the after-image carries 9 for it and
             // leaves SURNAME unassigned.
             ds.FieldByName("RATE")->setAsFloat(9);
             ds.Post();
         },
         "", "9"},
        {"own value after a change of the same row keeps that change",
         [](TClientDataSet& ds) {
             // The surname posted here must survive a later edit that only assigns own values.
             // RATE, never really changed, stays unassigned, and the count stays at one.
             ds.Edit();
             ds.FieldByName("SURNAME")->setAsString("Moran");
             ds.Post();
             ds.Edit();
             byValue(*ds.FieldByName("SURNAME"));
             byValue(*ds.FieldByName("RATE"));
             ds.Post();
         },
         "Moran", ""},
    };
    for (const Case& c : cases) {
        EmployeesServer server;
        TClientDataSet ds;
        server.connect(ds);
        ds.Open();
        ASSERT_TRUE(ds.Locate("EMP_HID", 2)) << c.name;
        c.edits(ds);
        EXPECT_EQ(ds.ChangeCount(), 1) << c.name;
        const TDataPacket delta = ds.Delta();
        ASSERT_EQ(delta.rowCount(), 2) << c.name;
        EXPECT_EQ(changedTo(delta, "SURNAME"), c.surname) << c.name;
        EXPECT_EQ(changedTo(delta, "RATE"), c.rate) << c.name;
    }
}
