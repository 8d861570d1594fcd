#pragma once

#include "common/date_time.h"
#include "dataset/data_set.h"

#include <string>

namespace cadernal {

// How a row of a class sheet prints on a period's printed diaries.
struct LinhaDoDiario {
    enum class Tipo {
        Vazia,   // not in the class during the period: only the call number prints
        Aluno,   // listed with the marks
        Riscada, // left during the period: the name, no marks, the situation banner
    };
    Tipo tipo;
    std::string faixa; // a struck row's situation ("Transf. em 10/05"), not framed; may be empty
};

// The one rule of every printed diary (attendance, evaluation, grade stub) for a sheet
// row (`resultado`, `dataMatricula` of call number `chamada` of class `idTurma`) against the
// year's relocation records and the period's last day `fim`: a student enrolled after the
// period, or brought in by a relocation after it, prints as an empty row; a student who
// left this call number by the period's last day is struck with the situation; everyone
// else is listed. Moves the relocation records' cursor.
LinhaDoDiario SituacaoNoDiario(DataSet& remanejamento, int32_t idTurma, const std::string& chamada,
                               const std::string& resultado, const Value& dataMatricula, DateTime fim);

// The situation of a student who left, by the relocation's result: "Transf. em dd/mm",
// "Desist. em dd/mm", "Rem. p/ SALA1 - Ch. CHAMADA1 em dd/mm", "Matr. Indevida" (a wrong
// enrolment); empty for any other result.
std::string FaixaDaSaida(const std::string& resultado, DateTime dataRem, const std::string& sala1,
                         const std::string& chamada1);

} // namespace cadernal
