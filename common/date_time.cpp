/*
 * Date-time values kept as a day count from 30/12/1899 plus milliseconds within the day, with
 * conversion to and from civil dates, day fractions, the program's dd/mm/yyyy texts and ISO texts.
 * Parsing goes through small cursor helpers that all advance one shared position, and a parse
 * succeeds only when that position reaches the end of the text. A mutex-guarded optional moment
 * lets tests pin the clock: while it is set, now() returns it instead of reading the system's
 * local time.
 */
#include "date_time.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace cadernal {
namespace {

constexpr int32_t kMsecsPerDay = 86400000;
constexpr int32_t kUnixEpochDays = 25569; // 01/01/1970 counted from 30/12/1899

// Days since 01/01/1970 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Counting years from March puts the leap day last, so January and February belong to the
    // previous year.
    y -= m <= 2;
    // Floor division into 400-year eras of 146097 days, which stays correct for negative years.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year: (153*mp+2)/5 gives each month's first-day offset, with mp 0 for
    // March.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day count from 0000-03-01 to 1970-01-01, which moves the result onto the Unix
    // epoch.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Inverse of daysFromCivil: splits the day count into era, year of era and day of year, then maps
// the March-based month back to January-based and bumps the year for January and February.
void civilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
}

// Reads an unsigned number of 1..maxDigits digits at pos; advances pos.
std::optional<int> readNumber(std::string_view text, size_t& pos, size_t maxDigits) {
    size_t end = pos;
    // Stops at maxDigits, so "123" read with maxDigits 2 yields 12 and leaves pos on the '3'.
    while (end < text.size() && end - pos < maxDigits && text[end] >= '0' && text[end] <= '9')
        ++end;
    if (end == pos)
        return std::nullopt;
    int value = 0;
    // Every byte in the range is a digit and there are at most four, so the value always fits in
    // int.
    std::from_chars(text.data() + pos, text.data() + end, value);
    pos = end;
    return value;
}

bool expect(std::string_view text, size_t& pos, char c) {
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

// Day and month take one or two digits and the year up to four, so "1/2/2024" parses; the date
// must then exist in the calendar.
std::optional<DateTime> parseDate(std::string_view text, size_t& pos) {
    auto d = readNumber(text, pos, 2);
    if (!d || !expect(text, pos, '/'))
        return std::nullopt;
    auto m = readNumber(text, pos, 2);
    if (!m || !expect(text, pos, '/'))
        return std::nullopt;
    auto y = readNumber(text, pos, 4);
    if (!y || !DateTime::isValidDate(*y, *m, *d))
        return std::nullopt;
    return DateTime::fromDate(*y, *m, *d);
}

std::optional<DateTime> parseTime(std::string_view text, size_t& pos) {
    auto h = readNumber(text, pos, 2);
    if (!h || !expect(text, pos, ':'))
        return std::nullopt;
    auto n = readNumber(text, pos, 2);
    if (!n)
        return std::nullopt;
    int s = 0;
    // Seconds are optional: "08:30" reads as 08:30:00.
    if (expect(text, pos, ':')) {
        auto sec = readNumber(text, pos, 2);
        if (!sec)
            return std::nullopt;
        s = *sec;
    }
    if (*h > 23 || *n > 59 || s > 59)
        return std::nullopt;
    return DateTime::fromTime(*h, *n, s);
}

// Guards fixedMoment, which fix and release write and now reads.
std::mutex clockMutex;
std::optional<DateTime> fixedMoment;

} // namespace

DateTime::DateTime(int32_t days, int32_t msecs) : days_(days), msecs_(msecs) {
    // Keep the time of day within one day so that equal moments compare equal.
    if (msecs_ < 0 || msecs_ >= kMsecsPerDay) {
        // Floor division: msecs -1 give days_ -1 and msecs_ 86399999; msecs 90000000 give days_ +1
        // and msecs_ 3600000.
        days_ += msecs_ / kMsecsPerDay - (msecs_ < 0 && msecs_ % kMsecsPerDay != 0 ? 1 : 0);
        msecs_ = ((msecs_ % kMsecsPerDay) + kMsecsPerDay) % kMsecsPerDay;
    }
}

DateTime DateTime::fromDate(int year, int month, int day) {
    return DateTime(
        static_cast<int32_t>(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
                             kUnixEpochDays),
        0);
}

DateTime DateTime::fromTime(int hour, int minute, int second, int msec) {
    // Values past one day carry into the day count through the constructor's normalisation.
    return DateTime(0, ((hour * 60 + minute) * 60 + second) * 1000 + msec);
}

DateTime DateTime::fromDouble(double dayFraction) {
    // The classic form counts the fraction away from zero for dates before 1899.
    const double whole = std::trunc(dayFraction);
    // -1.25 gives whole -1 and fraction 0.25, i.e. day -1 at 06:00, rather than day -2 at 18:00.
    const double fraction = std::fabs(dayFraction - whole);
    return DateTime(static_cast<int32_t>(whole), static_cast<int32_t>(std::llround(fraction * kMsecsPerDay)));
}

double DateTime::toDouble() const {
    const double fraction = static_cast<double>(msecs_) / kMsecsPerDay;
    // Mirrors fromDouble: for negative days the time is subtracted, so day -1 at 06:00 returns
    // -1.25.
    return days_ >= 0 ? days_ + fraction : days_ - fraction;
}

bool DateTime::isValidDate(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian leap rule: 1900 is not a leap year, 2000 is.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= lengths[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::optional<DateTime> DateTime::parse(std::string_view text) {
    size_t pos = 0;
    std::optional<DateTime> result;
    // A slash anywhere selects the date form; otherwise only a time is accepted.
    if (text.find('/') != std::string_view::npos) {
        result = parseDate(text, pos);
        // Text after the date must be exactly one blank and then a valid time.
        if (result && pos < text.size()) {
            if (!expect(text, pos, ' '))
                return std::nullopt;
            auto t = parseTime(text, pos);
            if (!t)
                return std::nullopt;
            result = DateTime(result->days_, t->msecs_);
        }
    } else {
        result = parseTime(text, pos);
    }
    // Leftover text after a valid part fails, so "01/02/2024x" is rejected.
    if (!result || pos != text.size())
        return std::nullopt;
    return result;
}

void DateTime::civil(int& y, int& m, int& d) const {
    civilFromDays(int64_t(days_) - kUnixEpochDays, y, m, d);
}

int DateTime::year() const {
    int y, m, d;
    civil(y, m, d);
    return y;
}

int DateTime::month() const {
    int y, m, d;
    civil(y, m, d);
    return m;
}

int DateTime::day() const {
    int y, m, d;
    civil(y, m, d);
    return d;
}

// days_ 0 gives ((0+7+6)%7)+1 = 7, Saturday; the +7 keeps the remainder non-negative for days
// before 1899.
int DateTime::dayOfWeek() const {
    // 30/12/1899 was a Saturday.
    return static_cast<int>(((int64_t(days_) % 7) + 7 + 6) % 7) + 1;
}

std::string DateTime::dateText() const {
    int y, m, d;
    civil(y, m, d);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d, m, y);
    return buf;
}

std::string DateTime::timeText() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hour(), minute(), second());
    return buf;
}

std::string DateTime::text() const {
    // A moment at exactly midnight prints as a bare date, without its time part.
    return msecs_ == 0 ? dateText() : dateText() + " " + timeText();
}

std::string DateTime::isoText() const {
    int y, m, d;
    civil(y, m, d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", y, m, d, hour(), minute(), second(),
                  msecs_ % 1000);
    return buf;
}

std::optional<DateTime> DateTime::parseIso(std::string_view text) {
    int y, mo, d, h = 0, mi = 0, s = 0, ms = 0;
    const std::string copy(text);
    // sscanf stops at the first mismatch, so a date-only "2024-03-05" returns 3 and keeps the zero
    // time; at least year, month and day must be read.
    const int n = std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3d", &y, &mo, &d, &h, &mi, &s, &ms);
    if (n < 3 || !isValidDate(y, mo, d) || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    return DateTime(fromDate(y, mo, d).days(), fromTime(h, mi, s, ms).msecs());
}

DateTime Clock::now() {
    {
        std::lock_guard lock(clockMutex);
        if (fixedMoment)
            return *fixedMoment;
    }
    using namespace std::chrono;
    const auto sinceEpoch = system_clock::now().time_since_epoch();
    const std::time_t seconds = duration_cast<std::chrono::seconds>(sinceEpoch).count();
    // Milliseconds come from the same sample as the seconds, so the two agree.
    const int msec = static_cast<int>(duration_cast<milliseconds>(sinceEpoch).count() % 1000);
    std::tm local{};
    // Converts to the local time zone; tm_year counts from 1900 and tm_mon from 0.
    localtime_r(&seconds, &local);
    const DateTime day = DateTime::fromDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return DateTime(day.days(), DateTime::fromTime(local.tm_hour, local.tm_min, local.tm_sec, msec).msecs());
}

void Clock::fix(DateTime moment) {
    std::lock_guard lock(clockMutex);
    fixedMoment = moment;
}

void Clock::release() {
    std::lock_guard lock(clockMutex);
    fixedMoment.reset();
}

DateTime DataAtual() {
    return Clock::now().date();
}

DateTime HoraAtual() {
    return Clock::now().time();
}

} // namespace cadernal
