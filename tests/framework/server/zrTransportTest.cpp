/*
 * Checks that a dataset packed into a TzrTransportPackage and serialised with toBytes comes back
 * through DataSetFromVariant with its fields, rows, field properties and lookup datasets. This
 * includes a lookup whose source dataset has a lookup of its own. It also checks the other
 * accepted input, a bare encoded data packet, and the nullptr results for an out-of-range or empty
 * item. Malformed bytes raise EWireError, while a well-formed value of the wrong kind raises
 * Exception with a fixed message.
 */
#include "framework/server/zrTransport.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TField.h"
#include "platform/wire/WireCodec.h"

#include <gtest/gtest.h>

namespace {

// Employees whose department is a lookup into departments, whose location is a lookup into
// locations: a package with a lookup inside a lookup.
class TransportPackage : public ::testing::Test {
protected:
    // Each dataset gets its fields before CreateDataSet and its rows after it. Departments looks
    // up LOCATION through LOC_ID, and employees looks up DEPARTMENT through DEPT_ID.
    void SetUp() override {
        locations.FieldDefs().append({"LOC_ID", ftInteger});
        locations.FieldDefs().append({"LOC_NAME", ftString, 30});
        locations.CreateDataSet();
        add(locations, {1, "Dublin"});
        add(locations, {2, "Cork"});

        departments.AddField("DEPT_ID", ftInteger);
        departments.AddField("DEPT_NAME", ftString, 30)->setDisplayLabel("Department");
        departments.AddField("LOC_ID", ftInteger);
        lookup(departments, "LOCATION", "LOC_ID", locations, "LOC_NAME");
        departments.CreateDataSet();
        add(departments, {10, "Finance", 2});
        add(departments, {20, "Sales", 1});

        employees.AddField("EMP_HID", ftInteger);
        employees.AddField("SURNAME", ftString, 40)->setDisplayWidth(12);
        employees.AddField("DEPT_ID", ftInteger);
        lookup(employees, "DEPARTMENT", "DEPT_ID", departments, "DEPT_NAME");
        employees.CreateDataSet();
        add(employees, {1, "Kelly", 10});
        add(employees, {2, "Walsh", 20});
        // A null DEPT_ID gives the lookup nothing to find, and the round trip expects it to read
        // back as an empty string.
        add(employees, {3, "Lynch", Variant::null()});
        // This is set after the rows are posted, so the read-only flag is a field property that
        // must survive the round trip.
        employees.FieldByName("EMP_HID")->setReadOnly(true);
    }

    // Values are matched only to data fields, in field order, so lookup fields take no entry. For
    // example, {10, "Finance", 2} fills DEPT_ID, DEPT_NAME and LOC_ID and skips LOCATION.
    static void add(TClientDataSet& ds, const VariantList& values) {
        ds.Append();
        int i = 0;
        for (const auto& field : ds.Fields())
            if (field->FieldKind() == fkData)
                field->setValue(values[i++]);
        ds.Post();
    }
    // The key field has the same name in both datasets, so one name serves as both KeyFields and
    // LookupKeyFields.
    static void lookup(TClientDataSet& ds, const char* name, const char* key,
                       TClientDataSet& source, const char* result) {
        TField* f = ds.AddField(name, ftString, 30, fkLookup);
        f->KeyFields = key;
        f->LookupKeyFields = key;
        f->LookupResultField = result;
        f->LookupDataSet = &source;
    }
    // Walks from First to Eof, which moves the dataset's current record.
    static QStringList column(TClientDataSet& ds, const char* field) {
        QStringList values;
        for (ds.First(); !ds.Eof(); ds.Next())
            values << ds.FieldByName(field)->AsString();
        return values;
    }
    // Only employees is added to the package. The departments and locations it depends on must
    // reach the result through DataSetToItem.
    QByteArray packageBytes() {
        TzrTransportPackage package;
        package.Packages.append(DataSetToItem(employees));
        return package.toBytes();
    }

    TClientDataSet locations{nullptr, "locations"};
    TClientDataSet departments{nullptr, "departments"};
    TClientDataSet employees{nullptr, "employees"};
};

} // namespace

TEST_F(TransportPackage, RoundTripRebuildsFieldsRowsAndNestedLookups) {
    const std::unique_ptr<TClientDataSet> ds = DataSetFromVariant(packageBytes());
    ASSERT_TRUE(ds);
    EXPECT_EQ(column(*ds, "SURNAME"), QStringList({"Kelly", "Walsh", "Lynch"}));
    EXPECT_EQ(column(*ds, "DEPARTMENT"), QStringList({"Finance", "Sales", ""}));
    EXPECT_TRUE(ds->FieldByName("EMP_HID")->ReadOnly());
    EXPECT_EQ(ds->FieldByName("SURNAME")->DisplayWidth(), 12);
    EXPECT_EQ(ds->ChangeCount(), 0) << "the rows arrive as fetched rows";

    TField* department = ds->FieldByName("DEPARTMENT");
    ASSERT_EQ(department->FieldKind(), fkLookup);
    TClientDataSet* departmentsCopy = department->LookupDataSet;
    ASSERT_TRUE(departmentsCopy);
    // The lookup points at a new dataset, not at the fixture's departments.
    EXPECT_NE(departmentsCopy, &departments);
    EXPECT_EQ(departmentsCopy->parent(), ds.get()) << "freed with the dataset";
    EXPECT_EQ(departmentsCopy->FieldByName("DEPT_NAME")->DisplayLabel(), "Department");
    // The department rows are Finance with LOC_ID 2 and Sales with LOC_ID 1, so the nested lookup
    // gives Cork, then Dublin.
    EXPECT_EQ(column(*departmentsCopy, "LOCATION"), QStringList({"Cork", "Dublin"}))
        << "the lookup's own lookup resolved the same way";
}

TEST_F(TransportPackage, AnItemWithoutSubItemsOrABarePacketIsTheDatasetItself) {
    TzrTransportPackage package;
    package.Packages.append({"plain", std::nullopt, locations.Data(), {}});
    const std::unique_ptr<TClientDataSet> fromPackage = DataSetFromVariant(package.toBytes());
    EXPECT_EQ(column(*fromPackage, "LOC_NAME"), QStringList({"Dublin", "Cork"}));

    const std::unique_ptr<TClientDataSet> fromPacket =
        DataSetFromVariant(WireCodec::encode(locations.Data()));
    EXPECT_EQ(column(*fromPacket, "LOC_NAME"), QStringList({"Dublin", "Cork"}));

    // PackageDataSet returns nullptr rather than raising, both for an index past the end and for
    // an empty package.
    EXPECT_EQ(PackageDataSet(package, 1), nullptr) << "beyond the last item";
    EXPECT_EQ(PackageDataSet(TzrTransportPackage{}, 0), nullptr);
    EXPECT_EQ(ItemToDataSet(TzrTransportItem{}), nullptr) << "an item without a dataset";
}

TEST_F(TransportPackage, AnyOtherValueIsRefusedWithItsMessage) {
    // The first value is a well-formed encoding of a number and is refused with Exception. The
    // second is an empty byte array, which the decoder itself rejects with EWireError.
    for (const Variant& value : {Variant(WireCodec::encode(Variant(42))), Variant(QByteArray())}) {
        try {
            DataSetFromVariant(value);
            FAIL() << value.debugText().toStdString();
        } catch (const EWireError&) {
            EXPECT_TRUE(value.toBytes().isEmpty()) << "only the empty array is malformed";
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), "Component in OLEVariant is not descendant of the TDataSet or "
                                   "TzrTransportPackage");
        }
    }
}

TEST_F(TransportPackage, TruncatedOrExtendedBytesAreMalformed) {
    const QByteArray bytes = packageBytes();
    // Every proper prefix, from zero bytes up to one byte short of the whole array, must fail to
    // decode.
    for (qsizetype length = 0; length < bytes.size(); ++length)
        EXPECT_THROW(DataSetFromVariant(bytes.left(length)), EWireError) << length;
    EXPECT_THROW(DataSetFromVariant(bytes + '\0'), EWireError) << "the whole array is read";
}

TEST_F(TransportPackage, FieldsOfNoKnownTypeOrKindAreMalformed) {
    // Builds a package whose single item carries one sub-item with the given field description, so
    // the bytes around that field can be altered.
    const auto withField = [&](const TzrTransportField& field) {
        TzrTransportPackage package;
        package.Packages.append({"x", std::nullopt, locations.Data(), {{"f", field, {}, {}}}});
        return package.toBytes();
    };
    TzrTransportField good;
    good.Name = "LOC_NAME";
    good.Size = 30;
    EXPECT_NO_THROW(DataSetFromVariant(withField(good)));

    // These edits rely on the default field encoding its type and kind as the texts ftString and
    // fkData. Changing one letter produces a name that no type or kind has.
    QByteArray unknownType = withField(good);
    unknownType.replace("ftString", "ftStrinx");
    EXPECT_THROW(DataSetFromVariant(unknownType), EWireError);
    QByteArray unknownKind = withField(good);
    unknownKind.replace("fkData", "fkDatx");
    EXPECT_THROW(DataSetFromVariant(unknownKind), EWireError);
    good.Name.clear();
    EXPECT_THROW(DataSetFromVariant(withField(good)), EWireError) << "a field without a name";
}
