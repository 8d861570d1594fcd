/*
 * Builds the mark-entry list of students from the enrolment list and answers three questions about
 * it. It finds the position of a typed roll number. It positions the enrolment list on a student.
 * It checks whether every student still in the class has a closed marks record for the bimester.
 */
#include "evaluation/entry_roll.h"

#include "common/text_utils.h"
#include "evaluation/entry_rules.h"

namespace cadernal {

std::optional<size_t> FilaDaDigitacao::posicao(const std::string& chamada) const {
    // Only one-digit input is padded, so "7" finds "07"; longer input is compared as typed.
    const std::string procurada = chamada.size() == 1 ? ZeroEsquerda(chamada, 2) : chamada;
    for (size_t i = 0; i < alunos.size(); ++i)
        if (alunos[i].chamada == procurada)
            return i;
    return std::nullopt;
}

FilaDaDigitacao MontaFila(DataSet& e, const std::set<int32_t>& semMateria) {
    FilaDaDigitacao fila;
    fila.ignoradas = PercorreChamada(
        e,
        [&](const std::string& chamada) {
            const int32_t aluno = e.FieldByName("ID_ALUNOS").asInteger();
            const bool adaptado =
                e.FieldByName("ADAPTACAO").asInteger() == 1 || e.FieldByName("DEPENDENCIA").asInteger() == 1;
            // A student who is neither adapted nor in dependency is always listed; an adapted one
            // is listed only when absent from semMateria.
            if (!adaptado || semMateria.count(aluno) == 0)
                fila.alunos.push_back({chamada, aluno, e.FieldByName("NOMEALUNO").asString()});
        },
        [](const std::string&) {});
    return fila;
}

bool PosicionaAluno(DataSet& e, const AlunoDaFila& aluno) {
    return e.locate("CHAMADA;ID_ALUNOS", {Value(aluno.chamada), Value(aluno.aluno)});
}

bool TodosFechados(DataSet& e, DataSet& notas, const FilaDaDigitacao& fila, const std::string& bimestre,
                   const std::optional<DateTime>& dataCalendario) {
    for (const AlunoDaFila& a : fila.alunos) {
        // Students not found, with a movement, reclassified or enrolled after the date are left
        // out of the check.
        if (!PosicionaAluno(e, a) || !e.FieldByName("MOVIMENTO").asString().empty() ||
            e.FieldByName("RECLASSIFICADO").asInteger() == 1 || !MatriculadoNaEtapa(e, dataCalendario))
            continue;
        // The first student without a record, or with an open one, ends the check with false.
        if (!notas.locate("ID_ALUNO;CHAMADA;BIMESTRE", {Value(a.aluno), Value(a.chamada), Value(bimestre)}))
            return false;
        if (notas.FieldByName("FECHADO").asInteger() != 1)
            return false;
    }
    return true;
}

} // namespace cadernal
