/*
 * Unit tests for the parameter-administration rules. They cover how module options are read from
 * ini text, how rights are resolved from named permissions, and what option text the modal edit
 * and add dialogs receive. They also cover which catalogue query each parameter mode builds, how
 * the relation tree is grouped, and the editor's argument defaults, row kinds, summary column
 * order and action enablement. Most tests are table-driven: each case feeds one input to a single
 * rule function and compares one result, and a trace or streamed message names the failing input.
 * The anonymous read helper is shared by the options and catalogue tests, so both parse ini text
 * the same way.
 */
#include "admin/Parameters_Extend.h"
#include "admin/Parameters_Main.h"
#include "admin/Parameters_Utils.h"
#include "admin/TParamCatalogue.h"
#include "admin/TParamEditorRules.h"
#include "platform/data/TField.h"
#include "platform/os/IniFile.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// Builds fresh options on every call, so no case inherits a value read for an earlier one; the
// text is taken as Latin-1.
TParamModuleOptions read(const char* text) {
    TParamModuleOptions options;
    options.Read(IniFile::fromText(QString::fromLatin1(text)));
    return options;
}

} // namespace

TEST(ParamModuleOptions, DefaultsAndWhatEachSectionReads) {
    // With no sections every field keeps its default; these are the values each later case starts
    // from before a section overrides them.
    const TParamModuleOptions none = read("");
    EXPECT_FALSE(none.ModalMode);
    EXPECT_EQ(none.ParamGroup, -1);
    EXPECT_EQ(none.ParameterMode, 0);
    EXPECT_TRUE(none.AllowParameterSelect);
    EXPECT_FALSE(none.ShowModalToolbar);
    EXPECT_TRUE(none.GridVisible);
    EXPECT_FALSE(none.Height.has_value());
    EXPECT_FALSE(none.CaptionGiven);

    // Once ParamsGroupHeader is set under Control, the later sections are not applied:
    // ParameterMode, SystemGroup and CaptionGiven keep their defaults even though all three keys
    // are present.
    const TParamModuleOptions header = read("[Control]\nParamsGroupHeader=1\n"
                                            "[Params]\nParameterMode=2\nSystemGroup=JOV\n"
                                            "[Options]\nCaption=Lists\n");
    EXPECT_TRUE(header.ParamsGroupHeader);
    EXPECT_EQ(header.ParameterMode, 0) << "a group header reads nothing after Control";
    EXPECT_TRUE(header.SystemGroup.isEmpty());
    EXPECT_FALSE(header.CaptionGiven);

    // Each row gives the ini text and the four fields expected after reading it. A field a row
    // does not set keeps its default. The toolbar comes on in modal parameter mode 1 without the
    // key, ModalMode=2 also counts as modal, and the last row shows UseSecurity=true does not
    // enable security where UseSecurity=1 does.
    struct Case {
        const char* text;
        bool toolbar, bounds, gridVisible, hide;
    };
    const Case cases[] = {
        // ShowModalToolbar and the bounds need ModalMode; the toolbar also mode 1.
        {"[Options]\nShowModalToolbar=1\nHeight=300\n", false, false, true, false},
        {"[Control]\nModalMode=1\n[Options]\nShowModalToolbar=1\nHeight=300\n", false, true, true,
         false},
        {"[Control]\nModalMode=2\n[Params]\nParameterMode=1\n[Options]\nHeight=300\n", true, true,
         true, false},
        {"[Control]\nModalMode=1\n[Params]\nParameterMode=1\n[Options]\nShowModalToolbar=0\n",
         false, false, true, false},
        // SingleParameter is read only in mode 1.
        {"[SingleParameter]\nGridVisible=0\n", false, false, true, false},
        {"[Params]\nParameterMode=1\n[SingleParameter]\nGridVisible=0\n", false, false, false,
         false},
        // HideNoAccessNodes needs UseSecurity and a mode other than 1.
        {"[Security]\nHideNoAccessNodes=1\n", false, false, true, false},
        {"[Security]\nUseSecurity=1\nHideNoAccessNodes=1\n", false, false, true, true},
        {"[Params]\nParameterMode=1\n[Security]\nUseSecurity=1\nHideNoAccessNodes=1\n", false,
         false, true, false},
        {"[Security]\nUseSecurity=true\nHideNoAccessNodes=1\n", false, false, true, false},
    };
    for (const Case& c : cases) {
        // Attaches the row's ini text to any failing expectation so the row can be found.
        SCOPED_TRACE(c.text);
        const TParamModuleOptions o = read(c.text);
        EXPECT_EQ(o.ShowModalToolbar, c.toolbar);
        EXPECT_EQ(o.Height.has_value(), c.bounds);
        EXPECT_EQ(o.GridVisible, c.gridVisible);
        EXPECT_EQ(o.HideNoAccessNodes, c.hide);
    }

    // In modal mode all four bounds are taken, along with Options and DataOptions values.
    const TParamModuleOptions modal =
        read("[Control]\nModalMode=1\n[Options]\nHeight=300\nWidth=400\nLeft=5\nTop=7\n"
             "Caption=Pick\nAllowParameterSelect=0\n[DataOptions]\nAutoEdit=1\n");
    EXPECT_EQ(modal.Height, 300);
    EXPECT_EQ(modal.Width, 400);
    EXPECT_EQ(modal.Left, 5);
    EXPECT_EQ(modal.Top, 7);
    EXPECT_TRUE(modal.CaptionGiven);
    EXPECT_EQ(modal.Caption, "Pick");
    EXPECT_FALSE(modal.AllowParameterSelect);
    EXPECT_TRUE(modal.AutoEdit);
}

TEST(ParamRights, AllAloneGivesEveryBitTheOthersOnlyTheirOwn) {
    // Runs GetParamRights with a checker that logs every permission name asked and answers from
    // the held set; returns the rights as an int together with that log.
    const auto rightsHolding = [](QSet<QString> held) {
        QStringList asked;
        const TParamRights rights = GetParamRights("Depts", [&](const QString& code) {
            asked << code;
            return held.contains(code);
        });
        return std::pair{int(rights), asked};
    };
    EXPECT_EQ(GetParamRightName("Depts", TParamRight::Delete), "Params_Depts_Delete");
    // Holding only the All permission gives 31, all five low bits, and the checker is asked
    // nothing after it.
    const auto [all, askedForAll] = rightsHolding({"Params_Depts_All"});
    EXPECT_EQ(all, 31);
    EXPECT_EQ(askedForAll, QStringList({"Params_Depts_All"})) << "nothing asked after All";
    // The four separate rights together give 29, which is 31 without the bit 2 that only All adds;
    // Edit alone is bit 8.
    EXPECT_EQ(rightsHolding({"Params_Depts_View", "Params_Depts_Add", "Params_Depts_Edit",
                             "Params_Depts_Delete"})
                  .first,
              29);
    EXPECT_EQ(rightsHolding({"Params_Depts_Edit"}).first, 8);
    // A permission for another parameter name grants nothing.
    EXPECT_EQ(rightsHolding({"Params_Other_All"}).first, 0);
}

TEST(ParamModal, OptionTextsInTheirFixedOrder) {
    // Option texts use CRLF line ends and a fixed key order, and the edit text names the select
    // field under both Options and SingleParameter.
    EXPECT_EQ(
        EditParameterOptions("Depts", "DEPT_CODE", false),
        "[Params]\r\nParameterMode=1\r\nParameterName=Depts\r\n"
        "[Options]\r\nAllowParameterSelect=0\r\nShowModalToolbar=1\r\nSelectField=DEPT_CODE\r\n"
        "[SingleParameter]\r\nSelectField=DEPT_CODE\r\n");
    // Passing true only appends a Security section with UseSecurity=1; everything before it is
    // unchanged.
    EXPECT_EQ(
        EditParameterOptions("Depts", "DEPT_CODE", true),
        "[Params]\r\nParameterMode=1\r\nParameterName=Depts\r\n"
        "[Options]\r\nAllowParameterSelect=0\r\nShowModalToolbar=1\r\nSelectField=DEPT_CODE\r\n"
        "[SingleParameter]\r\nSelectField=DEPT_CODE\r\n[Security]\r\nUseSecurity=1\r\n");
    // The add text leaves SelectField out of Options and instead hides the grid and asks for an
    // initial insert under SingleParameter.
    EXPECT_EQ(AddParameterOptions("Depts", "DEPT_CODE", false),
              "[Params]\r\nParameterMode=1\r\nParameterName=Depts\r\n"
              "[Options]\r\nAllowParameterSelect=0\r\nShowModalToolbar=1\r\n"
              "[SingleParameter]\r\nSelectField=DEPT_CODE\r\nGridVisible=0\r\nInitialInsert=1\r\n");
    EXPECT_TRUE(AddParameterOptions("Depts", "DEPT_CODE", true)
                    .endsWith("InitialInsert=1\r\n[Security]\r\nUseSecurity=1\r\n"))
        << "an add checked for rights keeps to the user's rights in the dialog";

    // Round trip through the same reader: the modal flag, initial insert, hidden grid and select
    // field all survive, and UseSecurity stays false because false was passed.
    TParamModuleOptions read;
    read.Read(
        IniFile::fromText(SetModalMode(AddParameterOptions("Depts", "DEPT_CODE", false), true)));
    EXPECT_TRUE(read.ModalMode);
    EXPECT_TRUE(read.InitialInsert);
    EXPECT_FALSE(read.GridVisible);
    EXPECT_EQ(read.SelectField, "DEPT_CODE");
    EXPECT_FALSE(read.UseSecurity);
    TParamModuleOptions off;
    // SetModalMode with false overrides a ModalMode=1 already in the text.
    off.Read(IniFile::fromText(SetModalMode("[Control]\r\nModalMode=1\r\n", false)));
    EXPECT_FALSE(off.ModalMode);
}

TEST(ParamCatalogue, QueryPerModeWithEveryOptionAParameter) {
    const auto query = [](const char* text) { return CatalogueQuery(read(text)); };
    // With no options the catalogue joins SysRelations, orders by display name then relation
    // description, and binds nothing.
    const TParamCatalogueQuery all = query("");
    EXPECT_TRUE(all.CommandText.contains("INNER JOIN SysRelations"));
    EXPECT_TRUE(all.CommandText.endsWith("ORDER BY p.DisplayName, r.RelationDescription"));
    EXPECT_TRUE(all.Params.isEmpty());

    // The system group goes into a bound :SystemGroup parameter, not into the SQL text.
    const TParamCatalogueQuery group = query("[Params]\nSystemGroup=JOV\n");
    EXPECT_TRUE(group.CommandText.contains("WHERE p.SystemGroup = :SystemGroup ORDER BY"));
    ASSERT_EQ(group.Params.size(), 1);
    EXPECT_EQ(group.Params[0].second, Variant("JOV"));

    // With both filters, ParamGroup is bound second and read as an integer.
    const TParamCatalogueQuery both = query("[Params]\nSystemGroup=JOV\nParamGroup=3\n");
    EXPECT_TRUE(both.CommandText.contains("p.ParamGroup = :ParamGroup"));
    ASSERT_EQ(both.Params.size(), 2);
    EXPECT_EQ(both.Params[1].second, Variant(3));

    // Mode 1 selects a single parameter by name, and the query ends at its WHERE with no ORDER BY.
    const TParamCatalogueQuery single = query("[Params]\nParameterMode=1\nParameterName=Depts\n");
    EXPECT_TRUE(single.CommandText.endsWith("WHERE p.ParameterName = :ParameterName"));
    EXPECT_EQ(single.Params.value(0).second, Variant("Depts"));

    // Mode 2 splits SystemGroup on commas and strips single or double outer quotes. Each entry
    // gets its own numbered placeholder. The third entry keeps its inner quotes and trailing text
    // as a bound value, so none of it reaches the SQL.
    const TParamCatalogueQuery groups =
        query("[Params]\nParameterMode=2\nSystemGroup='A', \"B\",'x'') OR 1=1 --'\n");
    EXPECT_TRUE(groups.CommandText.contains("LEFT JOIN SysRelations r ON r.RelationName"));
    EXPECT_TRUE(groups.CommandText.contains(
        "WHERE p.SystemGroup IN (:SystemGroup1, :SystemGroup2, :SystemGroup3)"));
    EXPECT_TRUE(groups.CommandText.endsWith("ORDER BY p.SystemGroup, p.DisplayName"));
    EXPECT_FALSE(groups.CommandText.contains("OR 1=1")) << "a hostile name stays a value";
    ASSERT_EQ(groups.Params.size(), 3);
    EXPECT_EQ(groups.Params[0].second, Variant("A"));
    EXPECT_EQ(groups.Params[1].second, Variant("B"));
    EXPECT_EQ(groups.Params[2].second, Variant("x'') OR 1=1 --"));
    // Mode 2 with no groups filters on 1 = 0, so the query returns no rows instead of every group.
    EXPECT_TRUE(query("[Params]\nParameterMode=2\n").CommandText.contains("WHERE 1 = 0"));
    // Quotes are stripped at the outer ends of the whole text and around each comma.
    EXPECT_EQ(SystemGroupList("A','B"), QStringList({"A", "B"})) << "as the ini reads 'A','B'";

    // Mode 7 builds no query text at all.
    const TParamCatalogueQuery server = query("[Params]\nParameterMode=7\n");
    EXPECT_TRUE(server.CommandText.isEmpty()) << "the server's own relation";
    EXPECT_EQ(QString::fromLatin1(TParamCatalogueQuery::RelationName), "PARAMS_SysParameters");
}

TEST(ParamCatalogue, TheTreeStartsAGroupWheneverTheGroupChanges) {
    // A group node is emitted whenever a row's group differs from the previous row's, not once per
    // distinct group. Here A appears twice because B comes between, and the rows keep their input
    // order.
    const QList<TParamTreeNode> nodes = BuildParamTree({{"A", "Departments", "rel_dept"},
                                                        {"B", "Grades", "TJOV_frmParams_Grades"},
                                                        {"A", "Titles", "rel_titles"},
                                                        {"A", "Work groups", "rel_wg"}});
    QStringList shown;
    for (const TParamTreeNode& n : nodes)
        shown << (n.Group ? "[" + n.Caption + "]" : n.Caption + "=" + n.RelationName);
    EXPECT_EQ(shown,
              QStringList({"[A]", "Departments=rel_dept", "[B]", "Grades=TJOV_frmParams_Grades",
                           "[A]", "Titles=rel_titles", "Work groups=rel_wg"}));
    EXPECT_TRUE(BuildParamTree({}).isEmpty());
}

TEST(ParamEditorRules, ArgumentDefaults) {
    // Wraps a field type and value in the DefaultValues section that GetArgumentDefault reads.
    const auto arguments = [](const char* type, const char* value) {
        return QStringLiteral("[DefaultValues]\nFieldType=%1\nFieldValue=%2\n")
            .arg(QLatin1String(type), QLatin1String(value));
    };
    // Bad integer, BCD or float text gives -1, while an unreadable boolean gives false. Dates read
    // day/month/year and a bad datetime gives TDateTime(0). An empty string value stays a string,
    // but a missing FieldValue, a missing section, currency or an unknown type gives null.
    struct Case {
        QString text;
        Variant value;
    };
    const Case cases[] = {
        {arguments("ftString", ""), QString()},
        {arguments("ftString", "Dublin"), QString("Dublin")},
        {arguments("ftInteger", "x"), -1},
        {arguments("ftSmallint", "12"), 12},
        {arguments("ftBCD", ""), -1},
        {arguments("ftBoolean", "1"), true},
        {arguments("ftBoolean", "maybe"), false},
        {arguments("ftFloat", ""), -1.0},
        {arguments("ftFloat", "2.5"), 2.5},
        {arguments("ftDate", "16/12/2026"), TDateTime::encodeDate(2026, 12, 16)},
        {arguments("ftDateTime", "nonsense"), TDateTime(0)},
        {arguments("ftCurrency", "10"), Variant::null()},
        {arguments("ftNoSuchType", "10"), Variant::null()},
        {"[DefaultValues]\nFieldType=ftString\n", Variant::null()},
        {"[Other]\nFieldType=ftString\nFieldValue=a\n", Variant::null()},
        {"", Variant::null()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetArgumentDefault(c.text), c.value) << c.text.toStdString();
}

TEST(ParamEditorRules, RowKindFirstRuleThatFits) {
    // Each field is built to reach one rule; LOOK and CALC are one-character strings like FLAG
    // that differ only in field kind.
    TClientDataSet ds;
    const auto add = [&](const char* name, TFieldType type, int size = 0,
                         TFieldKind kind = fkData) { return ds.AddField(name, type, size, kind); };
    add("FLAG", ftString, 1);
    // Identical to FLAG except for its display width of 5, which keeps it from being a check row.
    add("WIDE_FLAG", ftString, 1)->setDisplayWidth(5);
    add("CODE", ftInteger);
    add("RATE", ftCurrency);
    add("RATIO", ftFloat);
    add("NOTES", ftMemo);
    add("PICTURE", ftBlob);
    add("START", ftDate);
    add("AT", ftDateTime);
    add("NAME", ftString, 40);
    add("LOOK", ftString, 1, fkLookup);
    add("CALC", ftString, 1, fkCalculated);
    // An explicit paramFieldType decides first: 2 or 3 gives a button, and 1 on a lookup field
    // gives a lookup. Otherwise a calculated field is plain, currency and dates get their own
    // kinds, memo and blob share Blob, and integers, floats and long strings stay plain.
    struct Case {
        const char* field;
        std::optional<int> paramFieldType;
        InspectorRowKind kind;
    };
    const Case cases[] = {
        {"FLAG", std::nullopt, InspectorRowKind::Check},
        {"WIDE_FLAG", std::nullopt, InspectorRowKind::Plain},
        {"FLAG", 2, InspectorRowKind::Button},
        {"LOOK", 3, InspectorRowKind::Button},
        {"LOOK", 1, InspectorRowKind::Lookup},
        {"CALC", std::nullopt, InspectorRowKind::Plain},
        {"CODE", std::nullopt, InspectorRowKind::Plain},
        {"RATE", std::nullopt, InspectorRowKind::Currency},
        {"RATIO", std::nullopt, InspectorRowKind::Plain},
        {"NOTES", std::nullopt, InspectorRowKind::Blob},
        {"PICTURE", std::nullopt, InspectorRowKind::Blob},
        {"START", std::nullopt, InspectorRowKind::Date},
        {"AT", std::nullopt, InspectorRowKind::Date},
        {"NAME", std::nullopt, InspectorRowKind::Plain},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParamRowKind(*ds.FieldByName(c.field), c.paramFieldType), c.kind)
            << c.field << " " << c.paramFieldType.value_or(-1);
}

TEST(ParamEditorRules, SummaryColumnOrder) {
    const QStringList fields = {"A", "B", "C", "D"};
    const auto detail = [](const char* field, int order) {
        TParamFieldDetail d;
        d.FieldName = field;
        d.SummaryDisplayOrder = order;
        return d;
    };
    // Names are matched case-insensitively, since detail d places column D.
    EXPECT_EQ(SummaryColumnOrder(fields,
                                 {detail("d", 1), detail("B", 2), detail("A", 3), detail("C", 4)}),
              QStringList({"D", "B", "A", "C"}))
        << "with every field detailed: the summary order";
    // Two details: D, then A, goes to position 2, whatever their summary order says.
    EXPECT_EQ(SummaryColumnOrder(fields, {detail("A", 2), detail("D", 1)}),
              QStringList({"B", "D", "A", "C"}));
    // A detail naming no field, or no details at all, leaves the field order as given.
    EXPECT_EQ(SummaryColumnOrder(fields, {detail("Z", 1)}), fields) << "no such field";
    EXPECT_EQ(SummaryColumnOrder(fields, {}), fields);
}

TEST(ParamEditorRules, ActionsByRightsAndState) {
    // In browse, Add needs only its right, while Edit and Delete also need a non-empty set. In
    // edit or insert, Add and Edit turn off and Post and Cancel turn on for each right tested, and
    // Delete stays on when its right is held. View alone enables nothing.
    struct Case {
        TParamRights rights;
        TDataSetState state;
        bool empty;
        TParamActionStates expected; // Add, Edit, Delete, Post, Cancel
    };
    const TParamRights none;
    const Case cases[] = {
        {none, dsBrowse, false, {false, false, false, false, false}},
        {TParamRight::View, dsBrowse, false, {false, false, false, false, false}},
        {TParamRight::Add, dsBrowse, true, {true, false, false, false, false}},
        {TParamRight::Add, dsBrowse, false, {true, false, false, false, false}},
        {TParamRight::Add, dsEdit, false, {false, false, false, true, true}},
        {TParamRight::Edit, dsBrowse, true, {false, false, false, false, false}},
        {TParamRight::Edit, dsBrowse, false, {false, true, false, false, false}},
        {TParamRight::Edit, dsEdit, false, {false, false, false, true, true}},
        {TParamRight::Delete, dsBrowse, true, {false, false, false, false, false}},
        {TParamRight::Delete, dsBrowse, false, {false, false, true, false, false}},
        {TParamRight::Delete, dsEdit, false, {false, false, true, true, true}},
        {AllParamRights, dsBrowse, true, {true, false, false, false, false}},
        {AllParamRights, dsBrowse, false, {true, true, true, false, false}},
        {AllParamRights, dsInsert, false, {false, false, true, true, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParamActionStates(c.rights, c.state, c.empty), c.expected)
            << int(c.rights) << " state " << c.state << " empty " << c.empty;
}
