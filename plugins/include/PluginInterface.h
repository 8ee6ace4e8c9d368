#pragma once

// The binary interface between JOV and its plug-in libraries (libZudezezAviz, libzrLogPlug): plain
// C types only, so that a library needs nothing of the program. Texts are zero-terminated UTF-8.
//
// A library exports two C entries:
//   GetModuleCount () -> number of modules
//   GetModuleInfo (index) -> the module's record, or null outside 0 .. count - 1
// The record and the texts it points at stay valid as long as the library is loaded. Every entry
// uses the platform's C calling convention.

#ifdef __cplusplus
#include <cstddef>
#include <cstdint>
#else
#include <assert.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#endif

#define JOV_PLUGIN_EXPORT __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

// One employee's absence balance for one period. Day fields hold days, hour fields minutes, dates
// days since 30 December 1899. The first 8 bytes are reserved (zero) so that every offset is that
// of the product's own object, whose header stood there. The calculate entry allocates the record
// with malloc; the caller owns it and releases it with free.
typedef struct TAbsenceSummaryRecord {
    uint8_t Reserved[8];
    double MCARRYFWD;
    double MCARRYFWD_HRS;
    double CARRYFWD;
    double CFHRS;
    double ANNUAL;
    double ANNUALHRS;
    double ALT_ANNUAL;
    double OTHERPOS;
    double OTHERPOS_HRS;
    double OTHERNEG;
    double OTHERNEG_HRS;
    double TOTPOS;
    double TOTPOS_HRS;
    double ALT_TOTPOS;
    double TOTNEG;
    double TOTNEG_HRS;
    double ALT_TOTNEG;
    double PLANNED;
    double PLANNED_HRS;
    double SERV_DAYS;
    double SERV_HOURS;
    double REMAINING;
    double REMAINING_HRS;
    double UNSICK_TAKEN;
    double UNSICKHRS_TAKEN;
    double UNSICK;
    double UNSICKHRS;
    double UNSICK_REMAINING;
    double UNSICKHRS_REMAINING;
    double CERTSICK;
    double CERTSICKHRS;
    double EXAM_STUDY;
    double EXAM_STUDY_HRS;
    double OTHER_PLANABLE;
    double OTHER_PLANABLE_HRS;
    double ALT_REMAINING;
    double ALT_SERVICE;
    double ALT_SERVICE_SOURCE;
    double START_DATE;
    double END_DATE;
    double CALC_DATE;
    double CREATED;
    double EXPIRE_DATE;
    bool ALTERNATE;
    bool CACHED;
    bool CLOSED;
} TAbsenceSummaryRecord;

// (IsDcom, Reserved (always null), ServerAddress, Alias, ConnectionName) -> ready
typedef bool (*TPluginInitialiseEntry)(bool isDcom, void* reserved, const char* serverAddress,
                                       const char* alias, const char* connectionName);
// (EMP_HID, GRADE_CODE, EmpStart, EmpEnd, PeriodStart, PeriodEnd, AsOf, Anniversary, CacheAllowed,
// CloseYears) -> a summary the caller owns, or null
typedef TAbsenceSummaryRecord* (*TAbsenceCalculateEntry)(int32_t empHid, int32_t gradeCode,
                                                         double empStart, double empEnd,
                                                         double periodStart, double periodEnd,
                                                         double asOf, bool anniversary,
                                                         bool cacheAllowed, bool closeYears);
// The diagnostics run: returns the report text, owned by the library and valid until the next run
// or the finalise entry. The program shows it.
typedef const char* (*TDiagnosticsRunEntry)(void);
typedef void (*TPluginFinaliseEntry)(void);

// One module of a library. The fields keep the product's order; with P the size of a pointer the
// offsets are: Version 0, Name P, Description 2P, Reserved 3P to 6P - 1 (not read), Initialise 6P,
// Work 7P, Finalise 8P. That is 0, 4, 8, 12-23, 24, 28, 32 on 32-bit platforms and
// 0, 8, 16, 24-47, 48, 56, 64 on 64-bit ones (Version is followed by 4 bytes of padding there).
typedef struct TPluginModuleRecord {
    int32_t Version;
    const char* Name;
    const char* Description;
    const void* Reserved[3];
    TPluginInitialiseEntry Initialise;
    union {
        TAbsenceCalculateEntry Calculate; // absence modules
        TDiagnosticsRunEntry Run;         // the diagnostics module
    } Work;
    TPluginFinaliseEntry Finalise;
} TPluginModuleRecord;

typedef int32_t (*TGetModuleCountEntry)(void);
typedef const TPluginModuleRecord* (*TGetModuleInfoEntry)(int32_t index);

JOV_PLUGIN_EXPORT int32_t GetModuleCount(void);
JOV_PLUGIN_EXPORT const TPluginModuleRecord* GetModuleInfo(int32_t index);

#ifdef __cplusplus
}
#endif

#define JOV_PIN_OFFSET(type, field, offset)                                                        \
    static_assert(offsetof(type, field) == (offset), #type "." #field " moved")

static_assert(sizeof(bool) == 1, "the summary's flags are single bytes");
JOV_PIN_OFFSET(TAbsenceSummaryRecord, MCARRYFWD, 8);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, MCARRYFWD_HRS, 16);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, CARRYFWD, 24);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, CFHRS, 32);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, ANNUAL, 40);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, ANNUALHRS, 48);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, ALT_ANNUAL, 56);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, OTHERPOS, 64);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, OTHERPOS_HRS, 72);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, OTHERNEG, 80);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, OTHERNEG_HRS, 88);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, TOTPOS, 96);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, TOTPOS_HRS, 104);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, ALT_TOTPOS, 112);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, TOTNEG, 120);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, TOTNEG_HRS, 128);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, ALT_TOTNEG, 136);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, PLANNED, 144);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, PLANNED_HRS, 152);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, SERV_DAYS, 160);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, SERV_HOURS, 168);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, REMAINING, 176);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, REMAINING_HRS, 184);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, UNSICK_TAKEN, 192);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, UNSICKHRS_TAKEN, 200);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, UNSICK, 208);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, UNSICKHRS, 216);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, UNSICK_REMAINING, 224);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, UNSICKHRS_REMAINING, 232);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, CERTSICK, 240);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, CERTSICKHRS, 248);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, EXAM_STUDY, 256);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, EXAM_STUDY_HRS, 264);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, OTHER_PLANABLE, 272);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, OTHER_PLANABLE_HRS, 280);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, ALT_REMAINING, 288);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, ALT_SERVICE, 296);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, ALT_SERVICE_SOURCE, 304);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, START_DATE, 312);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, END_DATE, 320);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, CALC_DATE, 328);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, CREATED, 336);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, EXPIRE_DATE, 344);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, ALTERNATE, 352);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, CACHED, 353);
JOV_PIN_OFFSET(TAbsenceSummaryRecord, CLOSED, 354);

JOV_PIN_OFFSET(TPluginModuleRecord, Version, 0);
JOV_PIN_OFFSET(TPluginModuleRecord, Name, 1 * sizeof(void*));
JOV_PIN_OFFSET(TPluginModuleRecord, Description, 2 * sizeof(void*));
JOV_PIN_OFFSET(TPluginModuleRecord, Reserved, 3 * sizeof(void*));
JOV_PIN_OFFSET(TPluginModuleRecord, Initialise, 6 * sizeof(void*));
JOV_PIN_OFFSET(TPluginModuleRecord, Work, 7 * sizeof(void*));
JOV_PIN_OFFSET(TPluginModuleRecord, Finalise, 8 * sizeof(void*));
static_assert(sizeof(int32_t) <= sizeof(void*), "Version fits its pointer-sized slot");
static_assert(sizeof(TPluginInitialiseEntry) == sizeof(void*), "entries are pointer-sized");
