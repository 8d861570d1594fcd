/*
 * UTF-8 text helpers that count, cut and pad in characters by skipping continuation bytes; the
 * padding helpers use those character counts as widths.
 */
#include "text_utils.h"

namespace cadernal {
namespace {
bool isContinuationByte(char c) {
    // Continuation bytes have the form 10xxxxxx; in valid UTF-8 every character has exactly one
    // byte that is not.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
} // namespace

size_t CharCount(std::string_view text) {
    size_t count = 0;
    for (char c : text)
        count += isContinuationByte(c) ? 0 : 1;
    return count;
}

std::string LeftChars(std::string_view text, size_t n) {
    size_t pos = 0;
    for (size_t seen = 0; pos < text.size(); ++pos) {
        // Stops at the lead byte of character n+1, so a character is never split: "ação" with n 2
        // gives "aç".
        if (!isContinuationByte(text[pos]) && seen++ == n)
            break;
    }
    return std::string(text.substr(0, pos));
}

std::string ZeroEsquerda(std::string_view text, int width) {
    const size_t length = CharCount(text);
    // A negative width also gives an empty result.
    if (length < 1 || width < 0 || length > static_cast<size_t>(width))
        return {};
    return std::string(static_cast<size_t>(width) - length, '0') + std::string(text);
}

std::string CompletaTexto(std::string_view text, int width, std::string_view mode) {
    const size_t length = CharCount(text);
    if (width < 0 || length >= static_cast<size_t>(width))
        return std::string(text);
    const std::string blanks(static_cast<size_t>(width) - length, ' ');
    // Any mode other than "E" pads behind.
    return mode == "E" ? blanks + std::string(text) : std::string(text) + blanks;
}

std::string PrimeiraPalavra(std::string_view text) {
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return {};
    const size_t end = text.find(' ', start);
    // With no blank after the word, npos as the length takes the rest of the text.
    return std::string(text.substr(start, end == std::string_view::npos ? end : end - start));
}

} // namespace cadernal
