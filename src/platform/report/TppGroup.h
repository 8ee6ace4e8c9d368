#pragma once

#include <QString>
#include <functional>

class TppBand;
class TppComponent;
class TppDBPipeline;
class TppReport;

// A break in the report's rows: a new group starts whenever the break value changes. The value is
// the callback's, else the break component's printed text, else the break field's value.
class TppGroup {
public:
    explicit TppGroup(TppReport* report);
    ~TppGroup();
    TppGroup(const TppGroup&) = delete;
    TppGroup& operator=(const TppGroup&) = delete;

    TppReport* Report() const { return m_report; }
    TppBand* HeaderBand() const { return m_header; }
    TppBand* FooterBand() const { return m_footer; }

    QString UserName;
    QString BreakName;                      // a field of the pipeline
    TppComponent* BreakComponent = nullptr; // or the text of a component
    TppDBPipeline* DataPipeline = nullptr;  // null: the report's
    bool NewPage = false;
    bool KeepTogether = false;
    std::function<void(TppGroup& Sender, QString& BreakValue)> OnGetBreakValue;
    std::function<void(TppGroup& Sender)> BeforeGroupBreak;

    QString BreakValue();

private:
    TppReport* m_report;
    TppBand* m_header;
    TppBand* m_footer;
};
