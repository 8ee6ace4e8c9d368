/*
 * Tests how a TClientDataSet's change log turns edits, inserts and deletes into a delta packet.
 * makeRows builds three merged rows so each case starts with an empty log, and edit, insert and
 * remove are the steps the cases combine. shape renders a delta as one text line per row, which is
 * compared with the expected lines. The later tests check UpdateStatus on the current row,
 * RevertRecord and CancelUpdates, MergeChangeLog, and loading a delta into another dataset.
 */
#include "DataSetFixtures.h"

#include <gtest/gtest.h>

namespace {
// Builds ID 1..3 with NAME n1..n3 and QTY 1..3, then merges them into base data, so each case's
// delta holds only its own changes and ChangeCount starts at 0.
void makeRows(TClientDataSet& ds) {
    ds.FieldDefs() = {{"ID", ftInteger}, {"NAME", ftString, 20}, {"QTY", ftFloat}};
    ds.CreateDataSet();
    for (int i = 1; i <= 3; ++i) {
        ds.Append();
        ds.FieldByName("ID")->setAsInteger(i);
        ds.FieldByName("NAME")->setAsString(QStringLiteral("n%1").arg(i));
        ds.FieldByName("QTY")->setAsFloat(i);
        ds.Post();
    }
    ds.MergeChangeLog();
}

// A failed Locate aborts only this helper, as ASSERT does inside a void function; the calling test
// goes on from there.
void edit(TClientDataSet& ds, int id, const char* field, const Variant& value) {
    ASSERT_TRUE(ds.Locate("ID", id));
    ds.Edit();
    ds.FieldByName(field)->setValue(value);
    ds.Post();
}

// QTY is left unset, which the delta shows as null.
void insert(TClientDataSet& ds, int id) {
    ds.Append();
    ds.FieldByName("ID")->setAsInteger(id);
    ds.FieldByName("NAME")->setAsString("new");
    ds.Post();
}

void remove(TClientDataSet& ds, int id) {
    ASSERT_TRUE(ds.Locate("ID", id));
    ds.Delete();
}

// One line per delta row: status, then the cells (u = unassigned, - = null).
QStringList shape(const TDataPacket& delta) {
    // Indexed by delta.status(r), so this order must match the status values, as the 0, 1 and 3
    // read in the last test do.
    static const char* const status[] = {"unmodified", "modified", "inserted", "deleted"};
    QStringList lines;
    for (int r = 0; r < delta.rowCount(); ++r) {
        QStringList cells{QString::fromLatin1(status[delta.status(r)])};
        for (int c = 0; c < delta.fieldCount(); ++c) {
            const Variant v = delta.value(r, c);
            // Empty text prints as nothing, so an edit to '' shows as two spaces between cells, as
            // in "modified u  u".
            cells << (v.isUnassigned() ? QStringLiteral("u")
                      : v.isNull()     ? QStringLiteral("-")
                                       : v.toString());
        }
        lines << cells.join(u' ');
    }
    return lines;
}
} // namespace

// A modified row comes as a pair: the original values marked unmodified, then a row with only the
// changed fields assigned. An insert absorbs later edits to it, an insert followed by a delete
// leaves nothing, and a delete after an edit carries the original values.
TEST(ChangeLog, DeltaShapesAfterEditInsertAndDeleteSequences) {
    struct Case {
        const char* name;
        std::function<void(TClientDataSet&)> changes;
        QStringList delta;
        int changeCount;
    } cases[] = {
        {"one field edited",
         [](TClientDataSet& ds) { edit(ds, 2, "NAME", "x"); },
         {"unmodified 2 n2 2", "modified u x u"},
         1},
        {"two edits of one row collapse, unchanged fields stay unassigned",
         [](TClientDataSet& ds) {
             edit(ds, 2, "NAME", "x");
             edit(ds, 2, "QTY", 9.0);
         },
         {"unmodified 2 n2 2", "modified u x 9"},
         1},
        {"a value set to null is a change to null",
         [](TClientDataSet& ds) { edit(ds, 1, "QTY", Variant::null()); },
         {"unmodified 1 n1 1", "modified u u -"},
         1},
        {"insert then edit stays one insert",
         [](TClientDataSet& ds) {
             insert(ds, 7);
             edit(ds, 7, "QTY", 5.0);
         },
         {"inserted 7 new 5"},
         1},
        {"insert then delete leaves nothing",
         [](TClientDataSet& ds) {
             insert(ds, 7);
             remove(ds, 7);
         },
         {},
         0},
        {"edit then delete sends the original values",
         [](TClientDataSet& ds) {
             edit(ds, 3, "NAME", "x");
             remove(ds, 3);
         },
         {"deleted 3 n3 3"},
         1},
        {"changes in the order they were first made",
         [](TClientDataSet& ds) {
             remove(ds, 1);
             insert(ds, 8);
             edit(ds, 3, "NAME", "");
         },
         {"deleted 1 n1 1", "inserted 8 new -", "unmodified 3 n3 3", "modified u  u"},
         3},
    };
    for (const Case& c : cases) {
        TClientDataSet ds;
        makeRows(ds);
        c.changes(ds);
        const TDataPacket delta = ds.Delta();
        EXPECT_EQ(shape(delta), c.delta) << c.name;
        EXPECT_EQ(ds.ChangeCount(), c.changeCount) << c.name;
        // Each modified row must carry the row id of the unmodified row just before it.
        for (int r = 0; r + 1 < delta.rowCount(); ++r) {
            if (delta.status(r + 1) == usModified) {
                EXPECT_EQ(delta.rowId(r), delta.rowId(r + 1))
                    << c.name << ": pair shares its row id";
            }
        }
    }
}

TEST(ChangeLog, UpdateStatusFollowsTheCurrentRow) {
    TClientDataSet ds;
    makeRows(ds);
    edit(ds, 1, "NAME", "x");
    insert(ds, 5);
    // The last insert leaves the cursor on the new row.
    EXPECT_EQ(ds.UpdateStatus(), usInserted);
    ds.Locate("ID", 1);
    EXPECT_EQ(ds.UpdateStatus(), usModified);
    // OldValue gives the value from before the edit.
    EXPECT_EQ(ds.FieldByName("NAME")->OldValue(), Variant("n1"));
    ds.Locate("ID", 2);
    EXPECT_EQ(ds.UpdateStatus(), usUnmodified);
}

TEST(ChangeLog, CancelUpdatesAndRevertRecordPutTheDataBack) {
    TClientDataSet ds;
    makeRows(ds);
    edit(ds, 1, "NAME", "x");
    remove(ds, 2);
    insert(ds, 9);
    ds.Locate("ID", 1);
    // RevertRecord undoes only the current row's edit and leaves the delete and the insert, so 3
    // changes become 2.
    ds.RevertRecord();
    EXPECT_EQ(ds.FieldByName("NAME")->AsString(), "n1");
    EXPECT_EQ(ds.ChangeCount(), 2);
    ds.CancelUpdates();
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_EQ(columnTexts(ds, "ID"), QStringList({"1", "2", "3"})); // deleted row back in its place
}

TEST(ChangeLog, MergeChangeLogMakesTheChangesTheData) {
    TClientDataSet ds;
    makeRows(ds);
    edit(ds, 1, "NAME", "x");
    remove(ds, 2);
    ds.MergeChangeLog();
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_EQ(ds.Delta().rowCount(), 0);
    ds.CancelUpdates();
    // After the merge CancelUpdates has nothing to undo: row 2 stays gone and row 1 keeps x.
    EXPECT_EQ(columnTexts(ds, "NAME"), QStringList({"x", "n3"}));
}

TEST(ChangeLog, ADeltaLoadedIntoADataSetShowsEachRowsStatus) {
    TClientDataSet ds;
    makeRows(ds);
    edit(ds, 1, "QTY", 4.0);
    remove(ds, 3);
    TClientDataSet copy;
    // Each delta row becomes a plain row whose UpdateStatus is its delta status; a ChangeCount of
    // 0 shows that these rows are not pending changes.
    copy.setData(ds.Delta());
    QStringList seen;
    for (copy.First(); !copy.Eof(); copy.Next())
        seen << QString::number(copy.UpdateStatus()) + u':' +
                    (copy.FieldByName("QTY")->Value().isUnassigned()
                         ? "u"
                         : copy.FieldByName("QTY")->AsString());
    // Row 1's original QTY 1, its modified QTY 4, and deleted row 3 with its QTY 3.
    EXPECT_EQ(seen, QStringList({"0:1", "1:4", "3:3"}));
    EXPECT_EQ(copy.ChangeCount(), 0);
}
