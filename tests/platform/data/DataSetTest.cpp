/*
 * Exercises TClientDataSet as a local in-memory table: field lookup, navigation, typed conversion,
 * edit states and events, Locate and Lookup, indexes, filters, calculated, lookup and aggregate
 * fields, column walks, clones and bookmarks. Most tests start from makeGrades. Its append order
 * of 3, 1, 2, 4 keeps the natural order apart from CODE order, so an expected list shows whether
 * an index or filter took effect. Aggregated gives a dataset with five aggregate fields, read back
 * as text. columnTexts walks from the first row, so it also moves the cursor.
 */
#include "DataSetFixtures.h"
#include "platform/data/EDatabaseError.h"

#include <gtest/gtest.h>
#include <limits>

namespace {
// A local dataset of grades: CODE, DESCRIPT, ANNUAL.
void makeGrades(TClientDataSet& ds) {
    // CODE is declared required, which is why a Post of a row with no CODE fails in the states
    // test.
    ds.FieldDefs() = {
        {"CODE", ftInteger, 0, true}, {"DESCRIPT", ftString, 30}, {"ANNUAL", ftFloat}};
    ds.CreateDataSet();
    const struct {
        int code;
        const char* descript;
        double annual;
    } rows[] = {{3, "beta", 20}, {1, "Alpha", 25}, {2, "gamma", 22.5}, {4, "Beta", 18}};
    for (const auto& r : rows) {
        ds.Append();
        ds.FieldByName("CODE")->setAsInteger(r.code);
        ds.FieldByName("DESCRIPT")->setAsString(r.descript);
        ds.FieldByName("ANNUAL")->setAsFloat(r.annual);
        ds.Post();
    }
    // Merging turns the four appends into base data, so ChangeCount starts at 0 and CancelUpdates
    // does not remove these rows.
    ds.MergeChangeLog();
}
} // namespace

TEST(TClientDataSet, FieldsAreFoundWithoutRegardToCaseAndAMissingOneIsNamed) {
    TClientDataSet ds(nullptr, "cDS_Grades");
    makeGrades(ds);
    // Both spellings must return the same TField object, not just equal values.
    EXPECT_EQ(ds.FieldByName("descript"), ds.FieldByName("DESCRIPT"));
    // FindField reports a missing name as nullptr, while FieldByName raises EDatabaseError naming
    // the field.
    EXPECT_EQ(ds.FindField("NOPE"), nullptr);
    try {
        ds.FieldByName("NOPE");
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.message(), "Field 'NOPE' not found");
    }
}

TEST(TClientDataSet, NavigationSetsBofAndEofAsTheProductExpects) {
    TClientDataSet ds;
    makeGrades(ds);
    ds.First();
    EXPECT_TRUE(ds.Bof());
    EXPECT_FALSE(ds.Eof());
    EXPECT_EQ(ds.RecNo(), 1);
    // Prior on the first row does not move: Bof stays true and RecNo stays 1.
    ds.Prior();
    EXPECT_TRUE(ds.Bof());
    EXPECT_EQ(ds.RecNo(), 1);
    ds.Last();
    EXPECT_TRUE(ds.Eof());
    // RecNo is 1-based and counts in the current order, which here is the append order because no
    // index is set.
    EXPECT_EQ(ds.RecNo(), 4);
    ds.Prior();
    EXPECT_FALSE(ds.Eof());
    ds.Next();
    ds.Next(); // past the end: stays on the last row
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(ds.FieldByName("CODE")->AsInteger(), 4);
    // The second row in append order holds CODE 1, not CODE 2.
    ds.setRecNo(2);
    EXPECT_EQ(ds.FieldByName("CODE")->AsInteger(), 1);
    EXPECT_EQ(columnTexts(ds, "CODE"), QStringList({"3", "1", "2", "4"}));

    ds.EmptyDataSet();
    EXPECT_TRUE(ds.Bof() && ds.Eof() && ds.IsEmpty());
    // On an empty dataset RecNo is -1 and each field reads as null.
    EXPECT_EQ(ds.RecNo(), -1);
    EXPECT_TRUE(ds.FieldByName("CODE")->IsNull());
}

TEST(TClientDataSet, TypedAccessConvertsAndRefusesWhatDoesNotFit) {
    TClientDataSet ds;
    ds.FieldDefs() = {{"I", ftInteger},   {"F", ftFloat},   {"D", ftDate},       {"T", ftTime},
                      {"DT", ftDateTime}, {"B", ftBoolean}, {"S", ftString, 10}, {"BLOB", ftBlob}};
    ds.CreateDataSet();
    ds.Append();
    TField* i = ds.FieldByName("I");
    i->setAsString("42");
    EXPECT_EQ(i->AsInteger(), 42);
    EXPECT_EQ(i->AsFloat(), 42.0);
    EXPECT_THROW(i->setAsString("4x"), EConvertError);
    // Empty text written to a numeric field clears it to null instead of raising.
    i->setAsString("");
    EXPECT_TRUE(i->IsNull()); // an empty text is no number
    ds.FieldByName("F")->setAsFloat(0.1);
    EXPECT_EQ(ds.FieldByName("F")->AsString(), "0.1");
    ds.FieldByName("F")->setAsFloat(1e20);
    // Large floats print in exponent form with an upper-case E.
    EXPECT_EQ(ds.FieldByName("F")->AsString(), "1E20");
    // Day number 45000 at 13:05:09. The checks below show how each kind prints it: date only, time
    // only, or both, with the day first.
    const TDateTime when = TDateTime::fromDayAndMSecs(45000, (13 * 3600 + 5 * 60 + 9) * 1000);
    for (const char* name : {"D", "T", "DT"})
        ds.FieldByName(name)->setAsDateTime(when);
    EXPECT_EQ(ds.FieldByName("D")->AsString(), "15/03/2023");
    EXPECT_EQ(ds.FieldByName("T")->AsString(), "13:05:09");
    EXPECT_EQ(ds.FieldByName("DT")->AsString(), "15/03/2023 13:05:09");
    // A display format changes that field's DisplayText alone; DT, with no format set, keeps its
    // default text.
    ds.FieldByName("T")->setDisplayFormat("hhhh:nn");
    EXPECT_EQ(ds.FieldByName("T")->DisplayText(), "13:05");
    EXPECT_EQ(ds.FieldByName("DT")->DisplayText(), "15/03/2023 13:05:09") << "no format set";
    // Date text is read day first, so 01/02/2024 is 1 February.
    ds.FieldByName("DT")->setAsString("01/02/2024");
    EXPECT_EQ(ds.FieldByName("DT")->AsDateTime(), TDateTime::encodeDate(2024, 2, 1));
    ds.FieldByName("B")->setAsString("T");
    EXPECT_EQ(ds.FieldByName("B")->AsString(), "True");
    TField* s = ds.FieldByName("S");
    s->setAsString("");
    // Neither IsNull nor the Variant reports null, so text fields keep empty text apart from null,
    // unlike the integer case above.
    EXPECT_FALSE(s->Value().isNull()); // empty text stays apart from null
    EXPECT_TRUE(s->IsNull() == false && s->AsString().isEmpty());
    s->Clear();
    EXPECT_TRUE(s->Value().isNull());
    ds.FieldByName("BLOB")->setAsBytes(QByteArray("\x00\x01", 2));
    ds.Post();
    EXPECT_EQ(ds.FieldByName("BLOB")->AsBytes(), QByteArray("\x00\x01", 2));
    EXPECT_EQ(ds.FieldByName("DT")->Value().type(), Variant::Type::DateTime);
}

TEST(TClientDataSet, StatesGuardEditingAndPostChecksRequiredFields) {
    TClientDataSet ds(nullptr, "cDS_Grades");
    makeGrades(ds);
    // A field write outside editing or inserting raises, and the dataset is browsing after
    // makeGrades.
    EXPECT_THROW(ds.FieldByName("DESCRIPT")->setAsString("x"), EDatabaseError); // browsing
    ds.Append();
    EXPECT_EQ(ds.State(), dsInsert);
    ds.FieldByName("DESCRIPT")->setAsString("no code");
    try {
        // Post checks required fields and raises naming the empty one. The state stays dsInsert,
        // so the DESCRIPT already typed is kept.
        ds.Post();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.message(), "Field 'CODE' must have a value");
    }
    EXPECT_EQ(ds.State(), dsInsert); // nothing lost
    ds.Cancel();
    // Cancel discards the unposted append, so the count is back to the four merged rows.
    EXPECT_EQ(ds.RecordCount(), 4);

    ds.FieldByName("DESCRIPT")->setReadOnly(true);
    ds.Edit();
    EXPECT_THROW(ds.FieldByName("DESCRIPT")->setAsString("x"), EDatabaseError);
    ds.Cancel();

    // A read-only dataset refuses Edit and Delete themselves, not only field writes.
    ds.setReadOnly(true);
    EXPECT_THROW(ds.Edit(), EDatabaseError);
    EXPECT_THROW(ds.Delete(), EDatabaseError);
}

TEST(TClientDataSet, MovingOffAnEditedRowPostsItAndEventsRunInOrder) {
    TClientDataSet ds;
    makeGrades(ds);
    QStringList seen;
    ds.BeforeInsert = [&](TClientDataSet&) { seen << "BeforeInsert"; };
    ds.OnNewRecord = [&](TClientDataSet& d) {
        seen << "OnNewRecord";
        d.FieldByName("CODE")->setAsInteger(99);
    };
    ds.AfterInsert = [&](TClientDataSet&) { seen << "AfterInsert"; };
    ds.BeforePost = [&](TClientDataSet&) { seen << "BeforePost"; };
    ds.AfterPost = [&](TClientDataSet&) { seen << "AfterPost"; };
    ds.BeforeDelete = [&](TClientDataSet&) { seen << "BeforeDelete"; };
    ds.AfterScroll = [&](TClientDataSet&) { seen << "AfterScroll"; };
    ds.First();
    seen.clear();
    // Insert places the new row before the current one; First made that the first row, so the new
    // row becomes first.
    ds.Insert();
    ds.Next(); // posts the new row first
    EXPECT_EQ(seen, QStringList({"BeforeInsert", "OnNewRecord", "AfterInsert", "AfterScroll",
                                 "BeforePost", "AfterPost", "AfterScroll"}));
    ds.First();
    EXPECT_EQ(ds.FieldByName("CODE")->AsInteger(), 99); // inserted before the old first row
    seen.clear();
    // Deleting the new first row moves to the row after it, the old first row with CODE 3. Only
    // BeforeDelete and AfterScroll fire.
    ds.Delete();
    EXPECT_EQ(seen, QStringList({"BeforeDelete", "AfterScroll"}));
    EXPECT_EQ(ds.FieldByName("CODE")->AsInteger(), 3);
}

TEST(TClientDataSet, BeforeScrollRunsOnTheRowBeingLeftAfterItsEditIsPosted) {
    TClientDataSet ds;
    makeGrades(ds);
    ds.First();
    QStringList seen;
    // Worked trace: the pending edit of row 3 is posted before BeforeScroll runs, and then the
    // handler adds 1 to ANNUAL. Leaving row 3 gives 21. Leaving row 1 gives 26. Leaving row 4 on
    // Last gives 19, and leaving it again on Locate gives 20. The final checks read back 21 for
    // row 3 and 20 for row 4.
    ds.BeforeScroll = [&](TClientDataSet& d) {
        seen << QStringLiteral("%1 %2")
                    .arg(d.FieldByName("CODE")->AsInteger())
                    .arg(d.State() == dsBrowse ? "browsing" : "editing");
        // Each move is told before it happens; a handler may change the row it is told about.
        d.Edit();
        d.FieldByName("ANNUAL")->setAsFloat(d.FieldByName("ANNUAL")->AsFloat() + 1);
        d.Post();
    };
    ds.AfterScroll = [&](TClientDataSet& d) {
        seen << QStringLiteral("after %1").arg(d.FieldByName("CODE")->AsInteger());
    };
    ds.Edit();
    ds.FieldByName("DESCRIPT")->setAsString("changed");
    ds.Next();
    ds.setRecNo(4);
    ds.Last(); // already there, but told as a move
    ASSERT_TRUE(ds.Locate("CODE", 3));
    EXPECT_EQ(seen, QStringList({"3 browsing", "after 1", "1 browsing", "after 4", "4 browsing",
                                 "after 4", "4 browsing", "after 3"}));
    EXPECT_EQ(ds.FieldByName("DESCRIPT")->AsString(), "changed");
    EXPECT_EQ(ds.FieldByName("ANNUAL")->AsFloat(), 21);
    ds.setRecNo(4);
    EXPECT_EQ(ds.FieldByName("ANNUAL")->AsFloat(), 20);
}

TEST(TClientDataSet, AFieldHearsOfEachValueWrittenIntoIt) {
    TClientDataSet ds;
    makeGrades(ds);
    TField* annual = ds.FieldByName("ANNUAL");
    QList<double> heard;
    // A handler may write another field of the row it is told about.
    annual->OnChange = [&](TField& sender) {
        heard << sender.AsFloat();
        ds.FieldByName("DESCRIPT")->setAsString(QStringLiteral("changed"));
    };
    ds.First();
    ds.Edit();
    // OnChange belongs to ANNUAL, so it runs once for this write; the handler's own DESCRIPT write
    // and the CODE write below do not reach it.
    annual->setAsFloat(30);
    ds.FieldByName("CODE")->setAsInteger(7); // another field: not told
    ds.Post();
    EXPECT_EQ(heard, QList<double>({30}));
    EXPECT_EQ(ds.FieldByName("DESCRIPT")->AsString(), "changed");
}

TEST(TClientDataSet, LocateAndLookupMatchByTypeCaseAndPrefix) {
    TClientDataSet ds;
    makeGrades(ds);
    // Several fields are separated by ';' and take a VariantList of keys in the same order.
    // Partial keys match a prefix. A case-insensitive match finds the first such row in append
    // order, CODE 3 before 4. A null key matches no row here.
    struct Case {
        const char* fields;
        Variant values;
        TLocateOptions options;
        int code; // expected row's CODE, 0: not found
    } cases[] = {
        {"CODE", 2, {}, 2},
        {"code", "2", {}, 2}, // the key is converted to the field's type
        {"DESCRIPT", "beta", {}, 3},
        {"DESCRIPT", "BETA", {}, 0},
        {"DESCRIPT", "BETA", TLocateOption::loCaseInsensitive, 3},
        {"DESCRIPT", "gam", TLocateOption::loPartialKey, 2},
        {"DESCRIPT;ANNUAL", VariantList{"Beta", 18.0}, {}, 4},
        {"DESCRIPT;ANNUAL", VariantList{"Beta", 20.0}, {}, 0},
        {"CODE", Variant::null(), {}, 0},
    };
    for (const Case& c : cases) {
        // Each case starts from the last row, so a failed Locate is seen to leave RecNo at 4.
        ds.Last();
        const bool found = ds.Locate(c.fields, c.values, c.options);
        EXPECT_EQ(found, c.code != 0) << c.fields << " " << c.values.debugText().toStdString();
        if (found)
            EXPECT_EQ(ds.FieldByName("CODE")->AsInteger(), c.code) << c.fields;
        else
            EXPECT_EQ(ds.RecNo(), 4) << "a failed Locate does not move";
    }
    // Lookup returns the result field, or a VariantList for several fields, and null when no row
    // matches. It leaves the cursor where it was, on row 1.
    ds.First();
    EXPECT_EQ(ds.Lookup("CODE", 2, "DESCRIPT"), Variant("gamma"));
    EXPECT_EQ(ds.Lookup("CODE", 2, "DESCRIPT;ANNUAL"), Variant(VariantList{"gamma", 22.5}));
    EXPECT_TRUE(ds.Lookup("CODE", 7, "DESCRIPT").isNull());
    EXPECT_EQ(ds.RecNo(), 1);
}

TEST(TClientDataSet, IndexesSortAscendingDescendingAndWithoutRegardToCase) {
    TClientDataSet ds;
    makeGrades(ds);
    // ':D' sorts that field descending and ':N' ignores case. ANNUAL descending is 25, 22.5, 20,
    // 18, which is CODE order 1 to 4. With ':N', beta and Beta tie, so CODE:D puts 4 before 3. An
    // empty name returns to append order.
    struct Case {
        const char* indexFieldNames;
        QStringList codes;
    } cases[] = {
        {"CODE", {"1", "2", "3", "4"}},
        {"ANNUAL:D", {"1", "2", "3", "4"}},
        {"DESCRIPT", {"1", "4", "3", "2"}}, // upper case first
        {"DESCRIPT:N;CODE:D", {"1", "4", "3", "2"}},
        {"", {"3", "1", "2", "4"}},
    };
    for (const Case& c : cases) {
        ds.setIndexFieldNames(c.indexFieldNames);
        EXPECT_EQ(columnTexts(ds, "CODE"), c.codes) << c.indexFieldNames;
    }
    // Case-insensitive on DESCRIPT: Alpha first, then the tied beta and Beta ordered by CODE
    // ascending (3, 4), then gamma.
    ds.AddIndex("byName", "DESCRIPT;CODE", TIndexOption::ixCaseInsensitive);
    ds.setIndexName("byName");
    EXPECT_EQ(columnTexts(ds, "CODE"), QStringList({"1", "3", "4", "2"}));
    // An unknown index name raises.
    EXPECT_THROW(ds.setIndexName("none"), EDatabaseError);

    ds.setIndexFieldNames("CODE");
    ds.Locate("CODE", 3);
    ds.Edit();
    // CODE 0 sorts before 1, so the edited row becomes the first in the index.
    ds.FieldByName("CODE")->setAsInteger(0);
    ds.Post(); // the row moves to its place and stays current
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_EQ(ds.FieldByName("DESCRIPT")->AsString(), "beta");
}

TEST(TClientDataSet, FiltersAcceptTheRowsTheirTextOrEventAccepts) {
    TClientDataSet ds;
    makeGrades(ds);
    // Filter text is parsed as an expression with and, or, not, is null, bracketed names and
    // quoted strings. 'B*' matches a prefix and, being case-sensitive, keeps only Beta (4).
    // Results come in append order.
    struct Case {
        const char* filter;
        TFilterOptions options;
        QStringList codes;
    } cases[] = {
        {"CODE = 2", {}, {"2"}},
        {"descript = 'beta'", {}, {"3"}},
        {"DESCRIPT = 'BETA'", TFilterOption::foCaseInsensitive, {"3", "4"}},
        {"DESCRIPT = 'B*'", {}, {"4"}},
        {"ANNUAL >= 20 and not (CODE = 1)", {}, {"3", "2"}},
        {"CODE < 2 or CODE > 3", {}, {"1", "4"}},
        {"[DESCRIPT] <> 'gamma' and ANNUAL is not null", {}, {"3", "1", "4"}},
        {"DESCRIPT is null", {}, {}},
    };
    ds.setFiltered(true);
    for (const Case& c : cases) {
        ds.setFilterOptions(c.options);
        ds.setFilter(c.filter);
        EXPECT_EQ(columnTexts(ds, "CODE"), c.codes) << c.filter;
        EXPECT_EQ(ds.RecordCount(), c.codes.size()) << c.filter;
    }
    // Filter text that does not parse raises when it is set.
    EXPECT_THROW(ds.setFilter("CODE = = 2"), EDatabaseError);
    ds.setFilter("");
    ds.OnFilterRecord = [](TClientDataSet& d, bool& accept) {
        accept = d.FieldByName("ANNUAL")->AsFloat() > 20;
    };
    // Turning Filtered off and on refilters with the new OnFilterRecord and no filter text. ANNUAL
    // above 20 keeps 25 (CODE 1) and 22.5 (CODE 2).
    ds.setFiltered(false);
    ds.setFiltered(true);
    EXPECT_EQ(columnTexts(ds, "CODE"), QStringList({"1", "2"}));
    ds.setFiltered(false);
    EXPECT_EQ(ds.RecordCount(), 4);
}

TEST(TClientDataSet, CalculatedLookupAndAggregateFields) {
    TClientDataSet grades;
    makeGrades(grades);

    // Fields added before CreateDataSet define the layout: three data fields plus a calculated, a
    // lookup and an aggregate field, six in all.
    TClientDataSet ds;
    ds.AddField("EMP", ftInteger);
    ds.AddField("GRADE", ftInteger);
    TField* hours = ds.AddField("HOURS", ftFloat);
    TField* days = ds.AddField("calcDays", ftFloat, 0, fkCalculated);
    TField* grade = ds.AddField("GRADE_NAME", ftString, 30, fkLookup);
    // GRADE is matched against grades.CODE to show DESCRIPT; a GRADE with no match, such as 9,
    // gives null.
    grade->LookupDataSet = &grades;
    grade->KeyFields = "GRADE";
    grade->LookupKeyFields = "CODE";
    grade->LookupResultField = "DESCRIPT";
    TField* total = ds.AddField("TOTAL", ftFloat, 0, fkAggregate);
    total->Expression = "SUM(HOURS)";
    // OnCalcFields runs as HOURS is set during editing, so days already reads i before Post.
    ds.OnCalcFields = [&](TClientDataSet& d) {
        d.FieldByName("calcDays")->setAsFloat(d.FieldByName("HOURS")->AsFloat() / 7.5);
    };
    ds.CreateDataSet();
    EXPECT_EQ(ds.FieldCount(), 6);
    for (int i : {1, 2, 9}) {
        ds.Append();
        ds.FieldByName("EMP")->setAsInteger(i);
        ds.FieldByName("GRADE")->setAsInteger(i);
        hours->setAsFloat(7.5 * i);
        EXPECT_EQ(days->AsFloat(), i); // calculated while editing
        ds.Post();
    }
    ds.First();
    EXPECT_EQ(grade->AsString(), "Alpha");
    EXPECT_EQ(days->AsFloat(), 1.0);
    ds.Last();
    EXPECT_TRUE(grade->IsNull()); // no grade 9
    // SUM(HOURS) is 7.5 + 15 + 67.5 = 90, which is 7.5 * 12.
    EXPECT_EQ(total->AsFloat(), 7.5 * 12);
    EXPECT_THROW(days->setAsFloat(1), EDatabaseError); // only OnCalcFields writes it
}

namespace {
// CODE and ANNUAL, with SUM, COUNT(*), MIN, MAX and AVG of ANNUAL.
struct Aggregated {
    TClientDataSet ds;
    QList<TField*> aggregates;

    // Each aggregate is named from the list size before it is appended, so AGG0 is SUM and AGG1 is
    // count(*). The expressions vary in case and spacing.
    Aggregated() {
        ds.AddField("CODE", ftInteger);
        ds.AddField("ANNUAL", ftFloat);
        for (const char* expression :
             {"SUM(ANNUAL)", "count(*)", "MIN( annual )", "MAX(ANNUAL)", "Avg(ANNUAL)"}) {
            TField* f = ds.AddField(QStringLiteral("AGG%1").arg(aggregates.size()), ftFloat, 0,
                                    fkAggregate);
            f->Expression = expression;
            aggregates << f;
        }
        ds.CreateDataSet();
    }
    void append(int code, double annual) {
        ds.Append();
        ds.FieldByName("CODE")->setAsInteger(code);
        ds.FieldByName("ANNUAL")->setAsFloat(annual);
        ds.Post();
    }
    // With no rows, SUM, MIN, MAX and AVG read as empty text, while COUNT reads 0.
    QStringList values() const {
        QStringList out;
        for (const TField* f : aggregates)
            out << f->AsString();
        return out;
    }
};
} // namespace

TEST(TClientDataSet, AggregatesFollowInsertsEditsDeletesFiltersAndClones) {
    Aggregated a;
    TClientDataSet& ds = a.ds;
    EXPECT_EQ(a.values(), QStringList({"", "0", "", "", ""}));
    a.append(1, 10);
    a.append(2, 20);
    a.append(3, 30);
    EXPECT_EQ(a.values(), QStringList({"60", "3", "10", "30", "20"}));

    ASSERT_TRUE(ds.Locate("CODE", 1));
    ds.Edit();
    ds.FieldByName("ANNUAL")->setAsFloat(40);
    EXPECT_EQ(a.values()[0], "60"); // the rows change when the edit is posted
    ds.Post();
    // ANNUAL of row 1 went from 10 to 40: the sum is 40 + 20 + 30 = 90, min 20, max 40 and average
    // 30.
    EXPECT_EQ(a.values(), QStringList({"90", "3", "20", "40", "30"}));

    ASSERT_TRUE(ds.Locate("CODE", 2));
    // The check before EnableControls shows that aggregates are updated even while controls are
    // disabled.
    ds.DisableControls();
    ds.Delete();
    EXPECT_EQ(a.values(), QStringList({"70", "2", "30", "40", "35"}));
    ds.EnableControls();

    a.append(4, 5);
    EXPECT_EQ(a.values(), QStringList({"75", "3", "5", "40", "25"}));

    ds.setFilter("CODE >= 3");
    ds.setFiltered(true);
    // Only CODE 3 (30) and CODE 4 (5) pass the filter: sum 35, count 2, min 5, max 30, average
    // 17.5.
    EXPECT_EQ(a.values(), QStringList({"35", "2", "5", "30", "17.5"}));
    ds.setFilter("CODE > 9");
    EXPECT_EQ(a.values(), QStringList({"", "0", "", "", ""}));
    ds.setFiltered(false);
    EXPECT_EQ(a.values(), QStringList({"75", "3", "5", "40", "25"}));

    TClientDataSet clone;
    clone.CloneCursor(&ds, true);
    ASSERT_TRUE(clone.Locate("CODE", 4));
    clone.Edit();
    clone.FieldByName("ANNUAL")->setAsFloat(50);
    clone.Post();
    // An edit through the clone updates the source's aggregates: 40 + 30 + 50 = 120, min 30,
    // average 40.
    EXPECT_EQ(a.values(), QStringList({"120", "3", "30", "50", "40"}));
    // MergeChangeLog was never called, so every row is a pending insert and CancelUpdates leaves
    // the dataset empty.
    ds.CancelUpdates();
    EXPECT_EQ(a.values(), QStringList({"", "0", "", "", ""}));
}

TEST(TClientDataSet, ColumnWalksSeeNullsTheViewAndThePendingRow) {
    TClientDataSet ds;
    makeGrades(ds); // in index order: 1 Alpha 25, 2 gamma 22.5, 3 beta 20, 4 Beta 18
    ds.setIndexFieldNames("CODE");
    ASSERT_TRUE(ds.Locate("CODE", 2));
    ds.Edit();
    ds.FieldByName("DESCRIPT")->setAsString("beta");
    ds.FieldByName("ANNUAL")->Clear();
    ds.Post();
    ASSERT_TRUE(ds.Locate("CODE", 4));
    ds.Edit();
    ds.FieldByName("DESCRIPT")->setAsString("Alpha"); // pending: counts as it will be posted
    ds.FieldByName("ANNUAL")->setAsFloat(100);

    std::vector<int> classes;
    // Values are listed in first-seen order, and classes gives each row in the current order its
    // index into that list. The pending edit of row 4 to Alpha counts, so the rows read Alpha,
    // beta, beta, Alpha.
    const std::vector<Variant> texts = ds.distinctValues(*ds.FieldByName("DESCRIPT"), classes);
    EXPECT_EQ(texts, std::vector<Variant>({"Alpha", "beta"}));
    EXPECT_EQ(classes, std::vector<int>({0, 1, 1, 0}));
    const std::vector<Variant> annual = ds.distinctValues(*ds.FieldByName("ANNUAL"), classes);
    // Null forms a class of its own, and all four ANNUAL cells differ: 25, null, 20 and the
    // pending 100.
    EXPECT_EQ(annual, std::vector<Variant>({25.0, Variant::null(), 20.0, 100.0}));
    EXPECT_EQ(classes, std::vector<int>({0, 1, 2, 3}));

    const TField& field = *ds.FieldByName("ANNUAL");
    // Null adds nothing: 25 + 20 + 100 = 145.
    EXPECT_DOUBLE_EQ(ds.sumOf(field), 145.0);
    const std::vector<int> some{1, 3};
    // The list picks rows by their 0-based position in the view: row 1 is null and row 3 is 100.
    EXPECT_DOUBLE_EQ(ds.sumOf(field, &some), 100.0);
    ds.Cancel();
    ds.setFilter("CODE > 2");
    ds.setFiltered(true);
    // After Cancel the pending edit is gone, and the filter keeps CODE 3 and 4: 20 + 18 = 38.
    EXPECT_DOUBLE_EQ(ds.sumOf(field), 38.0);
}

// Numbers close together are classed through a table, numbers far apart through a hash: the
// classes are the same, and the row being inserted counts at its place.
TEST(TClientDataSet, IntegerColumnWalksClassTheSameWhetherTheNumbersLieCloseOrFarApart) {
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    // The third case holds both qint64 extremes together with 0, and the last holds only nulls,
    // which share one class.
    const struct {
        std::vector<Variant> column;
        std::vector<Variant> distinct;
        std::vector<int> classes;
    } cases[] = {
        {{7, 5, 7, Variant::null(), 5}, {7, 5, Variant::null()}, {0, 1, 0, 2, 1}},
        {{-3, 2, -3, 2}, {-3, 2}, {0, 1, 0, 1}},
        {{kMin, kMax, 0, kMax}, {kMin, kMax, 0}, {0, 1, 2, 1}},
        {{Variant::null(), Variant::null()}, {Variant::null()}, {0, 0}},
    };
    for (const auto& c : cases) {
        TClientDataSet ds;
        ds.FieldDefs() = {{"N", ftLargeint}};
        ds.CreateDataSet();
        for (const Variant& v : c.column) {
            ds.Append();
            ds.FieldByName("N")->setValue(v);
            ds.Post();
        }
        const TField& field = *ds.FieldByName("N");
        std::vector<int> classes;
        EXPECT_EQ(ds.distinctValues(field, classes), c.distinct);
        EXPECT_EQ(classes, c.classes);

        // A row being inserted first: it has the first class, the others move one place on.
        ds.First();
        ds.Insert();
        ds.FieldByName("N")->setValue(c.column.back());
        std::vector<Variant> distinct = ds.distinctValues(field, classes);
        ASSERT_EQ(classes.size(), c.classes.size() + 1);
        EXPECT_EQ(distinct.front(), c.column.back());
        // The inserted row takes classes[0], so each posted row's class is read one place on.
        for (size_t row = 0; row < c.column.size(); ++row)
            EXPECT_EQ(distinct[size_t(classes[row + 1])], c.column[row]);
        ds.Cancel();
    }
}

TEST(TClientDataSet, SumsByClassAddEachRowToItsClassInOneWalk) {
    TClientDataSet ds;
    makeGrades(ds); // 3 beta 20, 1 Alpha 25, 2 gamma 22.5, 4 Beta 18
    const TField& annual = *ds.FieldByName("ANNUAL");
    // Each row in append order (20, 25, 22.5, 18) gets a class, or -1 to skip it. Class 0 is 25,
    // class 1 is 20 + 22.5 = 42.5, and 18 is left out. The last argument is the number of classes.
    EXPECT_EQ(ds.sumsByClass(annual, {1, 0, 1, -1}, 2), std::vector<double>({25, 42.5}));
    EXPECT_EQ(ds.sumsByClass(annual, {0, 0}, 1), std::vector<double>({45})); // the first rows
    ASSERT_TRUE(ds.Locate("CODE", 2));
    ds.Edit();
    ds.FieldByName("ANNUAL")->Clear(); // pending: counts as it will be posted
    // Row 2's pending null adds nothing: 20 + 25 + 18 = 63.
    EXPECT_EQ(ds.sumsByClass(annual, {0, 0, 0, 0}, 1), std::vector<double>({63}));
    ds.Cancel();
}

TEST(TClientDataSet, AnAggregateItCannotComputeIsRefusedWhenTheDataSetOpens) {
    // An aggregate that refers to another aggregate is refused the same way as a missing field:
    // AGG1 is reported as not found.
    const struct {
        const char* expression;
        const char* message;
    } cases[] = {
        {"SUM(NOPE)", "Aggregate field 'AGG0': field 'NOPE' not found"},
        {"SUM(AGG1)", "Aggregate field 'AGG0': field 'AGG1' not found"},
        {"TOTAL(ANNUAL)", "Invalid aggregate expression 'TOTAL(ANNUAL)'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        Aggregated a;
        // Closing lets the expression change; CreateDataSet then checks the layout again.
        a.ds.Close();
        a.aggregates[0]->Expression = c.expression;
        try {
            a.ds.CreateDataSet();
            ADD_FAILURE() << "opened";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
        // A refused layout leaves the dataset closed, and the same object opens once the
        // expression is valid.
        EXPECT_FALSE(a.ds.Active());
        a.aggregates[0]->Expression = "COUNT(CODE)";
        a.ds.CreateDataSet();
        a.append(1, 10);
        EXPECT_EQ(a.values()[0], "1");
    }
}

TEST(TClientDataSet, PersistentFieldsMustMatchTheData) {
    TClientDataSet ds;
    ds.AddField("CODE", ftString, 10);
    TDataPacket packet({{"CODE", ftInteger}});
    // A persistent CODE declared as text does not fit the packet's integer CODE, so setData raises
    // and the dataset stays closed.
    EXPECT_THROW(ds.setData(packet), EDatabaseError);
    EXPECT_FALSE(ds.Active());
    // With the old fields removed, a persistent field that is absent from the packet is named in
    // the error.
    ds.RemoveFields();
    ds.AddField("MISSING", ftInteger);
    try {
        ds.setData(packet);
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.message().contains("Field 'MISSING' not found"));
    }
}

TEST(TClientDataSet, ClonedCursorsShareRowsAndChangesButNotPositionOrOrder) {
    TClientDataSet ds;
    makeGrades(ds);
    ds.setIndexFieldNames("CODE");
    TClientDataSet clone;
    // The second argument chooses the order: false keeps the source's index, and true gives the
    // append order.
    clone.CloneCursor(&ds, false);
    EXPECT_EQ(clone.IndexFieldNames(), "CODE");
    TClientDataSet plain;
    plain.CloneCursor(&ds, true);
    EXPECT_EQ(columnTexts(plain, "CODE"), QStringList({"3", "1", "2", "4"}));

    ds.Locate("CODE", 4);
    plain.First();
    plain.Edit();
    plain.FieldByName("DESCRIPT")->setAsString("changed");
    plain.Post();
    ds.Locate("CODE", 3);
    EXPECT_EQ(ds.FieldByName("DESCRIPT")->AsString(), "changed");
    // The edit was made through the plain clone, yet it is counted in ds's change log.
    EXPECT_EQ(ds.ChangeCount(), 1);
    clone.Locate("CODE", 2);
    clone.Delete();
    EXPECT_EQ(ds.RecordCount(), 3);
    EXPECT_EQ(plain.RecordCount(), 3);
    EXPECT_EQ(ds.FieldByName("CODE")->AsInteger(), 3); // still on its own row

    ds.Close(); // the clone keeps the rows
    // The clone kept the CODE index, and CODE 2 was deleted through it, leaving 1, 3 and 4.
    EXPECT_EQ(columnTexts(clone, "CODE"), QStringList({"1", "3", "4"}));
}

TEST(TClientDataSet, BookmarksReturnToTheirRow) {
    TClientDataSet ds;
    makeGrades(ds);
    ds.Locate("CODE", 2);
    const TBookmark mark = ds.Bookmark();
    ds.First();
    ds.setBookmark(mark);
    EXPECT_EQ(ds.FieldByName("CODE")->AsInteger(), 2);
    ds.Delete();
    // Deleting the bookmarked row makes the bookmark invalid.
    EXPECT_FALSE(ds.BookmarkValid(mark));
}
