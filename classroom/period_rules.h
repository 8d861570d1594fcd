#pragma once

#include "common/date_time.h"
#include "dataset/data_set.h"

#include <optional>
#include <string>
#include <vector>

namespace cadernal {

// A bimester code ("1" to "4") and a semester code ("R", "F").
bool PeriodoBimestral(const std::string& codigo);
bool PeriodoSemestral(const std::string& codigo);

// The periods a subject offers, by its number of terms and whether it closes by
// semesters ("1º SEMESTRE" after the 2nd and "2º SEMESTRE" after the 4th bimester).
std::vector<std::string> ListaPeriodos(int quantBim, bool fechamentoSemestral);

// The period code of a list item ("1" to "4", "R", "F"); empty for any other text.
std::string CodigoPeriodo(const std::string& item);

// Position of a period code's item in the list of a four-term subject; -1 when the
// code has none.
int IndicePeriodo(const std::string& codigo, bool fechamentoSemestral);

// First and last day of a period.
struct Periodo {
    DateTime inicio;
    DateTime fim;
};

// The bimester's days from the configuration, for codes "1" to "4" only.
std::optional<Periodo> PeriodoDoBimestre(const DataSet& config, const std::string& codigo);
// The content screen's days: a semester spans its two bimesters.
std::optional<Periodo> PeriodoDoConteudo(const DataSet& config, const std::string& codigo);
// "[[ dd/mm/yyyy até dd/mm/yyyy ]]".
std::string TextoPeriodo(const Periodo& periodo);

// The weekday's name as the screens show it.
std::string DiaDaSemana(DateTime date);

// What a typed lesson date is: accepted, outside the bimester, or after today.
enum class ChecagemData { Aceita, ForaDoBimestre, DepoisDeHoje };

// Bimesters "1" to "4" take dates within their days up to today; "R" and "F" any date.
ChecagemData ChecaDataAula(const DataSet& config, const std::string& codigo, DateTime data);
// The refusal's text; empty for an accepted date.
std::string MensagemData(ChecagemData checagem);

// A date typed in the "!99/99/9999" mask: none when it is not a valid date
// (the blank mask included).
std::optional<DateTime> DataDigitada(const std::string& text);
// Nothing typed in the date mask (only blanks, separators and placeholders).
bool DataEmBranco(const std::string& text);
// The refusal of a typed text that is no calendar date ("31/02/2026").
std::string MensagemDataInvalida(const std::string& text);

// Whether a period still takes changes: it has no evaluation-distribution row for the
// subject, or its row has LANCADO 0 (not yet carried into the grade stub). Leaves the
// distribution rows on the subject's row when there is one.
bool PeriodoAberto(DataSet& distribuicao, int32_t idMateria);

// The last enrolment day of a student listed on a period's sheets: the bimester's last day
// (DATAFIN_1B to DATAFIN_4B) when the school has set it, else 31 December of the configured
// year; none when neither is known, and then nobody is left out.
std::optional<DateTime> DataLimiteDeMatricula(const DataSet& config, const std::string& codigo);

// The diary closing date of a period's printed diary ("R" the 2nd, "F" the 4th bimester's).
std::optional<DateTime> DataDiario(const DataSet& config, const std::string& codigo);

} // namespace cadernal
