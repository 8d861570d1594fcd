#pragma once

#include "tests/report/pdf_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace cadernal::testing {

using test::PdfWord;

// The words of a page on the line of `anchor`, left to right.
inline QStringList Linha(const std::vector<PdfWord>& words, const PdfWord& anchor, double fromX = 0) {
    std::vector<PdfWord> line;
    for (const PdfWord& w : words)
        if (w.page == anchor.page && std::abs(w.box.center().y() - anchor.box.center().y()) < 1 &&
            w.box.left() >= fromX)
            line.push_back(w);
    std::sort(line.begin(), line.end(),
              [](const PdfWord& a, const PdfWord& b) { return a.box.left() < b.box.left(); });
    QStringList texts;
    for (const PdfWord& w : line)
        texts << w.text;
    return texts;
}

// The first word `text` of a page; a missing one fails the test and answers an empty word.
inline PdfWord Palavra(const std::vector<PdfWord>& words, const QString& text, int page) {
    for (const PdfWord& w : words)
        if (w.page == page && w.text == text)
            return w;
    ADD_FAILURE() << text.toStdString() << " is not on page " << page;
    return PdfWord{0, {}, {}};
}

inline bool NaPagina(const std::vector<PdfWord>& words, const QString& text, int page) {
    return std::any_of(words.begin(), words.end(),
                       [&](const PdfWord& w) { return w.page == page && w.text == text; });
}

} // namespace cadernal::testing
