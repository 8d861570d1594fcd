/*
 * Tests of the typed value and of the compact cell that stores one. They cover reading a value
 * from text of each type and refusing text that does not fit the type. They also cover writing
 * values back as text and the date arithmetic the sheets rely on. The expected text uses
 * day/month/year dates, hour:minute:second times, a point as decimal separator and True for
 * booleans. Empty text gives an empty string for a text field but a null value for integer and
 * date.
 */
#include "common/my_error.h"
#include "dataset/cell.h"
#include "dataset/value.h"

#include <gtest/gtest.h>

using namespace cadernal;

TEST(Value, ConvertsFromTextInTheProgramsFormats) {
    struct Case {
        ValueType type;
        const char* text;
        Value expected;
    };
    // Currency is read to four decimals, so 59.99995 rounds up to 600000 units, which is 60.0000;
    // a date-time also accepts a date alone.
    const Case cases[] = {
        {ValueType::Integer, "42", Value(42)},
        {ValueType::Integer, "-7", Value(-7)},
        {ValueType::Float, "7.25", Value(7.25)},
        {ValueType::Currency, "59.99995", Value(Currency::fromUnits(600000))},
        {ValueType::Date, "15/03/2026", Value::date(DateTime::fromDate(2026, 3, 15))},
        {ValueType::Time, "07:05:09", Value::time(DateTime::fromTime(7, 5, 9))},
        {ValueType::DateTime, "31/12/2015", Value(DateTime::fromDate(2015, 12, 31))},
        {ValueType::Boolean, "True", Value(true)},
        {ValueType::Text, "", Value(std::string())},
        {ValueType::Integer, "", Value()},
        {ValueType::Date, "", Value()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Value::fromText(c.type, c.text), c.expected)
            << ValueTypeName(c.type) << " '" << c.text << "'";
}

TEST(Value, RefusesTextsThatAreNotOfTheType) {
    // Each text must be refused with ConvertError: a fraction or letters for an integer, a number
    // too large for an integer, a comma as decimal separator, the 31st of February, hour 25, and a
    // boolean word that is not the accepted one.
    const std::pair<ValueType, const char*> cases[] = {
        {ValueType::Integer, "7.5"}, {ValueType::Integer, "abc"},     {ValueType::Integer, "99999999999"},
        {ValueType::Float, "1,5"},   {ValueType::Date, "31/02/2026"}, {ValueType::Time, "25:00:00"},
        {ValueType::Boolean, "sim"},
    };
    for (const auto& [type, text] : cases)
        EXPECT_THROW(Value::fromText(type, text), ConvertError) << ValueTypeName(type) << " '" << text << "'";
}

TEST(Value, WritesTextsInTheProgramsFormats) {
    EXPECT_EQ(Value(7.5).asString(), "7.5");
    // A currency with no decimals left writes none, unlike FormatCurrency, which pads to the
    // display format.
    EXPECT_EQ(Value(Currency::parse("82")).asString(), "82");
    EXPECT_EQ(Value::date(DateTime::fromDate(2026, 6, 2)).asString(), "02/06/2026");
    EXPECT_EQ(Value::time(DateTime::fromTime(13, 30, 0)).asString(), "13:30:00");
    EXPECT_EQ(Value().asString(), "");
    // A null value writes as empty text and reads as 0 when taken as an integer.
    EXPECT_EQ(Value().asInteger(), 0);
}

// The date arithmetic of the sheet builders: whole-day part, day of week,
// "dd/mm" of a movement date, and the last day of a year given as text.
TEST(Value, DateArithmeticTheSheetsUse) {
    // The value is built from the day count of one date and the milliseconds of one time, so it is
    // 10:00 on that day; date() drops the time part, and the first five characters of the
    // dd/mm/yyyy text are the dd/mm.
    const Value moment(
        DateTime(DateTime::fromDate(2026, 3, 15).days(), DateTime::fromTime(10, 0, 0).msecs()));
    EXPECT_EQ(moment.asDateTime().date(), DateTime::fromDate(2026, 3, 15));
    EXPECT_EQ(moment.asDateTime().dayOfWeek(), 1); // a Sunday
    EXPECT_EQ(moment.asDateTime().dateText().substr(0, 5), "15/03");
    EXPECT_EQ(Value::fromText(ValueType::DateTime, "31/12/" + std::string("2015")).asDateTime(),
              DateTime::fromDate(2015, 12, 31));
    // The next day's date, given alone, still compares later than a moment with a time on the day
    // before.
    EXPECT_GT(Value::fromText(ValueType::Date, "16/03/2026").asDateTime(), moment.asDateTime());
}

// A stored cell gives back exactly the value it was made from, for every type and
// for texts on both sides of the inline length; copies own their texts.
TEST(Cell, KeepsEveryValueExactly) {
    // Each kind of payload: the smallest 32-bit integer, a double with no short decimal form, a
    // large negative currency, a text of exactly fourteen bytes and a longer one, a long memo, a
    // blob with a zero byte inside, and the last millisecond of a day.
    const Value values[] = {
        Value(),
        Value(-2147483647 - 1),
        Value(0.1 + 0.2),
        Value(Currency::fromUnits(-123456789012345)),
        Value(true),
        Value(std::string("14 bytes texts")),
        Value(std::string("a text of more than fourteen bytes")),
        Value::memo(std::string(5000, 'x')),
        Value::blob(std::string("a\0b", 3)),
        Value::date(DateTime::fromDate(2026, 12, 31)),
        Value(DateTime(46371, 86399999)),
        Value::time(DateTime::fromTime(23, 59, 59)),
    };
    for (const Value& v : values) {
        Cell cell(v);
        EXPECT_EQ(cell.value(), v) << v.asString();
        Cell copy(cell);
        // Overwriting the original after copying it shows that the copy holds its own bytes
        // instead of sharing the original's.
        cell = Cell(Value(1));
        EXPECT_EQ(copy.value(), v) << v.asString();
        Cell moved(std::move(copy));
        EXPECT_EQ(moved.value(), v) << v.asString();
    }
    // The cell's size is pinned at sixteen bytes, so any change of layout that grows it fails
    // here.
    EXPECT_EQ(sizeof(Cell), 16u);
}
