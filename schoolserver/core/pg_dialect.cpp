/*
 * Rewrites SQL text for PostgreSQL and leaves quoted texts and names untouched. ForEachCode splits
 * a statement into unquoted stretches and quoted runs, and copies the quoted runs itself.
 * NumberPlaceholders and SchemaScript each rewrite only the unquoted stretches into the same
 * output, so the result keeps the input's order.
 */
#include "pg_dialect.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace cadernal::pg_dialect {

namespace {

bool NameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Calls `code` for each stretch of SQL outside quoted texts ('...') and quoted names ("..."),
// and copies the quoted ones to `out` as they are.
void ForEachCode(std::string_view sql, std::string& out, const std::function<void(std::string_view)>& code) {
    size_t i = 0;
    while (i < sql.size()) {
        const size_t quote = sql.find_first_of("'\"", i);
        code(sql.substr(i, quote == std::string_view::npos ? std::string_view::npos : quote - i));
        if (quote == std::string_view::npos)
            return;
        // A doubled quote inside is part of the text; an unclosed one runs to the end.
        size_t end = quote + 1;
        // The scan stops at a lone closing quote of the same kind. A doubled one is stepped over
        // two at a time, so 'it''s' is read as one text, and a quote of the other kind counts as
        // an ordinary character.
        while (end < sql.size() &&
               !(sql[end] == sql[quote] && (end + 1 >= sql.size() || sql[end + 1] != sql[quote])))
            end += sql[end] == sql[quote] ? 2 : 1;
        // Moves past the closing quote; for an unclosed quote the value is clamped to the
        // statement's end.
        end = std::min(end + 1, sql.size());
        out.append(sql.substr(quote, end - quote));
        i = end;
    }
}

} // namespace

Numbered NumberPlaceholders(std::string_view sql) {
    Numbered result;
    ForEachCode(sql, result.sql, [&](std::string_view code) {
        for (size_t i = 0; i < code.size(); ++i) {
            // A placeholder is a colon before a name that does not start with a digit and is not
            // itself after a colon. In x::text neither colon qualifies, and :1 is left as it is.
            const bool placeholder = code[i] == ':' && i + 1 < code.size() && NameChar(code[i + 1]) &&
                                     !std::isdigit(static_cast<unsigned char>(code[i + 1])) &&
                                     (i == 0 || code[i - 1] != ':');
            if (!placeholder) {
                result.sql += code[i];
                continue;
            }
            size_t end = i + 1;
            while (end < code.size() && NameChar(code[end]))
                ++end;
            const std::string name(code.substr(i + 1, end - i - 1));
            // Repeats reuse the first number: a = :x OR b = :y OR c = :x becomes $1, $2, $1 with
            // names x, y.
            auto known = std::find(result.names.begin(), result.names.end(), name);
            if (known == result.names.end())
                known = result.names.insert(known, name);
            result.sql += "$" + std::to_string(known - result.names.begin() + 1);
            // Moves back to the name's last character, since the loop's ++i then steps past it.
            i = end - 1;
        }
    });
    return result;
}

std::string SchemaScript(std::string_view sql) {
    static const std::pair<std::string_view, std::string_view> kTypes[] = {{"INTEGER", "BIGINT"},
                                                                           {"REAL", "DOUBLE PRECISION"},
                                                                           {"BLOB", "BYTEA"},
                                                                           {"TEXT", "TEXT COLLATE \"C\""}};
    std::string out;
    ForEachCode(sql, out, [&](std::string_view code) {
        size_t i = 0;
        while (i < code.size()) {
            if (!NameChar(code[i])) {
                out += code[i++];
                continue;
            }
            size_t end = i;
            while (end < code.size() && NameChar(code[end]))
                ++end;
            const std::string_view word = code.substr(i, end - i);
            // Whole words are compared after upper-casing, so integer becomes BIGINT while
            // INTEGERS or TEXT_ID stay as they are; unmatched words keep their own case.
            auto type = std::find_if(std::begin(kTypes), std::end(kTypes), [&](const auto& t) {
                return std::equal(
                    word.begin(), word.end(), t.first.begin(), t.first.end(),
                    [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
            });
            out += type == std::end(kTypes) ? word : type->second;
            i = end;
        }
    });
    return out;
}

} // namespace cadernal::pg_dialect
