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

std::set<int32_t> SemAMateria(DataSet& enturmacao, DataSet& alunoMateriaTurma) {
    std::set<int32_t> sem;
    if (!enturmacao.active() || enturmacao.isEmpty())
        return sem;
    const Bookmark onde = enturmacao.bookmark();
    for (enturmacao.first(); !enturmacao.eof(); enturmacao.next()) {
        const int32_t aluno = enturmacao.FieldByName("ID_ALUNOS").asInteger();
        const bool adaptado = enturmacao.FieldByName("ADAPTACAO").asInteger() == 1 ||
                              enturmacao.FieldByName("DEPENDENCIA").asInteger() == 1;
        if (adaptado && !(alunoMateriaTurma.active() && alunoMateriaTurma.locate("ID_ALUNO", {Value(aluno)})))
            sem.insert(aluno);
    }
    enturmacao.gotoBookmark(onde);
    return sem;
}

} // namespace cadernal
