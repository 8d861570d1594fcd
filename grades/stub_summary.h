#pragma once

#include "classroom/class_context.h"
#include "common/currency.h"
#include "server/tdm.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

namespace cadernal {

// The lesson totals of a semester and of the year, as texts ("" when the rule leaves them empty).
struct TotaisDeAulas {
    std::string semestre1; // bimesters 1 + 2, when either has lessons
    std::string semestre2; // bimesters 3 + 4, when either has lessons
    std::string ano;       // all four, when the 1st or the 4th has lessons, or the 2nd and 3rd both
};

// The totals of four bimesters' lessons (an empty count is 0).
TotaisDeAulas SomaAulas(const std::array<std::optional<int>, 4>& aulas);

// Positions the class's lessons (Cds_Aulas) on the row that holds the subject's lessons: its
// own when the subject keeps absences with the grade (`digitaFalta`), else the class's first row
// of a subject of the teacher's that counts them from attendance and has lessons planned in any
// bimester. The subject list keeps its place; false when there is none.
bool LocalizaLinhaDeAulas(TDM& dm, const ClassContext& ctx, bool digitaFalta);

// What Monta_AulasPrevistaeDadas shows under the stub grid.
struct ResumoDoCanhoto {
    std::array<std::string, 4> previstas, dadas; // per bimester, "" for an empty count
    TotaisDeAulas totalPrevistas, totalDadas;
    std::array<int, 4> entregue{};                              // chooser item: 0 "NÃO", 1 "SIM"
    std::array<std::pair<std::string, std::string>, 6> legenda; // code and description
    std::array<std::optional<Currency>, 4> maximosEntregues;    // maximum points of delivered bimesters
    Currency pontosDistribuidos;                                // the stub's annual maximum
};

// Monta_AulasPrevistaeDadas over the lists the stub read (Leituras_NotasdaTurma) and the concept
// table: the lessons of the subject's row (for a subject counting absences from attendance, the
// class's first row of such a subject with planned lessons), the delivered flags of the four
// bimesters ("NÃO" written for a bimester not delivered) and the legend: the first six concepts,
// or the maximum points of each delivered bimester, whose sum is the distributed points. The
// subject list and the lessons keep their places.
ResumoDoCanhoto Monta_AulasPrevistaeDadas(TDM& dm, const ClassContext& ctx);

} // namespace cadernal
