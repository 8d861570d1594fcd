#include "evaluation/student_entry.h"

namespace cadernal {

namespace {

// The record's keys for the student the enrolment stands on.
void Chaves(TDM& dm, const ClassContext& ctx, const std::string& bimestre, const std::string& poncon,
            int32_t status) {
    DataSet& n = dm.Cds_NotasAvaliacao;
    const DataSet& e = dm.Cds_EnturmacaoAluno;
    n.FieldByName("ID_EMPRESA").setAsInteger(ctx.login.idEmpresa);
    n.FieldByName("ID_EXERCICIO").setAsInteger(ctx.login.idExercicio);
    n.FieldByName("ID_TURMA").setAsInteger(ctx.selection.idTurma);
    n.FieldByName("ID_MATERIA").setAsInteger(ctx.selection.idMateria);
    n.FieldByName("ID_ALUNO").setAsInteger(e.FieldByName("ID_ALUNOS").asInteger());
    n.FieldByName("CHAMADA").setValue(e.FieldByName("CHAMADA").value());
    n.FieldByName("BIMESTRE").setAsString(bimestre);
    n.FieldByName("TIPONOTA").setAsString(poncon);
    n.FieldByName("STATUS").setAsInteger(status);
}

// Still in the class: neither transferred nor dropped out, and not reclassified.
bool Ativo(const DataSet& e) {
    const std::string movimento = e.FieldByName("MOVIMENTO").asString();
    return movimento.substr(0, 7) != "Transf." && movimento != "Desist." &&
           e.FieldByName("RECLASSIFICADO").asInteger() == 0;
}

} // namespace

DigitacaodoAluno Mostra_DigitacaodaNotaAvaliacao(TDM& dm, const ClassContext& ctx, const std::string& chamada,
                                                 const std::string& fBIMESTRE, const std::string& fPONCON) {
    DigitacaodoAluno d;
    DataSet& e = dm.Cds_EnturmacaoAluno;
    DataSet& n = dm.Cds_NotasAvaliacao;
    // An empty box would match the first enrolment as a prefix.
    if (chamada.empty() ||
        !e.locate("CHAMADA", {Value(chamada)}, {.caseInsensitive = true, .partialKey = true}))
        return d;
    d.encontrado = true;
    d.nomeAluno = e.FieldByName("NOMEALUNO").asString();
    d.observacao = e.FieldByName("MOVIMENTO").asString();
    if (const std::string data = e.FieldByName("DATAMOVIMENTO").asString(); !data.empty())
        d.observacao += " - " + data;

    // Locating would post the pending entry of a student skipped before.
    if (n.state() == DataSetState::Edit || n.state() == DataSetState::Insert)
        n.cancel();
    const int32_t aluno = e.FieldByName("ID_ALUNOS").asInteger();
    const bool comNota = fPONCON == "P" || fPONCON == "C";
    const bool ativo = Ativo(e);
    const bool achado = n.locate("CHAMADA;ID_ALUNO", {e.FieldByName("CHAMADA").value(), Value(aluno)});
    if (achado && n.FieldByName("LANCADO").asInteger() != 0)
        return d; // already on the grade stub
    if (ativo) {
        if (achado) {
            n.edit();
            Chaves(dm, ctx, fBIMESTRE, fPONCON, 0);
        } else {
            n.append();
            Chaves(dm, ctx, fBIMESTRE, fPONCON, 1);
        }
        d.liberaPontos = comNota;
        return d;
    }
    if (e.FieldByName("RECLASSIFICADO").asInteger() == 1)
        return d;
    // A student who left: the record under any call number of the class, closed.
    if (n.locate("ID_ALUNO", {Value(aluno)})) {
        n.edit();
        n.FieldByName("FECHADO").setAsInteger(1);
        return d;
    }
    n.append();
    Chaves(dm, ctx, fBIMESTRE, fPONCON, 1);
    d.liberaPontos = comNota;
    return d;
}

} // namespace cadernal
