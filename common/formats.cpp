/*
 * Keeps one process-wide set of formats; ConfiguraFormato resets it and the C numeric locale.
 */
#include "formats.h"

#include <clocale>

namespace cadernal {
namespace {
FormatSettings settings;
}

const FormatSettings& Formatos() {
    return settings;
}

void ConfiguraFormato() {
    settings = FormatSettings{};
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace cadernal
