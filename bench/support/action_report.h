#pragma once

// How every benchmark reports a measured action: a row of its table for people and, with
// --json, one JSON object a line for programs (header and library of their own: the
// dataset benchmarks link no server code).

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace cadernal::bench {

// One measured user action.
struct ActionRecord {
    std::string action;      // stable id: "<benchmark>.<action>", e.g. "attendance.f3_save_new_lesson"
    uint64_t roundTrips = 0; // requests the server answered for one action
    double ms = 0;           // the median, or the single measurement
    int rttMs = 0;           // the injected round-trip time, 0 for loopback
    std::vector<std::pair<std::string, double>> extra; // further figures, printed in this order
};

// The record as one JSON object on one line (no line break).
std::string ToJson(const ActionRecord& record);

// Where a benchmark's figures go. With --json among the arguments, the JSON lines go to
// stdout and everything meant for people to stderr, so stdout parses; without, the table
// alone goes to stdout.
class ActionReport {
public:
    ActionReport(int argc, char** argv);

    bool json() const { return json_; }
    // For the benchmark's own lines of text (what was measured, notes).
    FILE* text() const { return text_; }
    // The action as a row of the table and, with --json, as a JSON line.
    void add(const ActionRecord& record);

private:
    bool json_ = false;   // --json was given
    FILE* text_ = stdout; // where the table goes
    bool headed_ = false; // the table's heading is out
};

} // namespace cadernal::bench
