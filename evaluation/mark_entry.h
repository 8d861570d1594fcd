#pragma once

#include "classroom/class_context.h"
#include "common/currency.h"
#include "common/date_time.h"
#include "evaluation/entry_roll.h"
#include "evaluation/student_entry.h"
#include "server/tdm.h"

#include <optional>
#include <string>

namespace cadernal {

// The steps of one mark's entry that the entry screen and the import of a file share.

// Whether a student of the entry's list takes a mark in the bimester.
enum class AlunoDaDigitacao {
    Preparado,      // the marks record is in edit or insert, waiting for the mark
    NaoMatriculado, // enrolled after the diary date
    Fora,           // left out without a word: left before the bimester, reclassified, or the record is
                    // already on the grade stub (then `lancado`)
};
struct PreparacaoDoAluno {
    AlunoDaDigitacao situacao = AlunoDaDigitacao::Fora;
    DigitacaodoAluno aluno; // what the screen shows of the student
    bool lancado = false;   // the student's record is already on the grade stub
};

// Positions the enrolment on the student and prepares the student's marks record for a mark
// (Mostra_DigitacaodaNotaAvaliacao); a student left out keeps nothing pending.
PreparacaoDoAluno PreparaAluno(TDM& dm, const ClassContext& ctx, const AlunoDaFila& aluno,
                               const std::string& bimestre, const std::string& poncon,
                               const std::optional<DateTime>& dataCalendario);

// Evaluation n's value as the distributed record stores it: points with four decimals ("4.0000"),
// or the concept; empty when the bimester has no record.
std::string ValorGuardado(TDM& dm, const ClassContext& ctx, const std::string& bimestre, int n,
                          const std::string& poncon);

// Writes a checked mark of evaluation n into the prepared record, not posted: points with the
// evaluation's value as the record's maximum and the student's closed flag (every maximum the
// bimester distributes recorded), concepts with the evaluation's concept; LANCADO and STATUS 0.
// `valorDaAvaliacao` is the evaluation's value as stored (points, four decimals) or its concept.
void AnotaNota(TDM& dm, const ClassContext& ctx, const std::string& bimestre, int n,
               const std::string& poncon, const Value& nota, const std::string& valorDaAvaliacao,
               const std::optional<Currency>& paraDistribuir);

} // namespace cadernal
