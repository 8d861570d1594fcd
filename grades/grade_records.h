#pragma once

#include "common/currency.h"
#include "dataset/data_set.h"

#include <map>
#include <optional>
#include <string>
#include <tuple>

namespace cadernal {

// One period of a student as the stub reads it: the grade record's values and the period's
// absences as the subject keeps them (on the grade record or on the absence record).
struct RegistroDoPeriodo {
    std::optional<Currency> pontos, pontrec, pontrec1; // PONTOS, PONTREC, PONTREC1
    std::string pontoc, ponrecc, ponrecc1;             // PONTOC, PONRECC, PONRECC1
    std::optional<int> faltas;                         // none: no absences written
    std::string resultado;                             // RESULTADO
};

// The grade records of a build, read once and looked up by class, student, call number and
// period code.
class RegistrosDeNotas {
public:
    // The class's own records: grades (Cds_Notas), absences (Cds_NotaFaltas, used when the
    // subject does not keep them on the grade record, `digitaFalta` false).
    void daTurma(DataSet& notas, DataSet& notaFaltas, bool digitaFalta);
    // The stub entries (Cds_DigitacaoNotas): the records of the students moved out of the
    // class, in the classes they went to, absences already as the subject keeps them.
    void dosQueSairam(DataSet& digitacao, int32_t idTurma);

    const RegistroDoPeriodo* busca(int32_t turma, int32_t aluno, const std::string& chamada,
                                   const std::string& codigo) const;

private:
    using Chave = std::tuple<int32_t, int32_t, std::string, std::string>;
    std::map<Chave, RegistroDoPeriodo> registros_;
};

// The subject's flags a student's periods are copied with.
struct FlagsDaMateria {
    int quantBim = 0;
    std::string poncon;               // "P", "C" or empty
    bool fechamentoBimestral = false; // FECHAMENTO_BIMESTRAL
    bool fechamentoSemestral = false; // FECHAMENTO_SEMESTRAL
    bool fechamentoFinal2 = false;    // FECHAMENTO_FINAL2
};

// The period codes of a student's row in order: "1".."4" by the terms, "R" after the 2nd and
// "F" after the 4th when the year closes by semesters, "O" last.
std::vector<std::string> PeriodosDoAluno(const FlagsDaMateria& flags);

// Adiciona_NotaeFalta over every period of one student: fills the sheet row being appended
// from the records of class `turma`, student `aluno` under call number `chamada`, with the
// running totals of the grading rules where there is no annual record, and the result of the
// last record found.
void Adiciona_NotaseFaltas(DataSet& folha, const RegistrosDeNotas& registros, const FlagsDaMateria& flags,
                           int32_t turma, int32_t aluno, const std::string& chamada);

} // namespace cadernal
