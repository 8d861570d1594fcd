/*
 * Converts between doubles and the program's number texts: a strict checker that validates the
 * text before strtod reads it, a printer that builds the shortest 15-significant-digit form from
 * printf's exponent output, a fixed-decimal printer, and a reader for typed marks that builds a
 * Currency straight from the digits without passing through double.
 */
#include "numbers.h"

#include "my_error.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace cadernal {
namespace {

// Only spaces are trimmed; tabs and other blanks stay and make the text invalid.
std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Accepts [sign] digits [. digits] [E [sign] digits], at least one digit in the mantissa.
bool isNumberText(std::string_view t) {
    // Digits before and after the point share one count, so ".5" and "5." pass but a lone "." does
    // not.
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])))
        ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        size_t expDigits = 0;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])))
            ++i, ++expDigits;
        if (expDigits == 0)
            return false;
    }
    // Anything left over, such as an inner blank or a comma, fails.
    return i == t.size();
}

} // namespace

double StrToFloat(std::string_view text) {
    const std::string_view t = trimBlanks(text);
    if (!isNumberText(t))
        throw ConvertError("'" + std::string(text) + "' não é um valor numérico válido");
    // strtod gets the already checked text; it reads "." as the decimal point only under the C
    // numeric locale, which ConfiguraFormato sets.
    return std::strtod(std::string(t).c_str(), nullptr);
}

std::string FloatToStr(double value) {
    // Without this, zero would fall into the exponent branch (magnitude below 0.00001) and print
    // "0E0".
    if (value == 0)
        return "0";
    char digits[32];
    // 15 significant digits: d.dddddddddddddde±x
    std::snprintf(digits, sizeof digits, "%.14e", value);
    std::string text(digits);
    const size_t ePos = text.find('e');
    const int exponent = std::atoi(text.c_str() + ePos + 1);
    std::string mantissa = text.substr(0, ePos);
    const bool negative = mantissa[0] == '-';
    if (negative)
        mantissa.erase(0, 1);
    // 1234.5 prints as 1.23450000000000e+03; removing the point and trailing zeros leaves mantissa
    // "12345" with exponent 3.
    mantissa.erase(1, 1); // the point after the first digit
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();

    const double magnitude = std::fabs(value);
    std::string result;
    // The exponent comes from printf's 15-digit rounding, so 999999999999999.9 becomes 1e+15 and
    // takes the exponent branch.
    if (magnitude >= 0.00001 && exponent < 15) {
        if (exponent < 0) {
            // Negative exponent: 0.0015 (mantissa "15", exponent -3) gets two zeros after "0.",
            // giving "0.0015".
            result = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
        } else if (static_cast<size_t>(exponent) + 1 >= mantissa.size()) {
            // Fewer digits than the exponent needs: 1500 (mantissa "15", exponent 3) is padded to
            // "1500".
            result = mantissa + std::string(static_cast<size_t>(exponent) + 1 - mantissa.size(), '0');
        } else {
            // Otherwise the point goes after exponent+1 digits: "12345" at exponent 3 gives
            // "1234.5".
            result = mantissa.substr(0, static_cast<size_t>(exponent) + 1) + "." +
                     mantissa.substr(static_cast<size_t>(exponent) + 1);
        }
    } else {
        result = mantissa.substr(0, 1);
        if (mantissa.size() > 1)
            result += "." + mantissa.substr(1);
        // Exponent form: 1.5e-6 gives "1.5E-6" and 2e20 gives "2E20".
        result += "E" + std::to_string(exponent);
    }
    return negative ? "-" + result : result;
}

std::string FormatFixed(double value, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

std::optional<Currency> NumeroDigitado(const std::string& texto) {
    const std::string t(trimBlanks(texto));
    size_t separador = std::string::npos;
    // Any character other than a digit or the single separator, such as a sign or an inner blank,
    // rejects the text.
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '.' || t[i] == ',') {
            if (separador != std::string::npos)
                return std::nullopt;
            separador = i;
        } else if (!std::isdigit(static_cast<unsigned char>(t[i]))) {
            return std::nullopt;
        }
    }
    const size_t inteiros = separador == std::string::npos ? t.size() : separador;
    const size_t decimais = separador == std::string::npos ? 0 : t.size() - separador - 1;
    // A lone separator has no digits on either side and is rejected; "5," and ",5" are accepted.
    if (inteiros == 0 && decimais == 0)
        return std::nullopt;
    // Nine integer digits keep unidades*10000 below about 1e13, well within int64.
    if (decimais > 4 || inteiros > 9)
        return std::nullopt;
    int64_t unidades = 0;
    for (size_t i = 0; i < inteiros; ++i)
        unidades = unidades * 10 + (t[i] - '0');
    int64_t fracao = 0;
    // Right-pads the decimals to four places: "7,5" gives 7*10000 + 5000 = 75000 units.
    for (size_t i = 0; i < 4; ++i)
        fracao = fracao * 10 + (i < decimais ? t[separador + 1 + i] - '0' : 0);
    return Currency::fromUnits(unidades * 10000 + fracao);
}

} // namespace cadernal
