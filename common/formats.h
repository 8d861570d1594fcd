#pragma once

#include <string>

namespace cadernal {

// The process-wide number and date formats every conversion of the program uses.
struct FormatSettings {
    char decimalSeparator = '.';
    char thousandSeparator = ',';
    char dateSeparator = '/';
    char timeSeparator = ':';
    std::string shortDateFormat = "dd/mm/yyyy";
    std::string currencySymbol = "R$";
    int currencyDecimals = 2;
};

const FormatSettings& Formatos();

// Sets the program's formats for the whole process (and the C library's numeric
// locale, so that number texts always use "." as the decimal separator).
void ConfiguraFormato();

} // namespace cadernal
