/*
 * Reads a call number as an integer, giving 0 for empty or non-digit text.
 */
#include "reports/diary_list.h"

namespace cadernal {

int NumeroDaChamada(const std::string& chamada) {
    if (chamada.empty() || chamada.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoi(chamada);
}

} // namespace cadernal
