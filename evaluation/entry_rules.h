#pragma once

#include "common/numbers.h"

#include "classroom/class_context.h"
#include "classroom/concept_table.h"
#include "common/currency.h"
#include "common/date_time.h"
#include "grading/concept_rules.h"
#include "server/tdm.h"

#include <optional>
#include <string>

namespace cadernal {

// The entry screen's refusals, as the teacher reads them.
namespace AvisoDigitacao {
inline constexpr const char* ConceitoInvalido = kConceitoInvalido;
inline constexpr const char* TotalDistribuido = "Atenção, Total Distribuido não pode ser maior !!!...";
inline constexpr const char* NaoMatriculado = "Atenção, Aluno(a) não era matriculado nesta etapa !!!...";
inline constexpr const char* ValorInvalido =
    "Atenção, Valor da Avaliação inválido: digite um número, como 2.5 !!!...";
inline constexpr const char* NotaInvalida = "Atenção, Nota inválida: digite um número, como 7.5 !!!...";
inline constexpr const char* SemPontos =
    "Atenção, os Pontos do bimestre não foram definidos: a avaliação não pode ser distribuida !!!...";
inline constexpr const char* ChamadaInexistente = "Atenção, Chamada não encontrada nesta turma !!!...";
} // namespace AvisoDigitacao

// What the points box (EditPONTOST) and the distributed box (EditPONTOSD) show: points
// subjects the bimester's points times the factor ("%.2f") and the values of the evaluations
// summed ("%.1f"); concept subjects the bimester's concept and the first evaluation's.
struct PontosDaDigitacao {
    std::string pontos;
    std::string distribuido;
    std::optional<Currency> paraDistribuir; // points subjects: the points box as a value
};
PontosDaDigitacao LePontosDaDigitacao(TDM& dm, const ClassContext& ctx, const std::string& bimestre,
                                      Currency fator, const std::string& poncon);

// Evaluation n (1 to 8) of the bimester's distributed record as the screen loads it.
struct DefinicaoDaAvaliacao {
    bool existe = false;   // the class and subject have a distributed record in the bimester
    bool extra = false;    // the extra box is checked (only when the school enters extras)
    bool definida = false; // a value above zero, or a concept: its value and name are locked
    std::string valor;     // the value with one decimal (two when it has them), or the concept
    std::string nome;      // NOMECLATURAAVn
};
DefinicaoDaAvaliacao LeDefinicao(TDM& dm, const ClassContext& ctx, const std::string& bimestre, int n,
                                 const std::string& poncon, bool lancaSemSomar);

// The check of a typed value of evaluation n: concept subjects a letter of the table; points
// subjects a number whose distributed total (the other evaluations summed, plus this one unless
// it is an extra) is above zero and within the points box. Answers the text to keep in the box
// (money with two decimals, or the letter) or the refusal.
struct ValorChecado {
    std::string texto;
    std::string aviso; // empty when accepted
};
ValorChecado ChecaValor(TDM& dm, const ClassContext& ctx, const std::string& bimestre, int n,
                        const std::string& poncon, const std::string& texto, bool extra,
                        const std::optional<Currency>& paraDistribuir, const TabelaDeConceitos& conceitos);

// The check of a typed mark against the evaluation's value: points are rounded to the year's
// DIGITOAVALIACAO decimals first, then checked; concepts must be a letter of the table.
struct NotaChecada {
    Value nota;        // what the record stores
    std::string aviso; // empty when accepted
};
// `maximo` is the evaluation's value as stored, `valorTexto` as the value box shows it.
NotaChecada ChecaNota(const std::string& texto, const std::string& poncon,
                      const std::optional<Currency>& maximo, const std::string& valorTexto,
                      int digitoAvaliacao, const TabelaDeConceitos& conceitos);

// The diary date of the bimester (aDataCalendario): DATADIARIO_nB of the configuration; 31
// December of the year when the bimester has no last day; the last day when the school set no
// diary date. None when neither is known, and then nobody is left out.
std::optional<DateTime> DataCalendario(const DataSet& config, const std::string& bimestre);

// Whether the student the enrolment stands on was enrolled by the diary date.
bool MatriculadoNaEtapa(const DataSet& enturmacao, const std::optional<DateTime>& dataCalendario);

// Whether the student the enrolment stands on is left out of the entry, without a word: moved
// to another room, transferred or dropped out before the bimester started, or reclassified.
bool SaiuAntesDaEtapa(const DataSet& enturmacao, const DataSet& config, const std::string& bimestre);

} // namespace cadernal
