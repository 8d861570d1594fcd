#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cadernal {

// One table as spreadsheet users in Brazil open it: UTF-8 with a byte-order mark, fields
// separated by ';', records ended by CRLF, a field quoted when it holds ';', a quote, CR or LF
// (a quote inside doubled), as RFC 4180 with ';' for ','.
using CsvRow = std::vector<std::string>;
using CsvRows = std::vector<CsvRow>;

inline constexpr char kCsvSeparator = ';';

// The file's bytes for the rows.
std::string WriteCsv(const CsvRows& rows);

// A file's rows, or why it cannot be read; never throws. A byte-order mark is skipped, CRLF, LF
// and a lone CR end a record, blank lines are dropped and the last record needs no ending.
struct CsvRead {
    CsvRows rows;
    std::string error; // empty when read; otherwise the teacher's reason, naming the line
};
CsvRead ReadCsv(std::string_view bytes);

// Field `i` of a row without the blanks and tabs around it; empty past the row's end.
std::string CsvCell(const CsvRow& row, size_t i);

// A number text in the program's format ("7.25") written with a decimal comma ("7,25") when
// `decimalComma`; any other text as it is.
std::string CsvDecimal(const std::string& pointText, bool decimalComma);

} // namespace cadernal
