#pragma once

#include "common/date_time.h"
#include "dataset/value.h"

#include <string>

namespace cadernal {

// The situation texts of the class sheets, built from a relocation record.

// "dd/mm" of a date.
std::string DiaMes(DateTime date);

// A student who left the call number: transferred, dropped out or moved to another room;
// empty for any other result.
std::string SituacaoDaSaida(const std::string& resultado, DateTime dataRem, const std::string& sala1);

// Gap row of a student who left the call number: the departures above, or wrongly enrolled;
// empty for any other result.
std::string SituacaoDaVaga(const std::string& resultado, DateTime dataRem, const std::string& sala1);

// Enrolled student with a relocation record. A student marked transferred reads as
// dropped out for any result but "TRANSFERIDO"; one not marked only for "DESISTENTE".
std::string SituacaoDoAluno(bool transferido, const std::string& resultado, DateTime dataRem);

// The student's own result appended: "s - RESULTADO" (" por Reclas." when reclassified).
std::string SituacaoComResultado(const std::string& s, const std::string& resultado, bool reclassificado);

// The evaluation sheet's reclassified student: "s - RESULTADO por Recl.".
std::string SituacaoReclassificado(const std::string& s, const std::string& resultado);

// The date of an enrolment's movement (DATAMOVIMENTO, a text): "dd/mm/yyyy", or "dd/mm" of the
// school year `ano`; null when the text is no date.
Value DataDoMovimento(const std::string& text, const std::string& ano);

} // namespace cadernal
