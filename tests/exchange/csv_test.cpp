/*
 * Checks the semicolon CSV writer and reader and the decimal-comma helper. Each round-trip case
 * pairs rows with the exact bytes written after the byte-order mark, and reading those bytes back
 * must give the same rows with no error. Other tests feed the reader the endings, blank lines and
 * broken quotes that editors leave behind, and give CsvDecimal both numbers and plain text.
 */
#include "exchange/csv.h"

#include <gtest/gtest.h>

using namespace cadernal;

namespace {

// WriteCsv puts this prefix first. The reader accepts input with or without it.
const std::string kBom = "\xEF\xBB\xBF";

// Each case: the rows, the bytes written; reading the bytes gives the rows back.
struct Case {
    const char* name;
    CsvRows rows;
    std::string bytes; // after the byte-order mark
};

// As written: a field holding the separator, a quote or a line break is quoted, inner quotes are
// doubled, and every record ends in CRLF.
const Case kCases[] = {
    {"plain fields", {{"01", "ANA", "3,5"}}, "01;ANA;3,5\r\n"},
    {"empty fields kept", {{"01", "", ""}}, "01;;\r\n"},
    {"separator quoted", {{"a;b", "c"}}, "\"a;b\";c\r\n"},
    {"quote doubled", {{"o \"x\"", "y"}}, "\"o \"\"x\"\"\";y\r\n"},
    {"line breaks kept inside quotes",
     {{"um\r\ndois", "tres\nquatro"}},
     "\"um\r\ndois\";\"tres\nquatro\"\r\n"},
    {"accents as UTF-8", {{"Situação", "JOÃO"}}, "Situação;JOÃO\r\n"},
    {"several records", {{"CH", "Nome"}, {"01", "ANA"}}, "CH;Nome\r\n01;ANA\r\n"},
};

} // namespace

TEST(Csv, WritesAndReadsBackEveryCase) {
    for (const Case& c : kCases) {
        EXPECT_EQ(WriteCsv(c.rows), kBom + c.bytes) << c.name;
        const CsvRead read = ReadCsv(kBom + c.bytes);
        EXPECT_EQ(read.error, "") << c.name;
        EXPECT_EQ(read.rows, c.rows) << c.name;
    }
}

// The reader accepts LF or lone CR endings, a missing final ending, and a bare quote inside an
// unquoted field. It drops blank lines and reads a trailing separator as one more empty field.
TEST(Csv, ReadsWhatSpreadsheetsAndEditorsLeave) {
    const struct {
        const char* name;
        std::string bytes;
        CsvRows rows;
    } cases[] = {
        {"no byte-order mark", "01;ANA\r\n", {{"01", "ANA"}}},
        {"LF endings", "01;ANA\n02;BIA\n", {{"01", "ANA"}, {"02", "BIA"}}},
        {"lone CR endings", "01;ANA\r02;BIA", {{"01", "ANA"}, {"02", "BIA"}}},
        {"no ending on the last record", kBom + "01;ANA", {{"01", "ANA"}}},
        {"blank lines dropped", "\r\n01;ANA\r\n\r\n", {{"01", "ANA"}}},
        {"empty quoted field", "\"\";x\r\n", {{"", "x"}}},
        {"trailing separator is an empty field", "01;\r\n", {{"01", ""}}},
        {"quote inside an unquoted field kept", "7\"5;x\r\n", {{"7\"5", "x"}}},
    };
    for (const auto& c : cases) {
        const CsvRead read = ReadCsv(c.bytes);
        EXPECT_EQ(read.error, "") << c.name;
        EXPECT_EQ(read.rows, c.rows) << c.name;
    }
}

TEST(Csv, RefusesABrokenQuoteNamingItsLine) {
    EXPECT_EQ(ReadCsv("CH;Nome\r\n01;\"ANA\r\n02;BIA\r\n").error,
              "Atenção, arquivo CSV inválido: aspas abertas na linha 2 não se fecham !!!...");
    EXPECT_EQ(ReadCsv("CH;Nome\n\"01\"x;ANA\n").error,
              "Atenção, arquivo CSV inválido: texto depois das aspas que fecham um campo na linha 2 !!!...");
    // On an error the reader returns no rows at all, not the rows before the fault.
    EXPECT_TRUE(ReadCsv("01;\"ANA").rows.empty());
}

// The point becomes a comma only when the text reads as a single number and the flag is set.
// "7.25" gives "7,25", while "1.2.3" and "Av. 1" are left as they are.
TEST(Csv, DecimalCommaOnlyOnNumbers) {
    const struct {
        std::string in;
        bool comma;
        std::string out;
    } cases[] = {
        {"7.25", true, "7,25"}, {"7.25", false, "7.25"},  {"-0.5", true, "-0,5"},   {"10", true, "10"},
        {"A", true, "A"},       {"1.2.3", true, "1.2.3"}, {"Av. 1", true, "Av. 1"}, {"", true, ""},
        {"SIM", false, "SIM"},  {"02/06", true, "02/06"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CsvDecimal(c.in, c.comma), c.out) << c.in << " " << c.comma;
}
