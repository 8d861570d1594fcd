/*
 * Turns measured actions into output. Quoted and Number build JSON string and number literals,
 * ToJson assembles one record's object from them, and ActionReport::add writes each record as a
 * table row to the text stream. When --json was given, add also writes the record's JSON line to
 * stdout. The heading row goes out once, before the first record.
 */
#include "action_report.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace cadernal::bench {
namespace {

// JSON's string: quotes, backslashes and control characters escaped; UTF-8 passes as it is.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char code[8];
                std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned char>(c));
                out += code;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

// To the microsecond (or thousandth of a unit), shortest form: 45, 0.432, 5012.5; null when
// not a number, which JSON has no other way to say.
std::string Number(double value) {
    if (!std::isfinite(value))
        return "null";
    char text[32];
    // The value is rounded to thousandths before to_chars, whose shortest form then drops trailing
    // zeros: 0.4321 gives 0.432, 157.0004 gives 157 and 1e-5 gives 0.
    const auto end = std::to_chars(text, text + sizeof text, std::round(value * 1000) / 1000).ptr;
    return std::string(text, end);
}

} // namespace

std::string ToJson(const ActionRecord& record) {
    std::string out = "{\"action\": " + Quoted(record.action) +
                      ", \"round_trips\": " + std::to_string(record.roundTrips) +
                      ", \"ms\": " + Number(record.ms) + ", \"rtt_ms\": " + std::to_string(record.rttMs);
    for (const auto& [key, value] : record.extra)
        out += ", " + Quoted(key) + ": " + Number(value);
    return out + "}";
}

ActionReport::ActionReport(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        json_ = json_ || std::string_view(argv[i]) == "--json";
    text_ = json_ ? stderr : stdout;
}

void ActionReport::add(const ActionRecord& record) {
    // headed_ makes the heading print only before the first row.
    if (!headed_)
        std::fprintf(text_, "%-44s %11s %10s %6s\n", "action", "round_trips", "ms", "rtt_ms");
    headed_ = true;
    std::string extra;
    for (const auto& [key, value] : record.extra)
        extra += "  " + key + " " + Number(value);
    std::fprintf(text_, "%-44s %11llu %10.3f %6d%s\n", record.action.c_str(),
                 static_cast<unsigned long long>(record.roundTrips), record.ms, record.rttMs, extra.c_str());
    if (json_) {
        // stdout is flushed after each line, so a program reading the pipe gets each record as
        // soon as it is measured.
        std::printf("%s\n", ToJson(record).c_str());
        std::fflush(stdout);
    }
}

} // namespace cadernal::bench
