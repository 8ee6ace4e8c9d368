/*
 * Tests that a DBLabel shows its field's text from the current row of the dataset behind its
 * source. The label follows cursor moves, posted edits, the source being disabled and enabled, the
 * dataset closing, and the source switching to another dataset. A field name the dataset lacks, or
 * a dataset with no rows, shows nothing.
 */
#include "platform/ui/DBLabel.h"

#include <gtest/gtest.h>

namespace {

TEST(DBLabel, ShowsTheCurrentRowsFieldOrNothing) {
    TClientDataSet people;
    people.FieldDefs().append({QStringLiteral("SURNAME"), ftString, 30});
    people.FieldDefs().append({QStringLiteral("START_DATE"), ftDateTime, 0});
    people.CreateDataSet();
    TDataSource source(nullptr, QStringLiteral("dsPeople"), &people);
    DBLabel surname(QStringLiteral("SURNAME"));
    DBLabel start(QStringLiteral("START_DATE"));
    DBLabel missing(QStringLiteral("NO_SUCH_FIELD"));
    for (DBLabel* label : {&surname, &start, &missing})
        label->setDataSource(&source);
    // The dataset is open but has no rows yet.
    EXPECT_TRUE(surname.text().isEmpty()) << "no rows";

    for (const char* name : {"Murphy", "Kelly"}) {
        people.Append();
        people.FieldByName(QStringLiteral("SURNAME"))->setAsString(QString::fromLatin1(name));
        people.FieldByName(QStringLiteral("START_DATE"))
            ->setAsDateTime(TDateTime::encodeDate(2012, 3, 1));
        people.Post();
    }
    // Append leaves the cursor on the last row added, so the label shows Kelly, and the date shows
    // as dd/MM/yyyy.
    EXPECT_EQ(surname.text(), QStringLiteral("Kelly"));
    EXPECT_EQ(start.text(), QStringLiteral("01/03/2012"));
    EXPECT_TRUE(missing.text().isEmpty());
    people.First();
    EXPECT_EQ(surname.text(), QStringLiteral("Murphy"));
    people.Edit();
    people.FieldByName(QStringLiteral("SURNAME"))->setAsString(QStringLiteral("Byrne"));
    people.Post();
    EXPECT_EQ(surname.text(), QStringLiteral("Byrne"));

    // Disabling the source blanks the label, and enabling it shows the row again.
    source.setEnabled(false);
    EXPECT_TRUE(surname.text().isEmpty());
    source.setEnabled(true);
    EXPECT_EQ(surname.text(), QStringLiteral("Byrne"));
    people.Close();
    EXPECT_TRUE(surname.text().isEmpty());

    // Another dataset behind the same source.
    TClientDataSet others;
    others.FieldDefs().append({QStringLiteral("SURNAME"), ftString, 30});
    others.CreateDataSet();
    others.Append();
    others.FieldByName(QStringLiteral("SURNAME"))->setAsString(QStringLiteral("Walsh"));
    others.Post();
    // Switching the source's dataset is enough for the label to read from the new one.
    source.setDataSet(&others);
    EXPECT_EQ(surname.text(), QStringLiteral("Walsh"));
}

} // namespace
