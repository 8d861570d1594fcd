#pragma once

#include <QString>

#include <string>

namespace cadernal {

// A text of the data module (UTF-8) as a screen shows it.
inline QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace cadernal
