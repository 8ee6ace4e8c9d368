#pragma once

#include "platform/report/TppBandImage.h"

#include <QList>
#include <functional>

class TppDBCalc;
class TppGroup;
class TppReport;
class TppVariable;

// Walks a report's records once in printing order and hands over the band images of its title,
// group headers, details, group footers and summary, with the starts and ends of the groups that
// keep together. The page header and footer are the paginator's.
class TppBandWalker {
public:
    struct Emitter {
        std::function<void(TppBandImage&& image)> image;
        std::function<void()> beginKeepTogether;
        std::function<void()> endKeepTogether;
        // Asked between records; true stops the walk.
        std::function<bool()> cancelled;
    };

    TppBandWalker(TppReport& report, Emitter emitter);
    // False when cancelled.
    bool Walk();

private:
    void OpenGroups(int from);
    void CloseGroups(int downTo);
    void TraverseRecord();

    TppReport& m_report;
    Emitter m_emit;
    // The report's variables and running totals in printing order, found once per walk rather
    // than per record; one of the two is set.
    struct Counter {
        TppVariable* variable = nullptr;
        TppDBCalc* calc = nullptr;
    };
    // Resets the counters of that reset group; all of them for null.
    void ResetCounters(const TppGroup* group);
    QList<Counter> m_counters;
};
