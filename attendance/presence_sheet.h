#pragma once

#include "classroom/class_context.h"
#include "classroom/roll_walker.h"
#include "common/date_time.h"
#include "server/tdm.h"

#include <string>
#include <vector>

namespace cadernal {

// Presence codes of the attendance sheet and of the stored presences.
namespace Presente {
inline constexpr int32_t Falta = 0;            // absent, shown "F"
inline constexpr int32_t Presenca = 1;         // present, shown "."
inline constexpr int32_t FaltaJustificada = 2; // justified absence, shown "FJ"
inline constexpr int32_t SemMarca = 3;         // no mark, shown empty
} // namespace Presente

// The text a presence code is shown with, and the code a typed text stands for
// (null for any other text).
std::string PresenteTexto(const Value& code);
Value PresenteDoTexto(const std::string& text);

// Empties the attendance sheet: declares its fields the first time, defines the
// index "Idx1" (CHAMADA, case-insensitive) and closes it, which drops every row.
void Limpa_DigitacaoPresenca(TDM& dm);

// Builds the sheet of one lesson of the context's class and subject: one row per call number
// in call-number order (gap rows from the relocation records), only the students the
// period includes, each with its stored presence or present. For periods "R" and "F"
// the caller has fetched Cds_Notas and positioned Cds_Aulas on the subject's row.
// Never writes to the server. On return the sheet is open and ordered by "Idx1"; the
// answer names the enrolment rows a broken list left out.
// The reads the sheet is built from (relocations, the year's settings, the class's enrolment,
// the lesson's presences), to run alone or together with the caller's (TDM::fetchTogether).
void Leituras_PresencadaTurma(TDM& dm, const ClassContext& ctx, const std::string& fBIMESTRE,
                              DateTime fDATAAULA);
// The sheet over those reads, already made.
ChamadasIgnoradas Monta_PresencaLida(TDM& dm, const ClassContext& ctx, const std::string& fBIMESTRE,
                                     DateTime fDATAAULA, int32_t fGERMINADA);
ChamadasIgnoradas Monta_PresencadaTurma(TDM& dm, const ClassContext& ctx, const std::string& fBIMESTRE,
                                        DateTime fDATAAULA, int32_t fGERMINADA);

// Fills the presence part of the sheet row being appended from the stored presences
// of the lesson (Cds_Presenca): the stored code, or present when none is stored.
void Adiciona_Presenca(TDM& dm, int32_t fIDALUNO, int32_t fGERMINADA, const std::string& fCHAMADA,
                       DateTime fDATAAULA);

} // namespace cadernal
