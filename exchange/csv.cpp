/*
 * Writes and reads the semicolon table format. WriteCsv quotes a field only when it must. ReadCsv
 * is a single pass over the bytes that builds fields and records and gives back an error text,
 * with no rows, when the quoting is malformed. CsvCell and CsvDecimal help read cells and write
 * numbers.
 */
#include "exchange/csv.h"

namespace cadernal {

namespace {

// The UTF-8 byte-order mark, written first and skipped on read.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Only these four characters force quotes; blanks at the ends stay unquoted, and CsvCell trims
// them on read.
bool NeedsQuotes(const std::string& field) {
    return field.find_first_of(";\"\r\n") != std::string::npos;
}

} // namespace

std::string WriteCsv(const CsvRows& rows) {
    std::string out(kBom);
    for (const CsvRow& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            // An empty row writes only CRLF, which ReadCsv drops as a blank line, so an empty row
            // does not survive a round trip.
            if (i > 0)
                out += kCsvSeparator;
            const std::string& field = row[i];
            if (!NeedsQuotes(field)) {
                out += field;
                continue;
            }
            out += '"';
            for (char c : field) {
                // Each quote is doubled inside the quotes: a"b is written as "a""b".
                if (c == '"')
                    out += '"';
                out += c;
            }
            out += '"';
        }
        // Every record ends with CRLF, the last one included.
        out += "\r\n";
    }
    return out;
}

CsvRead ReadCsv(std::string_view bytes) {
    CsvRead read;
    if (bytes.substr(0, kBom.size()) == kBom)
        bytes.remove_prefix(kBom.size());
    CsvRow row;
    std::string field;
    bool quoted = false;    // inside a quoted field
    bool wasQuoted = false; // the current field was quoted: only a separator or an ending may follow
    bool any = false;       // the current record has something (a blank line has not)
    // line counts physical lines, newlines inside quoted fields included, so an error names the
    // line where the text sits; quoteLine keeps the line where an unclosed quote opened.
    int line = 1;
    int quoteLine = 0;
    auto endField = [&] {
        row.push_back(std::move(field));
        field.clear();
        wasQuoted = false;
    };
    auto endRecord = [&] {
        // A record with nothing in it is dropped; a line holding only ";" sets any and yields two
        // empty fields.
        if (any) {
            endField();
            read.rows.push_back(std::move(row));
        }
        row.clear();
        field.clear();
        wasQuoted = false;
        any = false;
    };
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (quoted) {
            // Inside quotes a doubled quote is one literal quote, a lone quote closes the field,
            // and CR and LF are kept as data.
            if (c == '"' && i + 1 < bytes.size() && bytes[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
                wasQuoted = true;
            } else {
                if (c == '\n')
                    ++line;
                field += c;
            }
            continue;
        }
        if (c == '\r' || c == '\n') {
            // CRLF is taken as one ending, so line advances once and no blank record is seen
            // between the two characters.
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            endRecord();
            ++line;
            continue;
        }
        any = true;
        if (c == kCsvSeparator) {
            endField();
        } else if (wasQuoted) {
            return {{},
                    "Atenção, arquivo CSV inválido: texto depois das aspas que fecham um campo na linha " +
                        std::to_string(line) + " !!!..."};
        } else if (c == '"' && field.empty()) {
            quoted = true;
            quoteLine = line;
        } else {
            field += c;
        }
    }
    if (quoted)
        return {{},
                "Atenção, arquivo CSV inválido: aspas abertas na linha " + std::to_string(quoteLine) +
                    " não se fecham !!!..."};
    // This flushes a last record that has no ending; input that ends in a newline leaves any
    // false, so nothing is added.
    endRecord();
    return read;
}

std::string CsvCell(const CsvRow& row, size_t i) {
    if (i >= row.size())
        return {};
    const std::string& field = row[i];
    // Only spaces and tabs are trimmed; an all-blank field gives empty.
    const size_t begin = field.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return {};
    return field.substr(begin, field.find_last_not_of(" \t") - begin + 1);
}

std::string CsvDecimal(const std::string& pointText, bool decimalComma) {
    if (!decimalComma)
        return pointText;
    const size_t dot = pointText.find('.');
    // A dot that comes first or last is left alone: ".5" and "7." come back unchanged.
    if (dot == std::string::npos || dot == 0 || dot + 1 >= pointText.size())
        return pointText;
    for (size_t i = 0; i < pointText.size(); ++i) {
        const char c = pointText[i];
        const bool digit = c >= '0' && c <= '9';
        // Apart from the one dot, only digits and a leading minus are allowed: "-7.25" becomes
        // "-7,25", while "7.2.5" stays as it is because its second dot fails this test.
        if (!(digit || i == dot || (i == 0 && c == '-')))
            return pointText;
    }
    std::string out = pointText;
    out[dot] = ',';
    return out;
}

} // namespace cadernal
