/*
 * Builds the short situation texts the class sheets show from a relocation record's result, its
 * date and the destination room. SituacaoDaSaida handles departures, SituacaoDaVaga adds the
 * wrongly enrolled case on top of it, and SituacaoDoAluno covers enrolled students. The two result
 * helpers append the student's own result after a dash. DataDoMovimento turns a typed movement
 * date into a Value.
 */
#include "classroom/situation_text.h"

#include <string_view>

namespace cadernal {

namespace {

std::string Trimmed(std::string_view text) {
    // Only spaces are trimmed, while tabs and other blanks stay; an empty or all-space text gives
    // an empty string.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string ComResultado(const std::string& s, const std::string& resultado, const char* sufixo) {
    // An empty s gives just the trimmed result and suffix, with no leading " - ".
    std::string text = s.empty() ? std::string() : s + " - ";
    return text + Trimmed(resultado) + sufixo;
}

} // namespace

std::string DiaMes(DateTime date) {
    // Takes the first five characters of dateText, the day and month.
    return date.dateText().substr(0, 5);
}

std::string SituacaoDaSaida(const std::string& resultado, DateTime dataRem, const std::string& sala1) {
    if (resultado == "TRANSFERIDO")
        return "Transf. em " + DiaMes(dataRem);
    if (resultado == "DESISTENTE")
        return "Desis. em " + DiaMes(dataRem);
    if (resultado == "REMANEJADO")
        return "Rem. p/ " + Trimmed(sala1) + " em " + DiaMes(dataRem);
    return {};
}

std::string SituacaoDaVaga(const std::string& resultado, DateTime dataRem, const std::string& sala1) {
    if (resultado == "INDEVIDA")
        return "Matr. Indevida";
    return SituacaoDaSaida(resultado, dataRem, sala1);
}

std::string SituacaoDoAluno(bool transferido, const std::string& resultado, DateTime dataRem) {
    if (resultado == "TRANSFERIDO")
        return "Transf. em " + DiaMes(dataRem);
    if (transferido || resultado == "DESISTENTE")
        return "Desis. em " + DiaMes(dataRem);
    return {};
}

std::string SituacaoComResultado(const std::string& s, const std::string& resultado, bool reclassificado) {
    return ComResultado(s, resultado, reclassificado ? " por Reclas." : "");
}

std::string SituacaoReclassificado(const std::string& s, const std::string& resultado) {
    return ComResultado(s, resultado, " por Recl.");
}

Value DataDoMovimento(const std::string& text, const std::string& ano) {
    auto date = DateTime::parse(text);
    // A text with no year, such as "05/03", fails the first parse and is tried again with "/" and
    // ano appended.
    if (!date)
        date = DateTime::parse(text + "/" + ano);
    // When neither parse succeeds, the answer is a null Value.
    return date ? Value::date(*date) : Value();
}

} // namespace cadernal
