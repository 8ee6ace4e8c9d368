#pragma once

#include "datamodule/TProviderLoader.h"
#include "platform/data/TDateTime.h"

#include <QList>
#include <functional>

class TClientDataSet;
class TDM;

// Where an entitlement list reads its rows from. The datasets returned are the caller's, released
// with TDM::Destroy_Dataset.
class TEntitlementReads {
public:
    virtual ~TEntitlementReads() = default;

    // The employee's individual entitlements with a day from From to To, by start date.
    virtual TClientDataSet* Individuals(int EMP_HID, TDateTime From, TDateTime To) = 0;
    // Appends the grade's versions as TDM::Get_Grades_History_Details gives them to `Into`, which
    // takes their columns when it is not open yet.
    virtual void AddGradeVersions(TClientDataSet& Into, int GRADE_CODE, TDateTime From,
                                  TDateTime To) = 0;
    // The service step as TDM::Get_Service_days gives it.
    virtual void ServiceStep(int GRADE_CODE, int Years, int& StepYears, double& Leave) = 0;
};

// Every list asks the server.
class TServerEntitlementReads : public TEntitlementReads {
public:
    explicit TServerEntitlementReads(TDM& dm) : m_dm(dm) {}

    TClientDataSet* Individuals(int EMP_HID, TDateTime From, TDateTime To) override;
    void AddGradeVersions(TClientDataSet& Into, int GRADE_CODE, TDateTime From,
                          TDateTime To) override;
    void ServiceStep(int GRADE_CODE, int Years, int& StepYears, double& Leave) override;

    // The requests Individuals reads by, and the grade's service steps, largest first.
    static TProviderLoader::TRequest IndividualsRequest(TDM& dm, int EMP_HID, TDateTime From,
                                                        TDateTime To);
    static TProviderLoader::TRequest StepsRequest(TDM& dm, int GRADE_CODE);

private:
    TDM& m_dm;
};

// The rows of one employee and grade for a span of days, read from the server once and handed
// out to the lists of the periods within the span by the same conditions the server applies.
// Nothing within the span may change while it lives.
class TEntitlementReadAhead : public TEntitlementReads {
public:
    TEntitlementReadAhead(TDM& dm, TDateTime SpanStart, TDateTime SpanEnd);
    ~TEntitlementReadAhead() override;
    TEntitlementReadAhead(const TEntitlementReadAhead&) = delete;
    TEntitlementReadAhead& operator=(const TEntitlementReadAhead&) = delete;

    TClientDataSet* Individuals(int EMP_HID, TDateTime From, TDateTime To) override;
    void AddGradeVersions(TClientDataSet& Into, int GRADE_CODE, TDateTime From,
                          TDateTime To) override;
    void ServiceStep(int GRADE_CODE, int Years, int& StepYears, double& Leave) override;

    // The reads of the span's rows of the employee and grade, for the caller to read together
    // with its own; none when some were read already.
    QList<TProviderLoader::TRead> ReadsAhead(int EMP_HID, int GRADE_CODE);

private:
    using Keep = std::function<bool(const TClientDataSet&)>;
    bool Within(TDateTime From, TDateTime To) const;

    TDM& m_dm;
    TServerEntitlementReads m_server;
    TDateTime m_spanStart;
    TDateTime m_spanEnd;
    int m_empHid = 0;
    int m_gradeCode = 0;
    int m_stepsGrade = 0;
    TClientDataSet* m_individuals = nullptr;
    TClientDataSet* m_versions = nullptr;
    TClientDataSet* m_steps = nullptr; // by YEARS, the largest first
};
