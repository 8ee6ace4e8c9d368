/*
 * Loads JSON report designs into the staff fixture's report and checks both the settings that land
 * on it and what it then prints. Loaded wires the fixture's pipeline and two named handlers into
 * the bindings before any load, and designs refer to them only by name. The cases cover a full
 * design with a group, a sum, a system variable and handlers, a sub-report reading its own
 * pipeline, and designs that must fail with a message that begins with the file name handed to
 * Load.
 */
#include "ReportFixture.h"
#include "platform/report/TppDesignLoader.h"
#include "platform/report/TppGraphic.h"
#include "platform/report/TppSubReport.h"

#include <gtest/gtest.h>

namespace {

// Staff by department as a design: page set-up, a group, a sum, a handler and a sub-report.
const char* kStaffDesign = R"({
 "name": "ppStaff", "units": "mm", "passes": 2, "pipeline": "MasterData",
 "paper": {"name": "Letter", "width": 215.9, "height": 279.4, "orientation": "landscape",
           "margins": {"top": 6.35, "bottom": 6.35, "left": 12.7, "right": 7.62}},
 "groups": [{"name": "grpDept", "breakField": "DEPT", "keepTogether": true, "newPage": true,
   "header": {"height": 6, "components": [
     {"kind": "dbText", "name": "txtDept", "field": "DEPT", "width": 60, "height": 5,
      "onGetText": "Shout"}]},
   "footer": {"height": 6, "components": [
     {"kind": "dbCalc", "name": "sumDays", "field": "DAYS", "resetGroup": "grpDept",
      "format": "#0.00", "left": 100, "width": 30, "height": 5, "alignment": "right"}]}}],
 "bands": [
  {"band": "header", "height": 10, "components": [
    {"kind": "label", "name": "lblTitle", "caption": "Staff", "width": 50, "height": 5,
     "font": {"name": "Arial", "size": 14, "bold": true, "color": "navy"}},
    {"kind": "systemVariable", "name": "varPage", "varType": "pageSetDesc", "left": 150,
     "width": 40, "height": 5}]},
  {"band": "detail", "height": 5, "beforePrint": "Count", "components": [
    {"kind": "dbText", "name": "txtName", "field": "NAME", "width": 60, "height": 5},
    {"kind": "dbText", "name": "txtDays", "field": "DAYS", "format": "#0.00", "left": 100,
     "width": 30, "height": 5, "tag": 7},
    {"kind": "line", "name": "lnDays", "position": "left", "style": "dot", "left": 99,
     "width": 1, "height": 5},
    {"kind": "shape", "name": "shpMark", "brushStyle": "backwardDiagonal", "penStyle": "none",
     "brushColor": "#c0c0c0", "left": 140, "width": 4, "height": 4, "visible": false}]}]
})";

// Holds the three-record staff report and the bindings a design may name; details counts the calls
// to the "Count" band handler.
struct Loaded {
    // Two departments: Sales with 1.5 + 2 = 3.5 days and Stores with 4.25, which the group footer
    // sum is expected to print.
    StaffReport staff{{{"Sales", "Ann", 1.5}, {"Sales", "Bob", 2}, {"Stores", "Cy", 4.25}}};
    TppDesignBindings bindings;
    int details = 0;

    Loaded() {
        // Only the name "MasterData" resolves here; the sub-report test adds "Lines" before
        // loading, and any other name fails as an unknown pipeline.
        bindings.Pipelines = {{QStringLiteral("MasterData"), &staff.pipeline}};
        bindings.GetText = {
            {QStringLiteral("Shout"), [](TppComponent&, QString& text) { text = text.toUpper(); }}};
        // The handler captures this, so a copy of Loaded would still count into the original's
        // details.
        bindings.BandEvents = {{QStringLiteral("Count"), [this](TppBand&) { ++details; }}};
    }
    void load(const QByteArray& json) {
        // The file name given here is what every error message is expected to start with.
        TppDesignLoader::Load(json, QStringLiteral("ppStaff.json"), staff.report, bindings);
    }
};

} // namespace

TEST(DesignLoader, ADesignLaysOutThePageGroupsComponentsAndBindsItsHandlers) {
    Loaded l;
    // The fixture's own layout is replaced by the design's.
    l.load(kStaffDesign);
    TppReport& r = l.staff.report;
    EXPECT_EQ(r.UserName, "ppStaff");
    // "passes": 2 becomes the two-pass setting, which lets the page variable know the total page
    // count.
    EXPECT_EQ(r.PassSetting, TppPassSetting::psTwoPass);
    EXPECT_EQ(r.PrinterSetup.PaperName, "Letter");
    EXPECT_EQ(r.PrinterSetup.Orientation, TppOrientation::poLandscape);
    EXPECT_DOUBLE_EQ(r.PrinterSetup.MarginLeft, 12.7);
    EXPECT_DOUBLE_EQ(r.PrinterSetup.MarginRight, 7.62);
    ASSERT_EQ(r.Groups().size(), 1);
    EXPECT_TRUE(r.Groups()[0]->NewPage);
    EXPECT_TRUE(r.Groups()[0]->KeepTogether);
    auto* title = r.FindComponent<TppLabel>(QStringLiteral("lblTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->Font.Bold);
    // The colour name "navy" is expected to come out as Qt::darkBlue.
    EXPECT_EQ(title->Font.Color, QColor(Qt::darkBlue));
    EXPECT_EQ(r.FindComponent<TppDBText>(QStringLiteral("txtDays"))->Tag, 7);
    auto* mark = r.FindComponent<TppShape>(QStringLiteral("shpMark"));
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->Visible);
    // The design's "backwardDiagonal" maps to Qt::BDiagPattern, and the line's "dot" style maps to
    // Qt::DotLine.
    EXPECT_EQ(mark->BrushStyle, Qt::BDiagPattern);
    EXPECT_EQ(r.FindComponent<TppLine>(QStringLiteral("lnDays"))->Style, Qt::DotLine);
    // resetGroup is resolved by name to the group object the loader created, not kept as text.
    EXPECT_EQ(r.FindComponent<TppDBCalc>(QStringLiteral("sumDays"))->ResetGroup, r.Groups()[0]);

    const TppPageListDevice pages = l.staff.print();
    // The "Shout" handler upper-cases each department name as its group header prints.
    EXPECT_EQ(textsOf(pages, "txtDept"), QStringList({"SALES", "STORES"}));
    // The sum resets per department: 1.5 + 2 = 3.50 for Sales and 4.25 for Stores, both shown with
    // the "#0.00" format.
    EXPECT_EQ(textsOf(pages, "sumDays"), QStringList({"3.50", "4.25"}));
    // newPage on the group gives each department its own page, so there are two pages, each told
    // it is one of two.
    EXPECT_EQ(textsOf(pages, "varPage"), QStringList({"Page 1 of 2", "Page 2 of 2"}));
    EXPECT_EQ(l.details, 6); // three records in each of two passes
}

TEST(DesignLoader, ASubReportPrintsItsOwnPipelineInsideTheBand) {
    Loaded l;
    TClientDataSet lines;
    fillStaff(lines, {{"x", "first", 1}, {"x", "second", 2}});
    TDataSource source(nullptr, QStringLiteral("dsLines"), &lines);
    TppDBPipeline pipeline(QStringLiteral("Lines"), &source);
    l.bindings.Pipelines.insert(QStringLiteral("Lines"), &pipeline);
    // Both child records share DEPT "x", so the child's group breaks once and its footer prints a
    // single sum per run.
    l.load(R"({"pipeline": "MasterData", "bands": [{"band": "detail", "height": 5, "components": [
      {"kind": "subReport", "name": "srLines", "width": 90, "height": 5, "report": {
        "pipeline": "Lines", "groups": [{"name": "grpLines", "breakField": "DEPT",
          "footer": {"height": 5, "components": [{"kind": "dbCalc", "name": "sumLines",
            "field": "DAYS", "resetGroup": "grpLines", "width": 20, "height": 5}]}}],
        "bands": [{"band": "detail", "height": 5, "components": [
          {"kind": "dbText", "name": "txtLine", "field": "NAME", "width": 50, "height": 5}]}]}}
    ]}]})");
    auto* sub = l.staff.report.FindComponent<TppSubReport>(QStringLiteral("srLines"));
    ASSERT_NE(sub, nullptr);
    // The child report takes the pipeline bound under "Lines", not the master's.
    EXPECT_EQ(sub->ChildReport()->DataPipeline, &pipeline);
    const TppPageListDevice pages = l.staff.print();
    EXPECT_EQ(textsOf(pages, "txtLine").size(), 6); // both lines under each of three records
    // 1 + 2 = 3 with no format, printed once for each of the three master records, because the
    // child runs anew and its group resets each time.
    EXPECT_EQ(textsOf(pages, "sumLines"), QStringList({"3", "3", "3"}));
}

TEST(DesignLoader, AnythingUnknownFailsNamingTheFile) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Messages are matched as prefixes, so more detail may follow. A component with no name shows
    // as "" in the unknown-property message.
    const Case cases[] = {
        {R"({"bands": [{"band": "detail", "components": [{"kind": "chart"}]}]})",
         "ppStaff.json: unknown component kind \"chart\""},
        {R"({"bands": [{"band": "detail", "components": [{"kind": "label", "colour": "red"}]}]})",
         "ppStaff.json: unknown property \"colour\" of label \"\""},
        {R"({"bands": [{"band": "detail", "beforePrint": "Nobody"}]})",
         "ppStaff.json: unknown handler \"Nobody\""},
        {R"({"bands": [{"band": "detail", "components": [
              {"kind": "dbText", "field": "X", "onGetText": "Whisper"}]}]})",
         "ppStaff.json: unknown handler \"Whisper\""},
        {R"({"pipeline": "Elsewhere"})", "ppStaff.json: unknown pipeline \"Elsewhere\""},
        {R"({"bands": [{"band": "middle"}]})", "ppStaff.json: unknown band \"middle\""},
        {R"({"bands": [{"band": "detail", "components": [
              {"kind": "dbCalc", "field": "X", "resetGroup": "grpNone"}]}]})",
         "ppStaff.json: unknown group \"grpNone\""},
        {R"({"groups": [{"breakComponent": "txtNone"}]})",
         "ppStaff.json: unknown break component \"txtNone\""},
        {R"({"passes": 3})", "ppStaff.json: passes must be 1 or 2"},
        {R"({"paper": {"orientation": "sideways"}})",
         "ppStaff.json: unknown orientation \"sideways\""},
        {R"({"bands": [{"band": "header", "components": [
              {"kind": "label", "font": {"name": "Arial", "weight": 700}}]}]})",
         "ppStaff.json: unknown property \"weight\" of font"},
        {R"([1, 2])", "ppStaff.json: not a design"},
    };
    // A fresh Loaded for each case keeps a half-loaded design from affecting the next case.
    for (const Case& c : cases) {
        Loaded l;
        try {
            l.load(c.json);
            // Reaching here means the design loaded. Only ETppDesignError counts as the expected
            // refusal; any other exception escapes the test.
            ADD_FAILURE() << "loaded: " << c.json;
        } catch (const ETppDesignError& e) {
            EXPECT_TRUE(e.message().startsWith(QLatin1String(c.message)))
                << e.message().toStdString() << "\n expected: " << c.message;
        }
    }
}
