#pragma once

#include "cell.h"

namespace cadernal {

// How keys are matched: by locate and by the ordering of a local index.
struct KeyOptions {
    bool caseInsensitive = false; // texts compare with upper and lower case folded
    bool partialKey = false;      // a text key matches every text that begins with it
};

// Orders two stored values of one field: null first, texts byte-wise on their
// UTF-8 (ASCII and the accented Latin letters folded when case-insensitive).
int CompareCells(const Cell& a, const Cell& b, bool caseInsensitive);

// Whether a stored value matches a key already converted to the field's type.
bool CellMatchesKey(const Cell& stored, const Cell& key, KeyOptions options);

} // namespace cadernal
