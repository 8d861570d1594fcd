/*
 * Checks ToJson against exact expected lines: quotes, backslashes and control characters escaped,
 * UTF-8 passed through, numbers rounded to thousandths in shortest form, extras appended in order,
 * and NaN or infinity written as null.
 */
#include "bench/support/action_report.h"

#include <gtest/gtest.h>

#include <limits>

using cadernal::bench::ActionRecord;
using cadernal::bench::ToJson;

TEST(ToJson, EscapesTextAndWritesNumbersShortest) {
    const std::pair<ActionRecord, const char*> cases[] = {
        {{"attendance.f3_save_new_lesson", 95, 48.25, 0, {}},
         R"({"action": "attendance.f3_save_new_lesson", "round_trips": 95, "ms": 48.25, "rtt_ms": 0})"},
        {{"say \"hi\" \\ now", 1, 0.4321, 50, {}},
         R"({"action": "say \"hi\" \\ now", "round_trips": 1, "ms": 0.432, "rtt_ms": 50})"},
        {{"line\nbreak\ttab\x01", 0, 2, 0, {}},
         R"({"action": "line\nbreak\ttab\u0001", "round_trips": 0, "ms": 2, "rtt_ms": 0})"},
        {{"F3 grava a aula, inclusões", 0, 0, 0, {}},
         R"({"action": "F3 grava a aula, inclusões", "round_trips": 0, "ms": 0, "rtt_ms": 0})"},
        {{"a", 3, 157.0004, 50, {{"students", 45}, {"p99_ms", 1e-5}, {"b\"", 101234.5}}},
         R"({"action": "a", "round_trips": 3, "ms": 157, "rtt_ms": 50, "students": 45, "p99_ms": 0, "b\"": 101234.5})"},
        {{"a",
          0,
          std::numeric_limits<double>::quiet_NaN(),
          0,
          {{"inf", std::numeric_limits<double>::infinity()}}},
         R"({"action": "a", "round_trips": 0, "ms": null, "rtt_ms": 0, "inf": null})"},
    };
    // Each failure is tagged with the record's action text. Two cases share the action "a", so
    // those two are told apart by the expected line shown.
    for (const auto& [record, expected] : cases)
        EXPECT_EQ(ToJson(record), expected) << record.action;
}
