#pragma once

#include <chrono>
#include <functional>
#include <source_location>
#include <string>

// Waits for an event a test can only see by looking: checks `happened` while Qt events are
// processed, until it holds or the deadline passes. Past the deadline the test fails, naming what
// did not happen and where it was awaited. Returns whether it happened, for a test that cannot go
// on without it.
bool waitUntil(const std::string& what, const std::function<bool()>& happened,
               std::chrono::milliseconds deadline = std::chrono::seconds(30),
               std::source_location where = std::source_location::current());
