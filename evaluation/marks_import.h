#pragma once

#include "classroom/class_context.h"
#include "classroom/frm_previa_importacao.h"
#include "evaluation/entry_roll.h"
#include "exchange/csv.h"
#include "server/server_action.h"
#include "server/tdm.h"

#include <string>
#include <vector>

namespace cadernal {

// The evaluation marks of a bimester read back from a CSV file of the overview's sheet (Ctrl+S
// writes it): rows matched by call number ("CH"), the marks in the columns "Pt. 1" to "Pt. 8";
// every other column is the teacher's to keep or drop. Each mark that differs from the sheet is
// checked by the entry screen's own steps (PreparaAluno, ChecaNota) and becomes a change or a
// refusal with its reason. An empty cell changes nothing.

// One accepted mark: the student of the entry's list, evaluation n, the value to store.
struct NotaImportada {
    AlunoDaFila aluno;
    int n = 0;
    Value nota;
};

struct ImportacaoDasNotas {
    PreviaDaImportacao previa;
    std::vector<NotaImportada> notas; // the accepted lines' values, in the file's order
};

// Compares the file with what the overview's F2 read (the sheet, enrolment, marks records,
// distributed evaluations, configuration, concepts); reads nothing, leaves nothing pending.
ImportacaoDasNotas PreviaDasNotas(TDM& dm, const ClassContext& ctx, const std::string& bimestre,
                                  const CsvRows& linhas, bool virgula);

// Stores the accepted marks as one action (GravaNotas), each student's record as the entry
// stores a confirmed mark, the evaluation closed on the distributed record when every student
// still in the class then has a closed record. Answers how it ended: stored, or waiting in the
// journal (marks alone may, a closing needs the server). A refusal or a lost link it may not wait for is
// raised with the teacher's message, nothing is stored, and the marks and distributed records are
// closed (F2 reads them again) so that none of the file is left to a later save.
ServerAction::Delivery GravaImportacaoDasNotas(TDM& dm, const ClassContext& ctx, const std::string& bimestre,
                                               const ImportacaoDasNotas& importacao);

} // namespace cadernal
