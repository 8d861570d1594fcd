/*
 * Builds the period list the printing screens offer and maps a list item back to its period code.
 * It also totals a class's planned and given lessons over the bimesters a code covers. The list
 * always ends with the final-result item, whose code "O" the lesson total reads as all four
 * bimesters.
 */
#include "reports/diary_periods.h"

#include "classroom/period_rules.h"

namespace cadernal {

namespace {

const std::string kResultadoFinal = "RESULTADO FINAL";

} // namespace

std::vector<std::string> ListaPeriodosDoDiario(int quantBim, bool fechamentoSemestral) {
    // The semester flag reaches ListaPeriodos only when the subject has four bimesters, so a
    // subject of fewer bimesters never gets a semester even if it closes by semesters.
    std::vector<std::string> lista = ListaPeriodos(quantBim, fechamentoSemestral && quantBim == 4);
    lista.push_back(kResultadoFinal);
    return lista;
}

std::string CodigoDoDiario(const std::string& item) {
    return item == kResultadoFinal ? "O" : CodigoPeriodo(item);
}

std::optional<AulasDoPeriodo> LocalizaAulasDoPeriodo(DataSet& aulas, const ClassSelection& s,
                                                     const std::string& codigo) {
    if (!aulas.active() || !aulas.locate("ID_TURMA;ID_MATERIA", {Value(s.idTurma), Value(s.idMateria)}))
        return std::nullopt;
    std::vector<std::string> bimestres;
    // A code outside these cases leaves the bimester list empty, so the result is a zero total
    // rather than no value.
    if (PeriodoBimestral(codigo))
        bimestres = {codigo};
    else if (codigo == "R")
        bimestres = {"1", "2"};
    else if (codigo == "F")
        bimestres = {"3", "4"};
    else if (codigo == "O")
        bimestres = {"1", "2", "3", "4"};
    AulasDoPeriodo total;
    for (const std::string& b : bimestres) {
        total.previstas += aulas.FieldByName("AULASPREVISTAS" + b).asInteger();
        total.dadas += aulas.FieldByName("AULASDADAS" + b).asInteger();
    }
    return total;
}

} // namespace cadernal
