/*
 * Derives a student's running points and absence totals for the year from the period records.
 * MelhorNota picks between grade and recovery for each period. PontosDoSemestre takes a semester
 * record or its two bimesters, and TotalDePontos adds both semesters.
 */
#include "grade_sheet_rules.h"

namespace cadernal {
namespace {

int64_t MelhorDoBimestre(const std::optional<NotaDoPeriodo>& nota) {
    return nota ? MelhorNota(*nota).units() : 0;
}

// The points of one semester: its record when there is one, else its two bimesters.
int64_t PontosDoSemestre(const NotasDoAno& notas, const std::optional<NotaDoPeriodo>& semestre,
                         size_t primeiro, bool fechamentoSemestral) {
    // Without semester closing, semester records are ignored even when present; semester 1 spans
    // indices 0 and 1, semester 2 spans 2 and 3.
    if (fechamentoSemestral && semestre)
        return MelhorNota(*semestre).units();
    return MelhorDoBimestre(notas.bimestres[primeiro]) + MelhorDoBimestre(notas.bimestres[primeiro + 1]);
}

} // namespace

Currency MelhorNota(const NotaDoPeriodo& nota) {
    const Currency pontos = nota.pontos.value_or(Currency());
    const Currency recuperacao = nota.recuperacao.value_or(Currency());
    // Example: grade 5.0 with recovery 6.0 gives 6.0, while grade 6.0 with recovery 6.0 keeps the
    // grade.
    return pontos >= recuperacao ? pontos : recuperacao;
}

Currency TotalDePontos(const NotasDoAno& notas, bool fechamentoSemestral) {
    return Currency::fromUnits(PontosDoSemestre(notas, notas.semestre1, 0, fechamentoSemestral) +
                               PontosDoSemestre(notas, notas.semestre2, 2, fechamentoSemestral));
}

int TotalDeFaltas(std::span<const std::optional<int>> faltasDosBimestres) {
    int total = 0;
    for (const auto& faltas : faltasDosBimestres)
        total += faltas.value_or(0);
    return total;
}

} // namespace cadernal
