#pragma once

#include "report/band.h"
#include "report/label.h"

#include <QString>

#include <string>

namespace cadernal::diario {

// What the diaries share to lay out their bands.

// A text of the sheets as the diaries print it: trimmed.
inline QString Q(const std::string& text) {
    return QString::fromStdString(text).trimmed();
}

// A numbered printable's name: "QrFalta" and 3 make "QrFalta3".
inline QString Nome(const char* prefixo, int i) {
    return QString::fromLatin1(prefixo) + QString::number(i);
}

// A one-line label of the band, 4 mm high.
inline report::Label* Rotulo(report::Band& b, const char* nome, double x, double y, double w,
                             const QString& texto, const report::TextStyle& s = {}) {
    return &b.add<report::Label>(QString::fromLatin1(nome), QRectF(x, y, w, 4), texto, s);
}

} // namespace cadernal::diario
