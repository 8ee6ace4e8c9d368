#pragma once

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

// The console report, keeping each benchmark's time per iteration and its counters for the
// ratios a benchmark prints at the end.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
            for (const auto& [name, counter] : run.counters) {
                m_counters[name] = counter.value;
                m_runCounters[run.benchmark_name() + '|' + name] = counter.value;
                // Also by the name it was registered with, without "/min_time:2.000" and the like.
                m_runCounters[run.run_name.function_name + '|' + name] = counter.value;
            }
        }
    }
    // 0 for a benchmark that did not run.
    double time(const std::string& name) const { return valueOf(m_times, name); }
    double counter(const std::string& name) const { return valueOf(m_counters, name); }
    bool hasCounter(const std::string& name) const { return m_counters.count(name) > 0; }
    // A counter of one benchmark, where several have counters of that name.
    double counter(const std::string& benchmark, const std::string& name) const {
        return valueOf(m_runCounters, benchmark + '|' + name);
    }

private:
    static double valueOf(const std::map<std::string, double>& values, const std::string& name) {
        const auto it = values.find(name);
        return it == values.end() ? 0.0 : it->second;
    }
    std::map<std::string, double> m_times;
    std::map<std::string, double> m_counters;
    std::map<std::string, double> m_runCounters;
};

// One ratio line of a benchmark's end, "what: 1.23 (target within 2)", printed only when both
// sides ran (a time of 0 did not).
inline void printRatio(const std::string& what, double numerator, double denominator,
                       const char* target = "target within 2") {
    if (numerator > 0 && denominator > 0)
        std::printf("%s: %.2f (%s)\n", what.c_str(), numerator / denominator, target);
}
