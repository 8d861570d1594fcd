/*
 * Compares stored cells for index ordering and for locate. Nulls sort first, and numbers,
 * currency, booleans and dates compare by value. Texts compare byte by byte, with optional folding
 * of ASCII capitals and the two-byte accented Latin capitals. A key match is either a prefix test
 * on texts or an equality through the same comparison.
 */
#include "key_compare.h"

#include <algorithm>

namespace cadernal {

namespace {

// The byte at i with upper case folded to lower: A-Z, and the Latin-1 capitals
// À to Þ (two bytes in UTF-8, 0xC3 then 0x80-0x9E, but not × at 0x97).
unsigned char foldedByte(std::string_view s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    // Only a continuation byte that follows 0xC3 is folded, so the same byte values elsewhere in a
    // UTF-8 sequence stay as they are.
    if (i > 0 && static_cast<unsigned char>(s[i - 1]) == 0xC3 && c >= 0x80 && c <= 0x9E && c != 0x97)
        return c + 0x20;
    return c;
}

// Compares the first n bytes of a and b (n no longer than either).
int compareBytes(std::string_view a, std::string_view b, size_t n, bool caseInsensitive) {
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = caseInsensitive ? foldedByte(a, i) : static_cast<unsigned char>(a[i]);
        const unsigned char y = caseInsensitive ? foldedByte(b, i) : static_cast<unsigned char>(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

int compareTexts(std::string_view a, std::string_view b, bool caseInsensitive) {
    const int c = compareBytes(a, b, std::min(a.size(), b.size()), caseInsensitive);
    if (c != 0)
        return c;
    // When one text is a prefix of the other, the shorter one sorts first: "ab" before "abc".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

template <class T> int threeWay(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

bool isText(ValueType type) {
    return type == ValueType::Text || type == ValueType::Memo || type == ValueType::Blob;
}

} // namespace

int CompareCells(const Cell& a, const Cell& b, bool caseInsensitive) {
    if (a.isNull() || b.isNull())
        return threeWay(!a.isNull(), !b.isNull());
    // Both cells belong to one field, so a's type picks the comparison for both.
    switch (a.type()) {
    case ValueType::Integer:
        return threeWay(a.integer(), b.integer());
    case ValueType::Float:
        return threeWay(a.number(), b.number());
    case ValueType::Currency:
        return threeWay(a.units(), b.units());
    case ValueType::Boolean:
        return threeWay(a.boolean(), b.boolean());
    case ValueType::Date:
    case ValueType::DateTime:
    case ValueType::Time:
        return threeWay(a.dateTime(), b.dateTime());
    default:
        return compareTexts(a.text(), b.text(), caseInsensitive);
    }
}

bool CellMatchesKey(const Cell& stored, const Cell& key, KeyOptions options) {
    // A prefix match applies only when both sides are texts. An empty key then matches every text,
    // and "jo" matches "João" when case is folded.
    if (options.partialKey && isText(key.type()) && isText(stored.type())) {
        const std::string_view text = stored.text(), prefix = key.text();
        return prefix.size() <= text.size() &&
               compareBytes(text, prefix, prefix.size(), options.caseInsensitive) == 0;
    }
    // Outside a prefix match, a null key matches only a null cell.
    if (stored.isNull() != key.isNull())
        return false;
    return CompareCells(stored, key, options.caseInsensitive) == 0;
}

} // namespace cadernal
