#pragma once

#include "datamodule/JOV_AbsenceSummary_Unit.h"
#include "platform/data/TDateTime.h"

#include <QList>
#include <QString>
#include <optional>

// What a balance needs to know about one employee, whatever holds it: the cache row of a period,
// the absences that touch it, the entitlement and the length of part of an absence.
class TBalanceSource {
public:
    // The first cache row lying within a period; `values` holds its quantities and dates.
    struct CacheRow {
        bool cached = false;
        bool closed = false; // a null flag is no closing
        TDateTime created;
        TDateTime expire;
        TAbsenceSummaryRecord values{};
    };
    struct Absence {
        TDateTime start;
        TDateTime end;
        double days = 0;    // of the whole absence
        double minutes = 0; // of the whole absence
        QString taken;
        QString deductable;
        QString linkTo;
        bool workDays = false; // the type counts working days of the scheme
        int periodCode = 0;    // the part-day period; 0 for none
    };
    struct Entitlement {
        double annual = 0;
        double annualHours = 0;
        double serviceDays = 0;
        double serviceHours = 0;
        double unsick = 0;
        double unsickHours = 0;
        double maxCarry = 0;
        double maxCarryHours = 0;
        TDateTime expire;
    };
    struct Length {
        double days = 0;
        double minutes = 0;
    };

    virtual ~TBalanceSource() = default;

    virtual std::optional<CacheRow> CacheRowWithin(TDateTime periodStart, TDateTime periodEnd) = 0;
    // True when any absence of the employee ends between the two days, both included.
    virtual bool AbsenceEndsBetween(TDateTime from, TDateTime to) = 0;
    // Every counted or uncounted absence with at least one day from `from` to `to`.
    virtual QList<Absence> AbsencesTouching(TDateTime from, TDateTime to) = 0;
    // The length of the days `from` to `to` of an absence, by the duration rules.
    virtual Length LengthOf(const Absence& absence, TDateTime from, TDateTime to) = 0;
    virtual std::optional<Entitlement> EntitlementOf(TDateTime effectiveStart,
                                                     TDateTime effectiveEnd, TDateTime periodStart,
                                                     TDateTime periodEnd) = 0;
};
