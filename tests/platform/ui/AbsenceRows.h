/*
 * Builds in-memory datasets for the grid's tests: a table of three absence types and an absence
 * list filled from AbsenceRow values. fillAbsences replaces the list's structure, appends one row
 * per value, merges the change log so nothing stands pending, and leaves the cursor on the first
 * row. fillNineAbsences calls it with a fixed set of nine rows.
 */
#pragma once

#include "platform/data/TClientDataSet.h"

#include <QString>

// A small absence list and its absence types, in memory, for the grid's tests.
struct AbsenceRow {
    int transHid;
    QString surname;
    int transCode;
    int startDay; // of January 2026
    int endDay;
    // Written unchanged to HOURS, and also split into hours and minutes for the HRS_VIEW text.
    int minutes;
    const char* taken;
};

inline void fillAbsenceTypes(TClientDataSet& types) {
    types.setData(TDataPacket({{"TRANS_CODE", ftInteger}, {"DESCRIPT", ftString, 30}}));
    for (const auto& [code, text] : {std::pair{1, "Holiday"}, {2, "Sick"}, {3, "Training"}}) {
        types.Append();
        types.FieldByName("TRANS_CODE")->setAsInteger(code);
        types.FieldByName("DESCRIPT")->setAsString(text);
        types.Post();
    }
    // Merging the change log makes the appended rows the dataset's saved data, so a test starts
    // with no pending edits.
    types.MergeChangeLog();
}

inline void fillAbsences(TClientDataSet& list, std::initializer_list<AbsenceRow> rows) {
    list.setData(TDataPacket({{"TRANS_HID", ftInteger},
                              {"SURNAME", ftString, 30},
                              {"TRANS_CODE", ftInteger},
                              {"START_DATE", ftDate},
                              {"END_DATE", ftDate},
                              {"HOURS", ftInteger},
                              {"HRS_VIEW", ftString, 10},
                              {"TAKEN", ftString, 1}}));
    for (const AbsenceRow& r : rows) {
        list.Append();
        list.FieldByName("TRANS_HID")->setAsInteger(r.transHid);
        list.FieldByName("SURNAME")->setAsString(r.surname);
        list.FieldByName("TRANS_CODE")->setAsInteger(r.transCode);
        list.FieldByName("START_DATE")->setAsDateTime(TDateTime::encodeDate(2026, 1, r.startDay));
        list.FieldByName("END_DATE")->setAsDateTime(TDateTime::encodeDate(2026, 1, r.endDay));
        list.FieldByName("HOURS")->setAsInteger(r.minutes);
        // Each part is padded with zeros to two digits: 1350 minutes gives "22 : 30" and 450 gives
        // "07 : 30".
        list.FieldByName("HRS_VIEW")
            ->setAsString(QStringLiteral("%1 : %2")
                              .arg(r.minutes / 60, 2, 10, QChar('0'))
                              .arg(r.minutes % 60, 2, 10, QChar('0')));
        list.FieldByName("TAKEN")->setAsString(QString::fromLatin1(r.taken));
        list.Post();
    }
    list.MergeChangeLog();
    // Append leaves the cursor on the last row, so this puts it back on the first.
    list.First();
}

// Nine absences of three types, out of their types' order.
inline void fillNineAbsences(TClientDataSet& list) {
    // By row the types run 2, 1, 3, 1, 2, 1, 3, 1, 2, so no type's rows stand together.
    fillAbsences(list, {{1, "Smith", 2, 5, 6, 900, "T"},
                        {2, "Jones", 1, 7, 9, 1350, "F"},
                        {3, "Brown", 3, 12, 12, 450, "T"},
                        {4, "Smyth", 1, 14, 15, 900, "T"},
                        {5, "Walsh", 2, 19, 19, 450, "F"},
                        {6, "Byrne", 1, 20, 23, 1800, "T"},
                        {7, "Kelly", 3, 26, 26, 450, "T"},
                        {8, "Ryan", 1, 27, 27, 450, "F"},
                        {9, "Doyle", 2, 28, 30, 1350, "T"}});
}
