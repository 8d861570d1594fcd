#pragma once

#include "common/currency.h"

#include <array>
#include <optional>
#include <span>

namespace cadernal {

// The points of one grade record (Cds_Notas) of a period.
struct NotaDoPeriodo {
    std::optional<Currency> pontos;      // PONTOS
    std::optional<Currency> recuperacao; // PONTREC
};

// What counts of a period: the grade when it is at least the recovery (a tie keeps the
// grade), else the recovery; an empty value counts 0.
Currency MelhorNota(const NotaDoPeriodo& nota);

// The grade records of a student's year, none where a record does not exist.
struct NotasDoAno {
    std::array<std::optional<NotaDoPeriodo>, 4> bimestres; // codes "1" to "4"
    std::optional<NotaDoPeriodo> semestre1;                // code "R"
    std::optional<NotaDoPeriodo> semestre2;                // code "F"
};

// The running points total the grade stub shows when the student has no annual record
// ("O"): the best of each bimester, and where the year closes by semesters each semester
// record found takes the place of its own two bimesters.
Currency TotalDePontos(const NotasDoAno& notas, bool fechamentoSemestral);

// The running absence total without an annual record: the absences of the bimesters that
// have them; semester absences are not added.
int TotalDeFaltas(std::span<const std::optional<int>> faltasDosBimestres);

} // namespace cadernal
