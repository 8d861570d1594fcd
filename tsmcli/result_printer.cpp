/*
 * Writes the server's answers for tsmcli in two forms. One is tab-separated lines, where
 * escapedCell keeps each row on one line. The other is a one-line JSON object, where jsonString
 * escapes text and jsonValue picks a JSON form for each value type. values and params print one
 * item a line without escaping.
 */
#include "result_printer.h"

#include <cstdio>

namespace cadernal::result_printer {

namespace {

// The backslash is doubled as well, so a value holding a real tab, printed as \t, cannot be
// confused with a value that held a backslash followed by t. A carriage return passes through
// unchanged.
std::string escapedCell(const std::string& s) {
    std::string r;
    for (const char c : s) {
        if (c == '\t')
            r += "\\t";
        else if (c == '\n')
            r += "\\n";
        else if (c == '\\')
            r += "\\\\";
        else
            r += c;
    }
    return r;
}

std::string jsonString(const std::string& s) {
    std::string r = "\"";
    for (const char c : s) {
        switch (c) {
        case '"':
            r += "\\\"";
            break;
        case '\\':
            r += "\\\\";
            break;
        case '\n':
            r += "\\n";
            break;
        case '\t':
            r += "\\t";
            break;
        case '\r':
            r += "\\r";
            break;
        default:
            // The cast to unsigned char keeps bytes of 0x80 and above from comparing as negative,
            // which would escape them.
            if (static_cast<unsigned char>(c) < 0x20) {
                char code[8];
                std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned char>(c));
                r += code;
            } else {
                r += c;
            }
        }
    }
    return r + "\"";
}

// Integers, floats and currency are written unquoted, taken from their text forms. Dates, times
// and datetimes become quoted ISO text, and any other type becomes quoted asString.
std::string jsonValue(const Value& v) {
    switch (v.type()) {
    case ValueType::Null:
        return "null";
    case ValueType::Boolean:
        return v.asBoolean() ? "true" : "false";
    case ValueType::Integer:
    case ValueType::Float:
        return v.asString();
    case ValueType::Currency:
        return v.asCurrency().text();
    case ValueType::Date:
        // For an ISO text such as 2026-03-09T13:45:30, substr(0, 10) keeps 2026-03-09 and
        // substr(11) keeps 13:45:30, skipping the separator at index 10.
        return jsonString(v.asDateTime().isoText().substr(0, 10));
    case ValueType::Time:
        return jsonString(v.asDateTime().isoText().substr(11));
    case ValueType::DateTime:
        return jsonString(v.asDateTime().isoText());
    default:
        return jsonString(v.asString());
    }
}

} // namespace

void values(std::ostream& out, const std::vector<Value>& values) {
    for (const Value& v : values)
        out << v.asString() << '\n';
}

void params(std::ostream& out, const ParamList& params) {
    for (const Param& p : params)
        out << p.name << '\t' << ValueTypeName(p.type) << '\n';
}

// Only cell values go through escapedCell, not field names. Each row prints as many cells as it
// holds.
void table(std::ostream& out, const ResultSet& result) {
    for (size_t i = 0; i < result.fields.size(); ++i)
        out << (i ? "\t" : "") << result.fields[i].name;
    out << '\n';
    for (const Row& row : result.rows) {
        for (size_t i = 0; i < row.size(); ++i)
            out << (i ? "\t" : "") << escapedCell(row[i].asString());
        out << '\n';
    }
}

// Field names are escaped with jsonString, while the type name from ValueTypeName is placed
// between quotes as it is.
void json(std::ostream& out, const ResultSet& result) {
    out << "{\"fields\":[";
    for (size_t i = 0; i < result.fields.size(); ++i) {
        const FieldDef& f = result.fields[i];
        out << (i ? "," : "") << "{\"name\":" << jsonString(f.name) << ",\"type\":\"" << ValueTypeName(f.type)
            << "\",\"size\":" << f.size << "}";
    }
    out << "],\"rows\":[";
    for (size_t r = 0; r < result.rows.size(); ++r) {
        out << (r ? "," : "") << "[";
        for (size_t i = 0; i < result.rows[r].size(); ++i)
            out << (i ? "," : "") << jsonValue(result.rows[r][i]);
        out << "]";
    }
    out << "]}\n";
}

} // namespace cadernal::result_printer
