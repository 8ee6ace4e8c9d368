/*
 * Tests the calculated-field machinery at two levels. Locally, it covers EvaluateCalcMask,
 * TCalcEventHandler and the PostIfEditing and SetFieldValue helpers. Against the real server on
 * both transports, it covers the virtual fields AddVirtualFields adds from sysrelationfields rows.
 * The VirtualFields fixture writes a lookup relation and six field rows into a fresh SQLite
 * database, and only for Tcp starts zrmbsrv and logs on. It prepares an unopened employees data
 * set through RequestProvider. TearDown releases that data set through the module before dropping
 * module, server and database in that order.
 */
#include "ServerTestDatabase.h"
#include "ServerTransport.h"
#include "ZrmbsrvProcess.h"
#include "framework/server/InProcessConnection.h"
#include "framework/server/TerminateRequest.h"
#include "framework/server/zrmb_CalcMaskInfo.h"
#include "framework/server/zrmb_Interface.h"
#include "framework/server/zrmb_local.h"
#include "platform/data/EDatabaseError.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TField.h"
#include "platform/ui/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace {

// Builds an in-memory data set holding one posted record. ACTIVE and FLAG stay null for the helper
// test to set, and "FIRST NAME" contains a blank, so masks must handle a field name with a space
// in it.
std::unique_ptr<TClientDataSet> person(const QString& surname, const QString& firstName,
                                       const QString& number) {
    auto ds = std::make_unique<TClientDataSet>(nullptr, "cdsPerson");
    ds->FieldDefs().append({"SURNAME", ftString, 50});
    ds->FieldDefs().append({"FIRST NAME", ftString, 50});
    ds->FieldDefs().append({"EMP_NUM", ftString, 20});
    ds->FieldDefs().append({"ACTIVE", ftBoolean, 0});
    ds->FieldDefs().append({"FLAG", ftString, 1});
    ds->CreateDataSet();
    ds->Append();
    ds->FieldByName("SURNAME")->setAsString(surname);
    ds->FieldByName("FIRST NAME")->setAsString(firstName);
    ds->FieldByName("EMP_NUM")->setAsString(number);
    ds->Post();
    return ds;
}

} // namespace

// A mask is a run of field names and quoted literals, with | as an optional separator and
// surrounding blanks dropped. An unclosed literal runs to the end. An unknown field name throws
// EDatabaseError rather than giving empty text.
TEST(CalcMask, JoinsLiteralsAndFieldTextsOfTheRecord) {
    const auto ds = person("Smith", "Anna", "E042");
    const QList<QPair<const char*, const char*>> cases = {
        {"SURNAME|', '|FIRST NAME", "Smith, Anna"},
        {"'No. 'EMP_NUM", "No. E042"},
        {"  SURNAME  ", "Smith"},
        {"||SURNAME|||EMP_NUM||", "SmithE042"},
        {"'a'|'b'", "ab"},
        {"'unclosed literal", "unclosed literal"},
        {"''", ""},
        {"", ""},
    };
    for (const auto& [mask, text] : cases)
        EXPECT_EQ(EvaluateCalcMask(mask, *ds), text) << mask;
    EXPECT_THROW(EvaluateCalcMask("SURNAME|NOSUCH", *ds), EDatabaseError);
}

// The handler chains after the data set's existing OnCalcFields and fills a field from its mask
// only when the earlier handler left it null. Destroying the handler restores the earlier one.
// Mask names match regardless of case, and a later SetMask for the same field replaces the earlier
// one, so TAG ends with '#'SURNAME. A field without a mask stays empty.
TEST(CalcMask, TheHandlerFillsOnlyTheFieldsThePreviousHandlerLeftNull) {
    TClientDataSet ds(nullptr, "cdsPeople");
    ds.AddField("SURNAME", ftString, 50);
    ds.AddField("FULL", ftString, 100, fkCalculated);
    ds.AddField("TAG", ftString, 100, fkInternalCalc);
    ds.AddField("PLAIN", ftString, 100, fkCalculated);
    ds.OnCalcFields = [](TClientDataSet& d) {
        if (d.FieldByName("SURNAME")->AsString() == "Kept")
            d.FieldByName("FULL")->setAsString("from the previous handler");
    };
    {
        TCalcEventHandler handler(7, &ds);
        handler.SetMask("full", "'Mr 'SURNAME");
        handler.SetMask("TAG", "SURNAME|'!'");
        handler.SetMask("Tag", "'#'SURNAME");
        EXPECT_EQ(handler.GetMask("FULL"), "'Mr 'SURNAME");
        EXPECT_EQ(handler.GetMask("tag"), "'#'SURNAME");
        EXPECT_EQ(handler.GetMask("PLAIN"), "");
        ds.CreateDataSet();
        for (const char* name : {"Jones", "Kept"}) {
            ds.Append();
            ds.FieldByName("SURNAME")->setAsString(name);
            ds.Post();
        }
        ds.First();
        EXPECT_EQ(ds.FieldByName("FULL")->AsString(), "Mr Jones");
        EXPECT_EQ(ds.FieldByName("TAG")->AsString(), "#Jones");
        EXPECT_EQ(ds.FieldByName("PLAIN")->AsString(), "");
        // For "Kept", the earlier handler sets FULL, so the mask is not applied to that record.
        ds.Next();
        EXPECT_EQ(ds.FieldByName("FULL")->AsString(), "from the previous handler");
    }
    ds.Append();
    ds.FieldByName("SURNAME")->setAsString("Other");
    ds.Post();
    // The handler died with the block, and "Other" does not meet the earlier handler's condition,
    // so nothing fills FULL.
    EXPECT_TRUE(ds.FieldByName("FULL")->IsNull()) << "the previous handler is back";
}

// PostIfEditing returns false for a null, browsing or closed data set and true after posting an
// edit. SetFieldValue stores a boolean directly in a boolean field and as "T" or "F" in a string
// field. With false as its last argument it leaves the data set in edit; with true it posts at
// once. A null Variant clears the field.
TEST(LocalHelpers, PostIfEditingAndSetFieldValue) {
    auto ds = person("Smith", "Anna", "E042");
    EXPECT_FALSE(PostIfEditing(nullptr));
    EXPECT_FALSE(PostIfEditing(ds.get())) << "browsing: nothing to post";

    SetFieldValue(ds->FieldByName("ACTIVE"), true, false);
    SetFieldValue(ds->FieldByName("FLAG"), true, false);
    EXPECT_EQ(ds->State(), dsEdit);
    EXPECT_TRUE(PostIfEditing(ds.get()));
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_TRUE(ds->FieldByName("ACTIVE")->AsBoolean());
    EXPECT_EQ(ds->FieldByName("FLAG")->AsString(), "T");

    SetFieldValue(ds->FieldByName("FLAG"), false, true);
    EXPECT_EQ(ds->State(), dsBrowse);
    EXPECT_EQ(ds->FieldByName("FLAG")->AsString(), "F");
    SetFieldValue(ds->FieldByName("SURNAME"), Variant::null(), true);
    EXPECT_TRUE(ds->FieldByName("SURNAME")->IsNull());

    ds->Close();
    EXPECT_FALSE(PostIfEditing(ds.get()));
}

// Virtual fields of the relation "TEST_EMP" held in sysrelationfields, with a lookup on the
// relation "TEST_EMP_NAMES" that the server holds as data, against the real server.
class VirtualFields : public ::testing::TestWithParam<Transport> {
protected:
    void SetUp() override {
        Dialogs::install(std::make_unique<ScriptedDialogs>());
        db = std::make_unique<ServerTestDatabase>(ServerTestDatabase::Engine::SQLite);
        // TEST_EMP_NAMES is stored with its SQL and key field, so the lookup row below can open it
        // by name.
        db->exec("insert into SysRelations (RelationID, RelationName, RelationDescription, "
                 "ConnectionName, RelationSQL, KeyFields) values (9001, 'TEST_EMP_NAMES', "
                 "'Names', 'dbJOV', 'select EMP_HID, SURNAME from JOV_EMPLOYEE order by "
                 "EMP_HID', 'EMP_HID')");
        // Each row lists FieldName, FieldKind, DisplayLabel, FieldType, FieldSize,
        // CalcFieldDetails, LookupKeyFields, LookUpResultField, LookupRelationName and KeyFields,
        // in the order of the insert's placeholders. Between them they cover a mask, an internal
        // calc on a wide string, a missing mask, an unknown type, a lookup and an aggregate.
        const QList<QVariantList> rows = {
            {"FULLNAME",
             "fkCalculated",
             "Full name",
             "ftString",
             120,
             "SURNAME|', '|FIRSTNAME",
             {},
             {},
             {},
             {}},
            {"TAG", "fkInternalCalc", "Tag", "ftWideString", 30, "'#'EMP_NUM", {}, {}, {}, {}},
            {"NOMASK", "fkCalculated", "No mask", "ftString", 10, {}, {}, {}, {}, {}},
            {"BOGUS", "fkCalculated", "Bogus", "ftNoSuchType", 10, "SURNAME", {}, {}, {}, {}},
            {"BUDDY",
             "fkLookup",
             "Buddy",
             {},
             {},
             {},
             "EMP_HID",
             "SURNAME",
             "TEST_EMP_NAMES",
             "EMP_HID"},
            {"HEADS", "fkAggregate", "Heads", {}, {}, "COUNT(EMP_HID)", {}, {}, {}, {}},
        };
        // FieldTypeValue is appended per row: the integer value of ftString for the lookup and
        // null for the others, so each row fills all eleven placeholders. RelationID is fixed at
        // 77 for every row.
        for (const QVariantList& r : rows)
            db->exec("insert into sysrelationfields (RelationName, FieldName, FieldKind, "
                     "DisplayLabel, FieldType, FieldSize, CalcFieldDetails, RelationID, "
                     "LookupKeyFields, LookUpResultField, LookupRelationName, KeyFields, "
                     "FieldTypeValue) values ('TEST_EMP', ?, ?, ?, ?, ?, ?, 77, ?, ?, ?, ?, ?)",
                     r + QVariantList{r[1] == "fkLookup" ? QVariant(int(ftString)) : QVariant()});
        // For Tcp, an administrator is created before zrmbsrv starts so that logOnToZrmbsrv can
        // log the connection on. For InProcess, both steps are skipped.
        if (GetParam() == Transport::Tcp) {
            ServerLogon::createAdministrator(db->location());
            server = std::make_unique<ZrmbsrvProcess>(db->location().fileName());
        }
        module = std::make_unique<TdmZRMB>(nullptr, connectionTo(*db, server.get()), QString());
        logOnToZrmbsrv(*module, server.get());
        employees = std::make_unique<TClientDataSet>(nullptr, "cdsEmployees");
        employees->setRemoteServer(module->Connection());
        QString provider;
        // The provider is keyed on EMP_HID and named TEST_EMP, the relation the field rows belong
        // to. The data set is left closed, so each test decides when it opens.
        module->RequestProvider(employees.get(), "EMP_HID", "TEST_EMP",
                                "select EMP_HID, SURNAME, FIRSTNAME, EMP_NUM from JOV_EMPLOYEE "
                                "order by EMP_HID",
                                "dbJOV", "", provider);
        employees->setProviderName(provider);
    }
    void TearDown() override {
        // The data set is released through the module while both still exist, and only then
        // dropped.
        module->ReleaseDataSet(employees.get());
        employees.reset();
        module.reset();
        server.reset();
        db.reset();
        Dialogs::install(nullptr);
        TerminateRequest::Clear();
    }

    std::unique_ptr<ServerTestDatabase> db;
    std::unique_ptr<ZrmbsrvProcess> server;
    std::unique_ptr<TdmZRMB> module;
    std::unique_ptr<TClientDataSet> employees;
};

TEST_P(VirtualFields, AreAddedFromTheRelationsRowsAndFilledFromMasksLookupsAndAggregates) {
    // OnCalcFields is set before AddVirtualFields so the chained handler can be seen to keep
    // "kept" for EMP_HID 1.
    employees->OnCalcFields = [](TClientDataSet& d) {
        if (d.FieldByName("EMP_HID")->AsInteger() == 1)
            d.FieldByName("FULLNAME")->setAsString("kept");
    };
    // AddVirtualFields opens the data set. An unknown type gives no field, the wide string field
    // is created as ftString, and the lookup takes the size of its result field.
    module->AddVirtualFields(employees.get(), "TEST_EMP", "dbRazaVoda", true, "dbJOV");
    ASSERT_TRUE(employees->Active());
    EXPECT_EQ(employees->FindField("BOGUS"), nullptr) << "no field for an unknown type";
    EXPECT_EQ(employees->FieldByName("FULLNAME")->DisplayLabel(), "Full name");
    EXPECT_EQ(employees->FieldByName("FULLNAME")->Size(), 120);
    EXPECT_EQ(employees->FieldByName("TAG")->FieldKind(), fkInternalCalc);
    EXPECT_EQ(employees->FieldByName("TAG")->DataType(), ftString);
    EXPECT_EQ(employees->FieldByName("BUDDY")->FieldKind(), fkLookup);
    EXPECT_EQ(employees->FieldByName("BUDDY")->Size(), 50) << "the size of the result field";
    // The handler registered for this data set carries the RelationID 77 of the field rows.
    ASSERT_NE(module->CalcMaskInfo().FindByDataSet(employees.get()), nullptr);
    EXPECT_EQ(module->CalcMaskInfo().FindByDataSet(employees.get())->Handler->ID, 77);

    const int count = db->value("select count(*) from JOV_EMPLOYEE").toInt();
    ASSERT_GT(count, 10) << "the last lookup must reach beyond the lookup's first packet";
    // HEADS is COUNT(EMP_HID) over the data set's records, so it must equal the table's row count.
    EXPECT_EQ(employees->FieldByName("HEADS")->AsInteger(), count);
    int rows = 0;
    for (employees->First(); !employees->Eof(); employees->Next(), ++rows) {
        const QString surname = employees->FieldByName("SURNAME")->AsString();
        const int id = employees->FieldByName("EMP_HID")->AsInteger();
        SCOPED_TRACE(id);
        EXPECT_EQ(employees->FieldByName("FULLNAME")->AsString(),
                  id == 1 ? "kept"
                          : surname + ", " + employees->FieldByName("FIRSTNAME")->AsString());
        EXPECT_EQ(employees->FieldByName("TAG")->AsString(),
                  "#" + employees->FieldByName("EMP_NUM")->AsString());
        EXPECT_EQ(employees->FieldByName("NOMASK")->AsString(), "");
        EXPECT_EQ(employees->FieldByName("BUDDY")->AsString(), surname);
    }
    EXPECT_EQ(rows, count);

    // The lookup relation is opened once and shared.
    EXPECT_EQ(module->OpenLookupRelation("TEST_EMP_NAMES", "dbJOV", true, 10),
              employees->FieldByName("BUDDY")->LookupDataSet.data());

    // After RemoveCalcHandler the masks no longer run, so reopening leaves TAG null.
    module->RemoveCalcHandler(employees.get());
    EXPECT_EQ(module->CalcMaskInfo().FindByDataSet(employees.get()), nullptr);
    employees->Close();
    employees->Open();
    EXPECT_TRUE(employees->FieldByName("TAG")->IsNull());
}

// Fields added to an already open data set leave it open and keep its data fields. A calculated
// field of type ftCursor is refused with nullptr. The lookup reuses the relation data set opened
// just before it, and the last record shows both new fields computed.
TEST_P(VirtualFields, CalculatedAndLookupFieldsJoinTheDataFieldsOfADataSet) {
    employees->Open();
    TField* upper = module->AddCalculatedField("UPPER_NAME", ftString, false, employees.get(), 50);
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(module->AddCalculatedField("NOTHING", ftCursor, false, employees.get(), 0), nullptr);
    employees->OnCalcFields = [](TClientDataSet& d) {
        d.FieldByName("UPPER_NAME")->setAsString(d.FieldByName("SURNAME")->AsString().toUpper());
    };
    TClientDataSet* names = module->OpenLookupRelation("TEST_EMP_NAMES", "dbJOV", false, 10);
    module->AddLookupField(employees.get(), "NAME_AGAIN", "EMP_HID", "EMP_HID", "SURNAME",
                           "TEST_EMP_NAMES", "", "dbJOV", 10, names, "");
    ASSERT_TRUE(employees->Active());
    employees->Last();
    const QString surname = employees->FieldByName("SURNAME")->AsString();
    EXPECT_EQ(employees->FieldByName("UPPER_NAME")->AsString(), surname.toUpper());
    EXPECT_EQ(employees->FieldByName("NAME_AGAIN")->AsString(), surname);
    EXPECT_NE(employees->FindField("EMP_NUM"), nullptr) << "every data field stays";
}

// The open data set keeps the old surname after the direct update until RefreshDataSet reads the
// rows again. A null data set is accepted without effect.
TEST_P(VirtualFields, RefreshDataSetReadsTheServersRowsAnew) {
    employees->Open();
    db->exec("update JOV_EMPLOYEE set SURNAME = 'Renamed' where EMP_HID = 1");
    EXPECT_NE(employees->FieldByName("SURNAME")->AsString(), "Renamed");
    RefreshDataSet(employees.get());
    RefreshDataSet(nullptr);
    ASSERT_TRUE(employees->Locate("EMP_HID", 1));
    EXPECT_EQ(employees->FieldByName("SURNAME")->AsString(), "Renamed");
}

// Runs the suite once per transport, with the names InProcess and Tcp.
JOV_INSTANTIATE_FOR_TRANSPORTS(VirtualFields);
