/*
 * Tests DateTime, which holds a day count and milliseconds into the day: its conversion to and
 * from a fractional day number, its dd/mm/yyyy texts and parsing. It also tests Clock, which lets
 * tests pin DataAtual and HoraAtual.
 */
#include "common/date_time.h"

#include <gtest/gtest.h>

using namespace cadernal;

TEST(DateTime, CountsDaysFromTheClassicEpoch) {
    EXPECT_EQ(DateTime::fromDate(1899, 12, 30).days(), 0);
    EXPECT_EQ(DateTime::fromDate(1900, 1, 1).days(), 2);
    EXPECT_EQ(DateTime::fromDate(2026, 12, 15).days(), 46371);
    EXPECT_EQ(DateTime::fromDate(2026, 12, 15).dayOfWeek(), 3); // a Tuesday
    // The fraction is the share of the day: 43200000 ms is half of 86400000, giving .5, and .75
    // maps back to 64800000.
    EXPECT_DOUBLE_EQ(DateTime(46371, 43200000).toDouble(), 46371.5);
    EXPECT_EQ(DateTime::fromDouble(46371.75), DateTime(46371, 64800000));
}

TEST(DateTime, TextsInTheProgramsFormats) {
    const DateTime moment(DateTime::fromDate(2024, 2, 29).days(), DateTime::fromTime(7, 5, 9).msecs());
    EXPECT_EQ(moment.dateText(), "29/02/2024");
    EXPECT_EQ(moment.timeText(), "07:05:09");
    EXPECT_EQ(moment.text(), "29/02/2024 07:05:09");
    EXPECT_EQ(moment.date().text(), "29/02/2024");
    EXPECT_EQ(DateTime::parse("29/02/2024 07:05:09"), moment);
    EXPECT_EQ(DateTime::parse("12:00"), DateTime::fromTime(12, 0, 0));
    EXPECT_EQ(DateTime::parseIso(moment.isoText()), moment);
    // parse gives an empty optional for impossible dates, wrong shapes, out-of-range hours and
    // trailing text.
    for (const char* bad : {"30/02/2024", "1/13/2024", "", "12/2024", "25:00:00", "01/01/2024 x"})
        EXPECT_FALSE(DateTime::parse(bad).has_value()) << bad;
}

TEST(Clock, TestsFixTodayAndNow) {
    Clock::fix(DateTime(DateTime::fromDate(2026, 3, 2).days(), DateTime::fromTime(17, 59, 59).msecs()));
    EXPECT_EQ(DataAtual(), DateTime::fromDate(2026, 3, 2));
    EXPECT_EQ(HoraAtual(), DateTime::fromTime(17, 59, 59));
    // After release the real clock is back, so today differs from the pinned day again.
    Clock::release();
    EXPECT_NE(DataAtual(), DateTime::fromDate(2026, 3, 2));
}
