#pragma once

#include "classroom/class_context.h"
#include "common/date_time.h"
#include "exchange/csv.h"
#include "server/tdm.h"

#include <string>

class QWidget;

namespace cadernal {

// The lesson the attendance screen has open, as Ctrl+F3 prints its period.
struct AulaImpressa {
    std::string bimestre;       // period code
    DateTime dataAula;          // the lesson's date
    bool alteravel;             // the lesson may still be changed (aLiberadoDig 1)
    std::string aulasPrevistas; // the planned and given lessons as the counters show them
    std::string aulasDadas;
};

// Ctrl+F3: the attendance diary of the opened lesson's period in the blocking preview, over
// the sheet the screen built; the "DIÁRIO PARA CONFERÊNCIA" mark prints while the lesson may
// change in a bimester. The period's presences and lessons are read in one round trip;
// afterwards the lesson's own presences are read again, for its writes, and the sheet goes
// back to its first row.
void ImprimeDiarioPresenca(TDM& dm, const ClassContext& ctx, const AulaImpressa& aula, QWidget* parent);

// Ctrl+F4: the contents legend of the opened lesson's period in the blocking preview, only when
// the period has content; answers whether it had.
bool ImprimeLegenda(TDM& dm, const ClassContext& ctx, const AulaImpressa& aula, QWidget* parent);

// Ctrl+S: the attendance of the opened lesson's period as the diary lays it out, for a CSV file:
// "CH", "Nome do(a) Aluno(a)", "Situação" (a struck row's departure), then one column a lesson
// ("dd/mm", in the diary's order) with ".", "F", "FJ" or nothing; one row per call number of the
// sheet. Reads as Ctrl+F3 does (the period's presences and lessons, then the lesson's again).
CsvRows PlanilhaDaPresenca(TDM& dm, const ClassContext& ctx, const AulaImpressa& aula);

} // namespace cadernal
