/*
 * Exercises TppReport end to end on the staff-by-department report from ReportFixture.h. Each test
 * builds a fresh StaffReport over the five kStaff rows or rows of its own. It changes a band
 * height, a group flag, the pass setting, an event or an added component, then prints to a
 * TppPageListDevice. It checks the drawn commands, mostly through textsOf or a page's Dump. Other
 * tests cover what a print relies on: FindComponent, a pipeline following its dataset, no-data
 * handling, template loading and TppTextMetrics.
 */
#include "ReportFixture.h"
#include "platform/data/Exception.h"
#include "platform/os/ProgressToken.h"
#include "platform/report/TppSubReport.h"
#include "platform/report/TppTemplate.h"
#include "platform/report/TppTextMetrics.h"

#include <gtest/gtest.h>

namespace {

// Two departments in DEPT order, Finance then Sales, so the group breaks once. Finance's days sum
// to 1.5 + 2 = 3.50 and Sales's to 4 + 0.25 + 1 = 5.25, the totals the group footers must print.
const std::initializer_list<StaffRow> kStaff = {{"Finance", "Ann", 1.5},
                                                {"Finance", "Bob", 2},
                                                {"Sales", "Cid", 4},
                                                {"Sales", "Dee", 0.25},
                                                {"Sales", "Eve", 1}};

} // namespace

TEST(ReportEngine, GroupsPrintTheirHeaderAndTheirOwnSumsInRowOrder) {
    StaffReport r(kStaff);
    const TppPageListDevice out = r.print();
    ASSERT_EQ(out.Pages().size(), 1);
    EXPECT_EQ(textsOf(out, "txtDept"), QStringList({"Finance", "Sales"}));
    EXPECT_EQ(textsOf(out, "sumDays"), QStringList({"3.50", "5.25"}));
    EXPECT_EQ(textsOf(out, "txtName"), QStringList({"Ann", "Bob", "Cid", "Dee", "Eve"}));
    // The footer sits under the group's last line, the next header under the footer.
    const QString dump = out.Pages()[0].Dump(1);
    // Both rectangles follow from the fixture's heights. The footer's top of 32.4 is the page's
    // top offset plus the header's 10, Finance's group header of 6 and two detail lines of 5. The
    // Sales header's 38.4 adds the footer's own 6. The 106.3 is sumDays's Left of 100 plus the
    // same 6.3 left offset that txtDept, at Left 0, shows.
    EXPECT_TRUE(dump.contains("GroupFooter0 | sumDays | text | 106.3 32.4 30.0 5.0 | 3.50"))
        << qPrintable(dump);
    EXPECT_TRUE(dump.contains("GroupHeader0 | txtDept | text | 6.3 38.4 60.0 5.0 | Sales"))
        << qPrintable(dump);
}

TEST(ReportEngine, TwoPassesKnowThePageCountOnTheFirstPage) {
    StaffReport r(kStaff);
    // NewPage puts each department on its own page, so Finance fills page 1 and Sales page 2; only
    // the counting pass lets page 1 know there are 2.
    r.dept->NewPage = true;
    r.report.PassSetting = TppPassSetting::psTwoPass;
    const TppPageListDevice out = r.print();
    EXPECT_EQ(textsOf(out, "varPage"), QStringList({"Page 1 of 2", "Page 2 of 2"}));
    // Page 2 holds the three Sales employees, Cid, Dee and Eve.
    EXPECT_EQ(out.Pages()[1].Dump(2).count("txtName"), 3);
}

TEST(ReportEngine, EachPassTellsItsRecordsAndPagesAndACancelOfTheTokenStopsIt) {
    struct Case {
        TppPassSetting passes;
        QStringList told; // the start and the end of each pass, in this order
    };
    // Each pass tells its start at 0 of 5 records and its end at 5 of 5. A two-pass print first
    // counts the pages, then generates them with the total known.
    const Case cases[] = {
        {TppPassSetting::psOnePass,
         {"0 of 5 records: Generating pages", "5 of 5 records: Page 2 generated"}},
        {TppPassSetting::psTwoPass,
         {"0 of 5 records: Counting pages", "5 of 5 records: Counting pages: 2",
          "0 of 5 records: Generating pages", "5 of 5 records: Page 2 of 2 generated"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.passes));
        StaffReport r(kStaff);
        r.dept->NewPage = true;
        r.report.PassSetting = c.passes;
        ProgressToken progress;
        QStringList told;
        // Records each telling as the token's count followed, when it has a description, by ': '
        // and that description, so lines compare directly with the expected ones.
        progress.Watch([&told](const ProgressToken& t) {
            told << t.Count() + (t.What().isEmpty() ? QString() : QStringLiteral(": ") + t.What());
        });
        r.report.Progress = &progress;
        EXPECT_EQ(r.print().Pages().size(), 2);
        // Tellings between the start and the end of a pass come only as time passes.
        qsizetype at = 0;
        for (const QString& line : told)
            if (at < c.told.size() && line == c.told[at])
                ++at;
        EXPECT_EQ(at, c.told.size()) << qPrintable(told.join('\n'));
        // The very last telling must be the end of the last pass, with nothing told after it.
        EXPECT_EQ(told.last(), c.told.last());

        // Cancelled on its first page: the device is told to leave nothing.
        ProgressToken cancelled;
        r.report.Progress = &cancelled;
        // Cancelling the token from the first page-generated event makes PrintToDevice return
        // false and the report count itself cancelled, with fewer than all 5 records done.
        r.report.OnPageGenerated = [&cancelled](TppReport&, int) { cancelled.Cancel(); };
        TppPageListDevice out;
        EXPECT_FALSE(r.report.PrintToDevice(out));
        EXPECT_TRUE(r.report.Cancelled());
        EXPECT_LT(cancelled.Done(), 5);
    }
}

TEST(ReportEngine, OnePassDoesNotKnowThePageCountWhileItPrints) {
    StaffReport r(kStaff);
    r.dept->NewPage = true;
    TppPageListDevice out = r.print();
    EXPECT_EQ(out.PageCount(), 2); // known at the end, for a device that keeps the pages
    // Without a counting pass the page description is drawn before the total exists, so TextOf
    // with a page count of 0 renders it as "Page 1 of ?"; Commands[1] is the page's second draw
    // command.
    EXPECT_EQ(out.Pages()[0].TextOf(out.Pages()[0].Commands[1], 0), "Page 1 of ?");
}

// A detail line that does not fit and moves to the next page must not fire BeforePrint again. The
// count stays one per record per pass: 5 for one pass, 10 for two.
TEST(ReportEngine, BeforePrintRunsOncePerRecordAndPassAlsoWhenTheBandMovesOn) {
    for (const auto passes : {TppPassSetting::psOnePass, TppPassSetting::psTwoPass}) {
        StaffReport r(kStaff);
        r.report.PassSetting = passes;
        r.report.DetailBand()->Height = 120; // two lines to a page: most move to the next page
        int calls = 0;
        r.report.DetailBand()->BeforePrint = [&](TppBand&) { ++calls; };
        const TppPageListDevice out = r.print();
        const int perPass = 5;
        EXPECT_EQ(calls, passes == TppPassSetting::psTwoPass ? 2 * perPass : perPass);
        EXPECT_GE(out.Pages().size(), 3);
        EXPECT_EQ(textsOf(out, "txtName").size(), perPass);
    }
}

TEST(ReportEngine, AGroupKeptTogetherMovesWholeToTheNextPage) {
    StaffReport r(kStaff);
    // Finance's two lines of 80 under the headers leave too little room for the Sales header and
    // three lines of 80. KeepTogether must therefore push all of Sales to page 2 rather than split
    // it.
    r.report.DetailBand()->Height = 80; // Finance fills page 1 most of the way
    r.dept->KeepTogether = true;
    const TppPageListDevice out = r.print();
    ASSERT_EQ(out.Pages().size(), 2);
    const QString second = out.Pages()[1].Dump(0);
    EXPECT_TRUE(second.contains("| Sales")) << qPrintable(second);
    EXPECT_TRUE(second.contains("| Cid"));
    EXPECT_FALSE(out.Pages()[0].Dump(0).contains("| Sales"));
}

// SuppressRepeatedValues leaves out a detail value equal to the one before it. The cases check
// that the second pass starts afresh instead of carrying the first pass's last value, and that a
// new page prints the value again.
TEST(ReportEngine, ARepeatedValueIsLeftOutButPrintsInEveryPassAndAtTheTopOfEachPage) {
    struct Case {
        const char* name;
        std::initializer_list<StaffRow> rows;
        TppPassSetting passes;
        double detailHeight;
        QStringList expected; // the detail's department texts, page after page
    };
    const Case cases[] = {
        {"one pass", kStaff, TppPassSetting::psOnePass, 5, {"Finance", "", "Sales", "", ""}},
        // The first and last lines share the value: the second pass prints it all the same.
        {"two passes, one line", {{"Sales", "Cid", 4}}, TppPassSetting::psTwoPass, 5, {"Sales"}},
        {"two passes", kStaff, TppPassSetting::psTwoPass, 5, {"Finance", "", "Sales", "", ""}},
        // Two lines a page: the value prints again on top of the next page.
        {"a page break",
         kStaff,
         TppPassSetting::psTwoPass,
         110,
         {"Finance", "", "Sales", "", "Sales"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StaffReport r(c.rows);
        r.report.PassSetting = c.passes;
        r.report.DetailBand()->Height = c.detailHeight;
        // A second DEPT text, on the detail band itself rather than the group header, so
        // suppression shows on each line.
        auto* dept = r.report.DetailBand()->Make<TppDBText>(&r.pipeline, QStringLiteral("DEPT"));
        dept->UserName = QStringLiteral("txtRepeat");
        dept->Left = 70;
        dept->Width = 25;
        dept->Height = 5;
        dept->SuppressRepeatedValues = true;
        const TppPageListDevice out = r.print();
        EXPECT_EQ(textsOf(out, "txtRepeat"), c.expected) << qPrintable(out.Dump());
    }
}

TEST(ReportEngine, AGroupKeptTogetherButTallerThanAPageGoesOnWhereItIs) {
    StaffReport r(kStaff);
    // Three lines of 95 fit on no page, so moving Sales would gain nothing; the group starts on
    // page 1 after Finance instead.
    r.report.DetailBand()->Height = 95; // Sales's three lines need more than a page
    r.dept->KeepTogether = true;
    const TppPageListDevice out = r.print();
    ASSERT_GE(out.Pages().size(), 2);
    EXPECT_TRUE(out.Pages()[0].Dump(0).contains("| Sales")); // not a page of Finance alone
}

TEST(ReportEngine, AGroupWhoseHeaderPrintsNothingStillStartsANewPageOrMovesWhole) {
    for (const bool keepTogether : {false, true}) {
        SCOPED_TRACE(keepTogether ? "kept together" : "new page");
        StaffReport r(kStaff);
        // The header is emptied twice over, with height 0 and its only component hidden. This
        // checks that page breaking and keeping together act on the group, not on what its header
        // prints.
        r.dept->HeaderBand()->Height = 0;
        r.dept->HeaderBand()->Components()[0]->Visible = false;
        r.dept->NewPage = !keepTogether;
        r.dept->KeepTogether = keepTogether;
        if (keepTogether)
            r.report.DetailBand()->Height = 80; // Finance fills page 1 most of the way
        const TppPageListDevice out = r.print();
        ASSERT_EQ(out.Pages().size(), 2);
        EXPECT_FALSE(out.Pages()[0].Dump(0).contains("| Cid"));
        EXPECT_TRUE(out.Pages()[1].Dump(0).contains("| Cid"));
    }
}

TEST(ReportEngine, AStretchingBandGrowsWithItsMemoAndPushesTheNextLineDown) {
    StaffReport r({{"Finance", "Ann", 1}, {"Finance", "Bob", 2}});
    auto* memo = r.report.DetailBand()->Make<TppMemo>();
    memo->UserName = "memoNote";
    memo->Left = 140;
    memo->Width = 20;
    memo->Height = 5;
    memo->Stretch = true;
    memo->Lines = {"a long note that wraps over several lines of the narrow memo"};
    // phDynamic lets the detail band grow to the stretched memo's height. A memo taller than 10
    // has wrapped past two 5-high lines, and the second name must start where the first line's
    // memo ends.
    r.report.DetailBand()->PrintHeight = TppPrintHeight::phDynamic;
    const TppPageListDevice out = r.print();
    QList<QRectF> names, memos;
    for (const TppDrawCommand& c : out.Pages()[0].Commands) {
        if (c.userName == "txtName")
            names.append(c.rect);
        if (c.userName == "memoNote")
            memos.append(c.rect);
    }
    ASSERT_EQ(names.size(), 2);
    EXPECT_GT(memos[0].height(), 10);
    EXPECT_NEAR(names[1].top(), memos[0].bottom(), 0.01);
}

// A DataField the dataset lacks raises no error: the text still draws once for the record, empty.
TEST(ReportEngine, AMissingFieldPrintsNothing) {
    StaffReport r({{"Finance", "Ann", 1}});
    r.name->DataField = "NO_SUCH_FIELD";
    const TppPageListDevice out = r.print();
    EXPECT_EQ(textsOf(out, "txtName"), QStringList({""}));
}

TEST(ReportEngine, ASubReportSeesTheSourceReboundBeforeEachRecord) {
    StaffReport r({{"Finance", "Ann", 1}, {"Sales", "Bob", 2}});
    TClientDataSet annRows, bobRows;
    fillStaff(annRows, {{"x", "Ann's first", 1}, {"x", "Ann's second", 1}});
    fillStaff(bobRows, {{"x", "Bob's only", 1}});
    TDataSource childSource(nullptr, "dsChild", nullptr);
    TppDBPipeline child("Transactions", &childSource);
    auto* sub = r.report.DetailBand()->Make<TppSubReport>();
    sub->Top = 5;
    sub->Width = 100;
    sub->ChildReport()->DataPipeline = &child;
    sub->ChildReport()->DetailBand()->Height = 4;
    auto* line = sub->ChildReport()->DetailBand()->Make<TppDBText>(&child, "NAME");
    line->UserName = "txtChild";
    line->Width = 50;
    line->Height = 4;
    r.report.DetailBand()->PrintHeight = TppPrintHeight::phDynamic;
    // The child pipeline reads through childSource, and this hook points that source at Ann's or
    // Bob's rows by the master's current NAME. Each person's own rows show in order only if the
    // subreport prints after this hook, for each master record.
    r.report.DetailBand()->BeforePrint = [&](TppBand&) {
        childSource.setDataSet(r.ds.FieldByName("NAME")->AsString() == "Ann" ? &annRows : &bobRows);
    };
    const TppPageListDevice out = r.print();
    EXPECT_EQ(textsOf(out, "txtChild"), QStringList({"Ann's first", "Ann's second", "Bob's only"}));
}

TEST(ReportEngine, FindComponentIgnoresCaseAndTheLastMatchWins) {
    StaffReport r({{"Finance", "Ann", 1}});
    auto* first = r.report.HeaderBand()->Make<TppVariable>();
    first->UserName = "VARSORTCRITERIA";
    auto* last = r.dept->FooterBand()->Make<TppVariable>();
    last->UserName = "VarSortCriteria";
    // Lookups ignore case and keep to the asked component type. When two components of that type
    // share a name, the one made later wins, here the variable in the group footer.
    EXPECT_EQ(r.report.FindComponent<TppVariable>("varsortcriteria"), last);
    EXPECT_EQ(r.report.FindComponent<TppDBText>("TXTNAME"), r.name);
    EXPECT_EQ(r.report.FindComponent<TppDBText>("varsortcriteria"), nullptr);
    EXPECT_EQ(r.report.FindComponent<TppVariable>("none"), nullptr);
}

// The same lookups run from inside BeforePrint during a print. They must give the answers they
// give outside one, and follow components made or freed, and names changed, since an earlier
// print.
TEST(ReportEngine, FindComponentWhilePrintingSeesTheNamesAsTheyStandAtEachPrint) {
    StaffReport r({{"Finance", "Ann", 1}, {"Sales", "Bob", 2}});
    auto* first = r.report.HeaderBand()->Make<TppVariable>();
    first->UserName = "VARSORTCRITERIA";
    auto* last = r.dept->FooterBand()->Make<TppVariable>();
    last->UserName = "VarSortCriteria";
    TppLabel* madeWhilePrinting = nullptr;
    QStringList faults;
    r.report.DetailBand()->BeforePrint = [&](TppBand&) {
        const TppReport& report = r.report;
        const struct {
            bool found;
            const char* what;
        } cases[] = {
            {report.FindComponent<TppVariable>("varsortcriteria") == last, "the last match"},
            {report.FindComponent<TppDBText>("TXTNAME") == r.name, "a name in other case"},
            {!report.FindComponent<TppDBText>("varsortcriteria"), "another kind"},
            {!report.FindComponent<TppVariable>("none"), "no such name"},
        };
        for (const auto& c : cases)
            if (!c.found)
                faults << c.what;
        // A component made while printing is found at once, and gone once it is freed.
        madeWhilePrinting = r.report.FooterBand()->Make<TppLabel>();
        madeWhilePrinting->UserName = "lblMadeNow";
        if (report.FindComponent<TppLabel>("lblMadeNow") != madeWhilePrinting)
            faults << "a component made while printing";
        delete madeWhilePrinting;
        if (report.FindComponent<TppLabel>("lblMadeNow"))
            faults << "a component freed while printing";
    };
    r.print();
    EXPECT_EQ(faults, QStringList());
    // A name given between two prints counts in the second.
    r.name->UserName = "txtRenamed";
    bool renamedFound = false;
    r.report.DetailBand()->BeforePrint = [&](TppBand&) {
        renamedFound = r.report.FindComponent<TppDBText>("TXTRENAMED") == r.name &&
                       !r.report.FindComponent<TppDBText>("txtName");
    };
    r.print();
    EXPECT_TRUE(renamedFound);
}

// The pipeline looks up fields by name, ignoring case, in whatever structure the dataset has now,
// and follows its source when that is pointed at another dataset.
TEST(ReportEngine, APipelineReadsTheFieldsItsDataSetHoldsNow) {
    StaffReport r({{"Finance", "Ann", 1}});
    EXPECT_EQ(r.pipeline.FieldText("name"), "Ann");
    // The same dataset opened again: new fields, in another order and then in the same one.
    r.ds.setData(TDataPacket({{"NAME", ftString, 30}, {"DEPT", ftString, 20}}));
    // The reloaded structure has NAME first and no DAYS, so the pipeline must find NAME in its new
    // place and give no value for the dropped field.
    r.ds.Append();
    r.ds.FieldByName("NAME")->setAsString("Cyril");
    r.ds.Post();
    EXPECT_EQ(r.pipeline.FieldText("NAME"), "Cyril");
    EXPECT_FALSE(r.pipeline.FieldValue("DAYS").hasValue());
    // fillStaff restores the fixture's structure and field order, with a new row.
    fillStaff(r.ds, {{"Sales", "Dóra", 3}});
    EXPECT_EQ(r.pipeline.FieldText("NAME"), "Dóra");
    EXPECT_EQ(r.pipeline.FieldValue("DAYS").toDouble(), 3);
    // Another dataset behind the source.
    TClientDataSet other;
    fillStaff(other, {{"Legal", "Eve", 4}});
    // FindField must return the other dataset's own field object, not one kept from before.
    r.source.setDataSet(&other);
    EXPECT_EQ(r.pipeline.FieldText("NAME"), "Eve");
    EXPECT_EQ(r.pipeline.FindField("NAME"), other.FieldByName("NAME"));
}

// Each case gives a set of no-data flags for an empty dataset. No flag prints no page;
// ndMessageOnPage prints one page with the message, and adding ndBlankReport also prints the
// report header. ndBlankPage prints an empty page. OnNoData fires once in every case.
TEST(ReportEngine, NoDataFollowsTheNoDataBehaviours) {
    struct Case {
        TppNoDataBehaviors behaviours;
        int pages;
        QString message;
        bool header;
    };
    for (const Case& c :
         {Case{0, 0, "", false}, Case{ndMessageOnPage, 1, "No Data to Satisfy Report", false},
          Case{ndMessageOnPage | ndBlankReport, 1, "No Data to Satisfy Report", true},
          Case{ndBlankPage, 1, "", false}}) {
        StaffReport r({});
        r.report.NoDataBehaviors = c.behaviours;
        int noData = 0;
        r.report.OnNoData = [&](TppReport&) { ++noData; };
        const TppPageListDevice out = r.print();
        EXPECT_EQ(noData, 1);
        ASSERT_EQ(out.Pages().size(), c.pages) << c.behaviours;
        if (c.pages == 0)
            continue;
        // The message is drawn by a component with no user name, so textsOf with an empty name
        // collects it.
        EXPECT_EQ(textsOf(out, "").join(""), c.message);
        EXPECT_EQ(textsOf(out, "lblTitle").size(), c.header ? 1 : 0);
        EXPECT_TRUE(textsOf(out, "txtName").isEmpty());
    }
}

// Loading a template discards the fixture's groups and components: only the template's header
// label prints, and its detail of height 0 prints no names.
TEST(ReportEngine, ATemplateReplacesTheLayout) {
    StaffReport r({{"Finance", "Ann", 1}});
    TppTemplate::LoadFromText(r.report,
                              R"({"units":"mm","paper":{"width":210,"height":297,"margin":6.35},
        "bands":[{"kind":"header","height":40,"components":[
          {"type":"label","name":"lblError","caption":"Error","left":10,"top":5,"width":100,"height":8}]},
          {"kind":"detail","height":0}]})");
    EXPECT_TRUE(r.report.Groups().isEmpty());
    ASSERT_EQ(r.report.HeaderBand()->Components().size(), 1);
    const TppPageListDevice out = r.print();
    EXPECT_EQ(textsOf(out, "lblError"), QStringList({"Error"}));
    EXPECT_TRUE(textsOf(out, "txtName").isEmpty());
    // Text that is not a template throws Exception.
    EXPECT_THROW(TppTemplate::LoadFromText(r.report, "not a template"), Exception);
}

// Widths change with bold and size but not with colour. HeightOf gives one line when the text fits
// or wrapping is off, more when it wraps, and more the narrower the width.
TEST(ReportEngine, TextSizesAreThoseOfTheirOwnFontWidthAndWrapping) {
    const QString text = QStringLiteral("Uncertified sick leave taken this year");
    TppFont plain;
    TppFont bold = plain;
    bold.Bold = true;
    TppFont large = plain;
    large.Size = 14;
    TppFont otherColour = plain;
    otherColour.Color = Qt::red;
    // Asked twice each, in turns, so that no answer is one remembered for another question.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const double width = TppTextMetrics::WidthOf(text, plain);
        EXPECT_GT(TppTextMetrics::WidthOf(text, bold), width);
        EXPECT_GT(TppTextMetrics::WidthOf(text, large), width);
        EXPECT_EQ(TppTextMetrics::WidthOf(text, otherColour), width);
        EXPECT_LT(TppTextMetrics::WidthOf(QStringLiteral("Uncertified"), plain), width);
        const double line = TppTextMetrics::LineHeight(plain);
        EXPECT_NEAR(TppTextMetrics::HeightOf(text, plain, width + 1, true), line, 0.01);
        EXPECT_NEAR(TppTextMetrics::HeightOf(text, plain, width / 2, false), line, 0.01);
        EXPECT_GT(TppTextMetrics::HeightOf(text, plain, width / 2, true), 1.5 * line);
        EXPECT_GT(TppTextMetrics::HeightOf(text, plain, width / 4, true),
                  TppTextMetrics::HeightOf(text, plain, width / 2, true));
        EXPECT_GT(TppTextMetrics::HeightOf(text, large, width + 1, true), line);
    }
}
