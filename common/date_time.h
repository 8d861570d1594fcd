#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cadernal {

// A calendar date with a time of day, counted as the stored dates are: whole
// days since 30/12/1899 and milliseconds since midnight. Integers keep date
// arithmetic exact; toDouble() gives the classic day-fraction form.
class DateTime {
public:
    DateTime() = default;
    DateTime(int32_t days, int32_t msecs);

    static DateTime fromDate(int year, int month, int day);
    static DateTime fromTime(int hour, int minute, int second, int msec = 0);
    static DateTime fromDouble(double dayFraction);
    // "dd/mm/yyyy", "hh:nn:ss" (or "hh:nn") or "dd/mm/yyyy hh:nn:ss"; nullopt when not valid.
    static std::optional<DateTime> parse(std::string_view text);
    static bool isValidDate(int year, int month, int day);

    int32_t days() const { return days_; }
    int32_t msecs() const { return msecs_; }
    double toDouble() const;

    DateTime date() const { return DateTime(days_, 0); }  // whole-day part
    DateTime time() const { return DateTime(0, msecs_); } // time of day
    DateTime addDays(int n) const { return DateTime(days_ + n, msecs_); }

    int year() const;
    int month() const;
    int day() const;
    int dayOfWeek() const; // 1 Sunday ... 7 Saturday
    int hour() const { return msecs_ / 3600000; }
    int minute() const { return msecs_ / 60000 % 60; }
    int second() const { return msecs_ / 1000 % 60; }

    std::string dateText() const; // dd/mm/yyyy
    std::string timeText() const; // hh:nn:ss
    // Date, then the time when there is one: "dd/mm/yyyy" or "dd/mm/yyyy hh:nn:ss".
    std::string text() const;
    // ISO form for storage and logs: "yyyy-mm-ddThh:nn:ss.zzz".
    std::string isoText() const;
    static std::optional<DateTime> parseIso(std::string_view text);

    auto operator<=>(const DateTime&) const = default;

private:
    void civil(int& y, int& m, int& d) const;

    int32_t days_ = 0;
    int32_t msecs_ = 0;
};

// The one clock of the program. Tests fix it; otherwise it reads the system's local time.
class Clock {
public:
    static DateTime now();
    static void fix(DateTime moment);
    static void release();
};

// Today's date with no time part.
DateTime DataAtual();
// The time of day of the current moment.
DateTime HoraAtual();

} // namespace cadernal
