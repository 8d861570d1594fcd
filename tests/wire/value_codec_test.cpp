/*
 * Tests the CBOR encoding of program values. Each Value type and a FieldDef are written with
 * CborWriter and value_codec::write, and must decode with CborReader and read back through
 * value_codec::read unchanged. Other cases check three things: well-formed items outside a value's
 * range are refused with a message; every truncated prefix of a message decodes as NeedMore while
 * unsupported forms decode as Bad; and a reader can be reused and keeps its depth, string and item
 * limits. Decoding always takes two steps: CborReader turns bytes into a CborItem tree, then
 * value_codec maps that tree to a Value.
 */
#include "wire/cbor_reader.h"
#include "wire/value_codec.h"

#include <gtest/gtest.h>

namespace cadernal {
namespace {

// Writes v, decodes the bytes and reads the item back. It uses non-fatal checks, so a failing case
// still returns a Value and the caller's loop goes on to the next case. Requiring consumed to
// equal the buffer size means the writer may leave no trailing bytes.
Value roundTrip(const Value& v) {
    CborWriter w;
    value_codec::write(w, v);
    CborReader reader; // holds what the item holds
    CborItem item;
    size_t consumed = 0;
    EXPECT_EQ(reader.decode(w.data(), item, consumed), DecodeStatus::Good);
    EXPECT_EQ(consumed, w.data().size());
    Value back;
    std::string error;
    EXPECT_TRUE(value_codec::read(item, back, error)) << error;
    return back;
}

TEST(ValueCodec, EveryValueTypeSurvivesTheRoundTrip) {
    // The time part in milliseconds is 13*3600000 + 45*60000 + 30500 = 49530500, that is
    // 13:45:30.5. The round trip must therefore keep a fraction of a second.
    const DateTime lesson(DateTime::fromDate(2026, 3, 9).days(), 13 * 3600000 + 45 * 60000 + 30500);
    // Covers the edges of each type: the int32 limits, a negative currency, empty and accented
    // text, an empty memo, a blob holding a zero byte, and a date before 1899.
    const std::vector<std::pair<const char*, Value>> cases = {
        {"null", Value()},
        {"zero", Value(0)},
        {"int32 min", Value(std::numeric_limits<int32_t>::min())},
        {"int32 max", Value(std::numeric_limits<int32_t>::max())},
        {"float", Value(-0.1)},
        {"currency", Value(Currency::fromUnits(-1234567890123))},
        {"currency zero", Value(Currency())},
        {"empty text", Value("")},
        {"accented text", Value("AVALIAÇÃO – 1º BIMESTRE")},
        {"memo", Value::memo("linha 1\nlinha 2")},
        {"empty memo", Value::memo("")},
        {"blob with zero bytes", Value::blob(std::string("\0\xff\x01", 3))},
        {"date", Value::date(lesson)},
        {"date before 1899", Value::date(DateTime::fromDate(1850, 1, 1))},
        {"datetime", Value(lesson)},
        {"time", Value::time(lesson)},
        {"true", Value(true)},
        {"false", Value(false)},
    };
    for (const auto& [name, v] : cases) {
        SCOPED_TRACE(name);
        const Value back = roundTrip(v);
        // The type is checked on its own, so a memo read back as text, or a date read back as a
        // datetime, fails here even if the values compare equal.
        EXPECT_EQ(back.type(), v.type());
        EXPECT_EQ(back, v);
    }
}

TEST(ValueCodec, FieldDefinitionsKeepEveryAttribute) {
    // All four flags are true and both texts are given, so any attribute that the writer or reader
    // drops makes the comparison fail.
    const FieldDef f{"PONTOS", ValueType::Currency, 0, true, true, true, true, "0.0", "0.00"};
    CborWriter w;
    value_codec::write(w, f);
    CborReader reader;
    CborItem item;
    size_t consumed = 0;
    ASSERT_EQ(reader.decode(w.data(), item, consumed), DecodeStatus::Good);
    FieldDef back;
    std::string error;
    ASSERT_TRUE(value_codec::read(item, back, error)) << error;
    EXPECT_EQ(back, f);
}

// Each case must decode as Good, so it is well-formed CBOR. The refusal and its non-empty message
// therefore come from value_codec::read alone.
TEST(ValueCodec, RejectsValuesOutsideTheirRange) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"integer beyond 32 bits", std::string("\x1a\x80\x00\x00\x00", 5)},
        {"time past midnight", std::string("\xd9\x9c\xa9\x1a\x05\x26\x5c\x00", 8)}, // tag 40105, 86400000
        {"date beyond year 9999", std::string("\xd9\x9c\xa7\x1a\x7f\x00\x00\x00", 8)},
        {"unknown tag", std::string("\xd9\x9c\xff\x01", 4)},
        {"map as value", std::string("\xa0", 1)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        CborReader reader;
        CborItem item;
        size_t consumed = 0;
        ASSERT_EQ(reader.decode(bytes, item, consumed), DecodeStatus::Good);
        Value v;
        std::string error;
        EXPECT_FALSE(value_codec::read(item, v, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(CborReader, ReportsNeedMoreForEveryTruncationAndBadForUnsupportedForms) {
    CborWriter w;
    w.arrayHeader(3);
    w.text("Dsp_Presenca");
    w.real(1.5);
    w.tag(40104);
    w.arrayHeader(2);
    w.integer(46000);
    w.integer(-1);
    const std::string whole = w.data();
    // Every strict prefix, from empty up to one byte short, must give NeedMore and never Bad or
    // Good. That is what lets a caller wait for the rest of a message.
    for (size_t n = 0; n < whole.size(); ++n) {
        CborItem item;
        size_t consumed = 0;
        EXPECT_EQ(CborReader().decode(std::string_view(whole).substr(0, n), item, consumed),
                  DecodeStatus::NeedMore)
            << n;
    }
    // These are complete items in forms the reader does not accept. They must be Bad rather than
    // NeedMore, so that a caller does not wait for bytes that cannot help.
    const std::vector<std::pair<const char*, std::string>> bad = {
        {"indefinite array", "\x9f\xff"},
        {"half float", std::string("\xf9\x3c\x00", 3)},
        {"undefined", "\xf7"},
        {"unsigned beyond int64", "\x1b\xff\xff\xff\xff\xff\xff\xff\xff"},
        {"reserved additional info", "\x1c"},
    };
    for (const auto& [name, bytes] : bad) {
        SCOPED_TRACE(name);
        CborItem item;
        size_t consumed = 0;
        EXPECT_EQ(CborReader().decode(bytes, item, consumed), DecodeStatus::Bad);
    }
}

// The items of a large message are kept in several blocks: every one reads back whole, and a
// second decode by the same reader starts afresh.
TEST(CborReader, ALargeNestedMessageReadsBackWholeAndTheReaderServesAgain) {
    CborWriter w;
    const int rows = 1000;
    w.arrayHeader(rows);
    for (int i = 0; i < rows; ++i) {
        w.arrayHeader(3);
        w.integer(i);
        w.text("aluno " + std::to_string(i));
        value_codec::write(w, Value::date(DateTime::fromDate(2026, 3, 1 + i % 28)));
    }
    CborReader reader;
    CborItem root;
    size_t consumed = 0;
    ASSERT_EQ(reader.decode(w.data(), root, consumed), DecodeStatus::Good);
    ASSERT_EQ(root.items.size(), size_t(rows));
    for (int i = 0; i < rows; ++i) {
        const CborItem& row = root.items[i];
        ASSERT_EQ(row.items.size(), 3u) << i;
        EXPECT_EQ(row.items[0].integer, i);
        EXPECT_EQ(row.items[1].text, "aluno " + std::to_string(i));
        Value date;
        std::string error;
        ASSERT_TRUE(value_codec::read(row.items[2], date, error)) << error;
        EXPECT_EQ(date, Value::date(DateTime::fromDate(2026, 3, 1 + i % 28))) << i;
    }
    // Reusing the reader on a small message must leave the root with only the two new items. This
    // shows that decode replaces the earlier tree instead of adding to it.
    ASSERT_EQ(reader.decode("\x82\x01\x02", root, consumed), DecodeStatus::Good);
    ASSERT_EQ(root.items.size(), 2u);
    EXPECT_EQ(root.items[1].integer, 2);
}

// The limits are set low, so that a few bytes can reach each one.
TEST(CborReader, EnforcesItsLimitsWithoutAllocatingForClaimedSizes) {
    WireLimits limits;
    limits.maxDepth = 4;
    limits.maxString = 8;
    limits.maxItems = 100;
    CborItem item;
    size_t consumed = 0;
    // These two inputs differ only in how often the same byte repeats, six times against four.
    // With maxDepth 4, the first is refused and the second accepted.
    EXPECT_EQ(CborReader(limits).decode(std::string(6, '\x81') + "\x01", item, consumed), DecodeStatus::Bad);
    EXPECT_EQ(CborReader(limits).decode(std::string(4, '\x81') + "\x01", item, consumed), DecodeStatus::Good);
    // The text 123456789 has nine characters, one over maxString 8.
    EXPECT_EQ(CborReader(limits).decode("\x69"
                                        "123456789",
                                        item, consumed),
              DecodeStatus::Bad);
    EXPECT_EQ(CborReader(limits).decode(std::string("\x99\x01\x00", 3), item, consumed),
              DecodeStatus::Bad); // 256 items
    // A header claiming four billion items in a five-byte buffer must not reserve memory.
    EXPECT_EQ(CborReader().decode("\x9a\xff\xff\xff\xff", item, consumed), DecodeStatus::Bad);
    // A claim that the default limits do not refuse, with nothing after the header, is only
    // incomplete, so the reader answers NeedMore.
    EXPECT_EQ(CborReader().decode("\x9a\x00\x0f\xff\xff", item, consumed), DecodeStatus::NeedMore);
}

} // namespace
} // namespace cadernal
