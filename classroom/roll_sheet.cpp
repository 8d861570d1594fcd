/*
 * Builds the shared frame of a class sheet. percorre walks the enrolment list through
 * PercorreChamada; before each student row it asks the subclass's incluido, and it hands every gap
 * to linhaDaVaga. novaLinha and novaLinhaDoAluno append a row to folha_ and stamp its key columns
 * from the login and the class selection. foraDaMateria reads a set of students worked out once,
 * when the object is built.
 */
#include "classroom/roll_sheet.h"

#include "classroom/subject_registrations.h"
#include "dataset/controls_suspended.h"
#include "server/tdm.h"

namespace cadernal {

RollSheet::RollSheet(TDM& dm, const ClassContext& ctx, DataSet& folha)
    : dm_(dm), ctx_(ctx), folha_(folha), semMateria_(SemAMateria(dm)) {}

ChamadasIgnoradas RollSheet::percorre() {
    // Built before the walk so it spans every appended row; its destructor runs whether percorre
    // returns normally or a callback throws.
    const ControlsSuspended suspensos(folha_);
    ChamadasIgnoradas ignoradas = PercorreChamada(
        dm_.Cds_EnturmacaoAluno,
        [this](const std::string& chamada) {
            if (incluido())
                linhaDoAluno(chamada);
        },
        [this](const std::string& chamada) { linhaDaVaga(chamada); });
    // Rewinds the sheet while the suspension is still held, before it is released at return.
    folha_.first();
    return ignoradas;
}

void RollSheet::novaLinha(const std::string& chamada) {
    folha_.append();
    campo("ID_EMPRESA").setAsInteger(ctx_.login.idEmpresa);
    campo("ID_EXERCICIO").setAsInteger(ctx_.login.idExercicio);
    campo("ID_TURMA").setAsInteger(ctx_.selection.idTurma);
    campo("CHAMADA").setAsString(chamada);
}

int32_t RollSheet::novaLinhaDoAluno(const std::string& chamada) {
    const DataSet& e = dm_.Cds_EnturmacaoAluno;
    novaLinha(chamada);
    const int32_t aluno = e.FieldByName("ID_ALUNOS").asInteger();
    campo("ID_ALUNO").setAsInteger(aluno);
    campo("NOME").setValue(e.FieldByName("NOMEALUNO").value());
    return aluno;
}

bool RollSheet::foraDaMateria() const {
    // Looks the student up by the enrolment row under the walk, so it is only meaningful from
    // inside the incluido or linhaDoAluno callbacks.
    return semMateria_.contains(dm_.Cds_EnturmacaoAluno.FieldByName("ID_ALUNOS").asInteger());
}

Field& RollSheet::campo(const char* name) {
    return folha_.FieldByName(name);
}

bool RollSheet::remanejamento(const std::string& chamada) {
    return LocalizaRemanejamento(dm_.Cds_Remanejamento, ctx_.selection.idTurma, chamada);
}

} // namespace cadernal
