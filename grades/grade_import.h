#pragma once

#include "classroom/class_context.h"
#include "classroom/frm_previa_importacao.h"
#include "exchange/csv.h"
#include "server/tdm.h"

#include <string>
#include <vector>

namespace cadernal {

// The grades of the stub read back from a CSV file of the stub (Ctrl+S writes it; its columns must
// be the stub's, in its order): rows matched by call number, the bimesters' grades (points or
// concepts) and, when absences are typed with the grade, their absences. Each value that differs
// from the sheet is checked by the grade entry's rules (a locked bimester, a student who left, the
// bimester's maximum or concept, rounding, a letter of the school's concepts, absences up to the
// lessons given) and becomes a change or a refusal with its reason; recoveries, semesters, totals
// and results are not typed here and are left as they are. An empty cell changes nothing.

// One accepted student and bimester: the values to store (a grade, absences or both).
struct NotaDoCanhotoImportada {
    int32_t aluno = 0;
    std::string chamada;
    std::string codigo;                  // "1".."4"
    std::optional<Currency> pontos;      // points subjects
    std::optional<std::string> conceito; // concept subjects: a letter of the table
    std::optional<int> faltas;
};

struct ImportacaoDoCanhoto {
    PreviaDaImportacao previa;
    std::vector<NotaDoCanhotoImportada> notas;
};

// Compares the file with what the stub's F2 read (the sheet, the subject, the lessons, the grade
// records, the configuration, the concepts); reads nothing.
ImportacaoDoCanhoto PreviaDoCanhoto(TDM& dm, const ClassContext& ctx, const CsvRows& linhas, bool virgula);

// Stores the accepted values as one action (GravaNotaDoAluno), each student's record of the
// bimester as the grade entry opens and confirms it. Grades never wait offline: a refusal or a
// lost link is raised with the teacher's message, nothing is stored, and the grade and absence
// records are closed (F2 reads them again) so that none of the file is left to a later save.
void GravaImportacaoDoCanhoto(TDM& dm, const ClassContext& ctx, const ImportacaoDoCanhoto& importacao);

} // namespace cadernal
