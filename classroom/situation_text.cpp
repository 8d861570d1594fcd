#include "classroom/situation_text.h"

#include <string_view>

namespace cadernal {

namespace {

std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

} // namespace

std::string DiaMes(DateTime date) {
    return date.dateText().substr(0, 5);
}

std::string SituacaoDaVaga(const std::string& resultado, DateTime dataRem, const std::string& sala1) {
    if (resultado == "TRANSFERIDO")
        return "Transf. em " + DiaMes(dataRem);
    if (resultado == "DESISTENTE")
        return "Desis. em " + DiaMes(dataRem);
    if (resultado == "REMANEJADO")
        return "Rem. p/ " + Trimmed(sala1) + " em " + DiaMes(dataRem);
    if (resultado == "INDEVIDA")
        return "Matr. Indevida";
    return {};
}

std::string SituacaoDoAluno(bool transferido, const std::string& resultado, DateTime dataRem) {
    if (resultado == "TRANSFERIDO")
        return "Transf. em " + DiaMes(dataRem);
    if (transferido || resultado == "DESISTENTE")
        return "Desis. em " + DiaMes(dataRem);
    return {};
}

std::string SituacaoComResultado(const std::string& s, const std::string& resultado, bool reclassificado) {
    std::string text = s.empty() ? std::string() : s + " - ";
    text += Trimmed(resultado);
    if (reclassificado)
        text += " por Reclas.";
    return text;
}

} // namespace cadernal
