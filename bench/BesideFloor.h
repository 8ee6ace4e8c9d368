#pragma once

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

// A measurement taken in turn with its floor, so that the load of a shared machine weighs on
// both alike; a ratio is of their medians (the counters "ms" and "floor_ms").

// The seconds `work` takes.
template <typename Work> double secondsOf(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// Each iteration times `floor` and then `measured`, each returning the seconds of its own part;
// the iteration's time is the measured one's, and the counters hold both medians in ms.
template <typename Floor, typename Measured>
void besideFloor(benchmark::State& state, Floor floor, Measured measured) {
    std::vector<double> floors;
    std::vector<double> times;
    for (auto _ : state) {
        floors.push_back(floor());
        times.push_back(measured());
        state.SetIterationTime(times.back());
    }
    state.counters["floor_ms"] = median(floors) * 1e3;
    state.counters["ms"] = median(times) * 1e3;
}
