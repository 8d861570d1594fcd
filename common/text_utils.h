#pragma once

#include <string>
#include <string_view>

namespace cadernal {

// Texts are UTF-8; widths and lengths count characters, not bytes.
size_t CharCount(std::string_view text);
// The first n characters of a text.
std::string LeftChars(std::string_view text, size_t n);

// The text zero-filled on the left to the width; empty when the text is empty or longer.
std::string ZeroEsquerda(std::string_view text, int width);
// The text padded with blanks to the width, in front when mode is "E", behind otherwise.
std::string CompletaTexto(std::string_view text, int width, std::string_view mode);
// The first word of a text, leading blanks skipped.
std::string PrimeiraPalavra(std::string_view text);

} // namespace cadernal
