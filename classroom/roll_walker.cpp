#include "classroom/roll_walker.h"

#include "common/text_utils.h"

#include <charconv>

namespace cadernal {

namespace {

// A call number as the counter counts it: "01" to "99", else 0.
int NumeroDaChamada(const std::string& chamada) {
    int n = 0;
    if (chamada.size() != 2 ||
        std::from_chars(chamada.data(), chamada.data() + 2, n).ptr != chamada.data() + 2)
        return 0;
    return n;
}

} // namespace

std::string ChamadasIgnoradas::aviso() const {
    if (linhas.empty())
        return {};
    std::string text =
        "Atenção, a lista de chamada da turma tem número de chamada inválido ou fora de ordem; "
        "não foram listados:";
    for (const std::string& line : linhas)
        text += "\n" + line;
    return text + "\nAvise a secretaria da escola !!!...";
}

ChamadasIgnoradas PercorreChamada(DataSet& e, const std::function<void(const std::string&)>& aluno,
                                  const std::function<void(const std::string&)>& vaga) {
    ChamadasIgnoradas result;
    int n = 1;
    e.first();
    while (!e.eof()) {
        const std::string esperada = ZeroEsquerda(std::to_string(n), 2);
        const std::string chamada = e.FieldByName("CHAMADA").asString();
        if (chamada == esperada) {
            aluno(esperada);
            ++n;
            e.next();
        } else if (NumeroDaChamada(chamada) > n) {
            vaga(esperada);
            ++n;
        } else {
            // A call number the counter has passed or can never reach: it would stop
            // the walk for good, so the row is left out and reported.
            result.linhas.push_back("Chamada \"" + chamada + "\" " + e.FieldByName("NOMEALUNO").asString());
            e.next();
        }
    }
    return result;
}

bool LocalizaRemanejamento(DataSet& remanejamento, int32_t idTurma, const std::string& chamada) {
    return remanejamento.locate("ID_TURMA;CHAMADA", {Value(idTurma), Value(chamada)});
}

} // namespace cadernal
