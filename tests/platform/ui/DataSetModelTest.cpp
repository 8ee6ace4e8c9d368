/*
 * Checks that DataSetModel presents a client dataset as a Qt item model. The dataset is fed by an
 * in-memory application server holding 250 employee rows, sent in packets of 100. Each test wraps
 * the dataset in a model, mostly under a QAbstractItemModelTester that aborts on any broken model
 * invariant. The tests cover columns and packet fetching, the model following dataset edits and
 * cursor moves, and edits made through the model. They also cover a table view fetching rows as it
 * scrolls, and the model dropping fields while the dataset rebuilds them.
 */
#include "platform/ui/DataSetModel.h"
#include "InMemoryAppServer.h"
#include "Screenshot.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QSignalSpy>
#include <QTableView>
#include <functional>
#include <gtest/gtest.h>

namespace {
struct ModelOverServer : ::testing::Test {
    InMemoryAppServer server;
    TClientDataSet ds{nullptr, "cDS_Emp_list"};

    void SetUp() override {
        // HIDDEN is the last column, so once it is hidden the visible columns are EMP_HID, SURNAME
        // and START_DATE at 0, 1 and 2.
        InMemoryTable& t = server.addTable("JOV_EMPLOYEE", {{"EMP_HID", ftInteger},
                                                            {"SURNAME", ftString, 30},
                                                            {"START_DATE", ftDate},
                                                            {"HIDDEN", ftString, 5}});
        // Row i gets SURNAME "S<i>" and a START_DATE i days after 1 January 2021, so row 1 holds 2
        // January 2021.
        for (int i = 1; i <= 250; ++i)
            t.appendRow(
                {i, QStringLiteral("S%1").arg(i), TDateTime::encodeDate(2021, 1, 1) + i, "h"});
        InMemoryAppServer::Provider p;
        p.table = "JOV_EMPLOYEE";
        p.keyFields = "EMP_HID";
        server.addProvider("dsp", p);
        ds.setRemoteServer(&server);
        ds.setProviderName("dsp");
        // With 100 records per packet the 250 rows arrive as 100, then 200, then 250, as the first
        // test traces.
        ds.setPacketRecords(100);
    }
};
} // namespace

TEST_F(ModelOverServer, ShowsVisibleFieldsAndFetchesPacketsAsAsked) {
    DataSetModel model(&ds);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ds.Open();
    ds.FieldByName("HIDDEN")->setVisible(false);
    ds.FieldByName("SURNAME")->setDisplayLabel("Surname");
    // Visibility and label are changed after Open; the model is handed the dataset again, and the
    // checks below expect both changes to show.
    model.setDataSet(&ds);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Surname");
    EXPECT_EQ(model.rowCount(), 100);
    EXPECT_TRUE(model.canFetchMore({}));
    model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 200);
    // Row 150 is the 151st record, loaded by the second packet, so its surname is "S151".
    EXPECT_EQ(model.data(model.index(150, 1)).toString(), "S151");
    // Row 0 is EMP_HID 1, dated 2 January 2021; the display role gives day/month/year text while
    // the edit role gives a QDate.
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), "02/01/2021");
    EXPECT_EQ(model.data(model.index(0, 2), Qt::EditRole).toDate(), QDate(2021, 1, 2));
    model.fetchMore({});
    EXPECT_FALSE(model.canFetchMore({}));
    EXPECT_EQ(model.rowCount(), 250);
    ds.Close();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(ModelOverServer, FollowsTheDataSetsEditsInsertsDeletesAndCursor) {
    ds.Open();
    DataSetModel model(&ds);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy moved(&model, &DataSetModel::currentRowChanged);
    // RecNo counts from 1 and model rows from 0, so record 3 is reported as row 2.
    ds.setRecNo(3);
    EXPECT_EQ(moved.last().at(0).toInt(), 2);
    ds.Edit();
    ds.FieldByName("SURNAME")->setAsString("Edited");
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), "Edited"); // the edit buffer shows
    ds.Post();
    EXPECT_GE(changed.size(), 1);
    const int rows = model.rowCount();
    // Insert opens a blank row at the cursor, row 2, and pushes the edited record down to row 3
    // until Cancel removes the blank row.
    ds.Insert();
    EXPECT_EQ(model.rowCount(), rows + 1);
    EXPECT_TRUE(model.data(model.index(2, 1)).toString().isEmpty());
    EXPECT_EQ(model.data(model.index(3, 1)).toString(), "Edited");
    ds.Cancel();
    EXPECT_EQ(model.rowCount(), rows);
    ds.First();
    ds.Delete();
    EXPECT_EQ(model.rowCount(), rows - 1);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "S2");
    // Descending by SURNAME compares text, so "S99" sorts above "S250" and "S100", and "Edited"
    // falls below every "S" name.
    ds.setIndexFieldNames("SURNAME:D");
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "S99");
}

TEST_F(ModelOverServer, EditsThroughTheModelArePostedOnSubmitOrRefused) {
    ds.Open();
    DataSetModel model(&ds);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Setting data on row 4 moves the cursor to record 5 and puts the dataset in edit state; the
    // following setData joins the same edit.
    EXPECT_TRUE(model.setData(model.index(4, 1), "Typed"));
    EXPECT_EQ(ds.State(), dsEdit);
    EXPECT_EQ(ds.RecNo(), 5);
    EXPECT_TRUE(model.setData(model.index(4, 2), QDate(2030, 5, 6)));
    EXPECT_TRUE(model.submit());
    EXPECT_EQ(ds.State(), dsBrowse);
    // Both fields went into one posted record, counted as a single change.
    EXPECT_EQ(ds.ChangeCount(), 1);
    EXPECT_EQ(ds.FieldByName("START_DATE")->AsDateTime(), TDateTime::encodeDate(2030, 5, 6));
    // EMP_HID is an integer field and cannot take this text, so the edit is refused with a
    // message; revert then leaves the already posted change alone.
    EXPECT_FALSE(model.setData(model.index(0, 0), "not a number"));
    EXPECT_FALSE(model.lastError().isEmpty());
    model.revert();
    EXPECT_EQ(ds.ChangeCount(), 1);
    ds.FieldByName("EMP_HID")->setReadOnly(true);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    // ApplyUpdates reports 0 errors, and server row 4, EMP_HID 5, now holds the typed surname.
    EXPECT_EQ(ds.ApplyUpdates(0), 0);
    EXPECT_EQ(server.table("JOV_EMPLOYEE").value(4, "SURNAME"), Variant("Typed"));
}

TEST_F(ModelOverServer, AViewScrollsRowsInOnDemand) {
    ds.Open();
    DataSetModel model(&ds);
    QTableView view;
    view.setModel(&model);
    view.resize(400, 300);
    view.show();
    // A 300 pixel high view needs only the first packet; scrolling to the bottom makes the view
    // ask the model for more.
    QApplication::processEvents();
    EXPECT_EQ(model.rowCount(), 100);
    view.scrollToBottom();
    QApplication::processEvents();
    EXPECT_GT(model.rowCount(), 100);
    saveScreenshot(view);
}

// Reopening frees the default fields while the views are held back; a repaint in between must not
// read them, and the model is whole again once the views are told.
TEST_F(ModelOverServer, HoldsNoFieldTheDataSetFreesWhileControlsAreDisabled) {
    TClientDataSet source;
    source.setData(TDataPacket({{"EMP_HID", ftInteger}, {"SURNAME", ftString, 30}}));
    source.Append();
    source.FieldByName("EMP_HID")->setAsInteger(7);
    source.FieldByName("SURNAME")->setAsString("Cloned");
    source.Post();
    // Close then Open brings back the server's four columns; setData and CloneCursor swap in the
    // two-column source with its one "Cloned" row; in every layout column 1 is SURNAME.
    const struct {
        const char* name;
        std::function<void()> replaceFields;
        std::function<void()> reopen;
        int columns;
        QString firstSurname;
    } cases[] = {
        {"Close, then Open", [&] { ds.Close(); }, [&] { ds.Open(); }, 4, "S1"},
        {"setData", [&] { ds.setData(source.Data()); }, [] {}, 2, "Cloned"},
        {"CloneCursor", [&] { ds.CloneCursor(&source, true); }, [] {}, 2, "Cloned"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ds.Close();
        ds.Open();
        DataSetModel model(&ds);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
        ASSERT_GT(model.rowCount(), 0);
        // With controls disabled the model gets no notices, so until EnableControls it must answer
        // with no rows, columns or values rather than read the replaced fields.
        ds.DisableControls();
        c.replaceFields();
        EXPECT_FALSE(model.data(model.index(0, 1)).isValid());
        EXPECT_FALSE(model.headerData(1, Qt::Horizontal).isValid());
        EXPECT_EQ(model.rowCount(), 0);
        EXPECT_EQ(model.columnCount(), 0);
        c.reopen();
        ds.EnableControls();
        EXPECT_EQ(model.columnCount(), c.columns);
        // No display label was set in any case, so the header is the field name.
        EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "SURNAME");
        EXPECT_EQ(model.data(model.index(0, 1)).toString(), c.firstSurname);
    }
}
