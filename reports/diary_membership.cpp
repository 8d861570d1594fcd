/*
 * Decides how a diary row prints on a cut-off day: empty, as a student, or struck with a banner. A
 * departure record for the class and call number is checked first, then the sheet's own result,
 * then a record of arrival into this class and call number, and finally the enrolment date.
 */
#include "reports/diary_membership.h"

#include "classroom/roll_walker.h"
#include "classroom/situation_text.h"

namespace cadernal {

namespace {

std::string Aparado(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    // Trims spaces at both ends only; text made of spaces gives empty.
    return first == std::string::npos ? std::string()
                                      : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Compares dates without their times; a null date never counts as after.
bool Depois(const Value& data, DateTime fim) {
    return !data.isNull() && data.asDateTime().date() > fim.date();
}

} // namespace

std::string FaixaDaSaida(const std::string& resultado, DateTime dataRem, const std::string& sala1,
                         const std::string& chamada1) {
    const std::string em = " em " + DiaMes(dataRem);
    if (resultado == "TRANSFERIDO")
        return "Transf." + em;
    if (resultado == "DESISTENTE")
        return "Desist." + em;
    // A wrong enrolment never moved the student anywhere: it says so, as the class sheets do.
    if (resultado == "INDEVIDA")
        return "Matr. Indevida";
    if (resultado == "REMANEJADO")
        return Aparado("Rem. p/ " + sala1 + " - Ch. " + chamada1 + em);
    return {};
}

LinhaDoDiario SituacaoNoDiario(DataSet& remanejamento, int32_t idTurma, const std::string& chamada,
                               const std::string& resultado, const Value& dataMatricula, DateTime fim) {
    using Tipo = LinhaDoDiario::Tipo;
    // May move the relocation records' cursor.
    const bool saiu = remanejamento.active() && LocalizaRemanejamento(remanejamento, idTurma, chamada);
    if (saiu) {
        const Value dataRem = remanejamento.FieldByName("DATAREM").value();
        // A departure after the cut-off leaves the student there that day: a student row, or empty
        // if the enrolment is after the cut-off too.
        if (Depois(dataRem, fim))
            return {Depois(dataMatricula, fim) ? Tipo::Vazia : Tipo::Aluno, {}};
        // A departure on or before the cut-off strikes the row, with the banner built from the
        // record's result.
        return {Tipo::Riscada,
                FaixaDaSaida(remanejamento.FieldByName("RESULTADO").asString(), dataRem.asDateTime(),
                             remanejamento.FieldByName("SALA1").asString(),
                             remanejamento.FieldByName("CHAMADA1").asString())};
    }
    // With no departure record, a result saying the student left still prints as a student.
    if (resultado == "TRANSFERIDO" || resultado == "DESISTENTE" || resultado == "REMANEJADO")
        return {Tipo::Aluno, {}};
    // An arrival into this class and call number after the cut-off gives an empty row; otherwise a
    // student row.
    if (remanejamento.active() &&
        remanejamento.locate("ID_TURMA1;CHAMADA1", {Value(idTurma), Value(chamada)}))
        return {Depois(remanejamento.FieldByName("DATAREM").value(), fim) ? Tipo::Vazia : Tipo::Aluno, {}};
    return {Depois(dataMatricula, fim) ? Tipo::Vazia : Tipo::Aluno, {}};
}

} // namespace cadernal
