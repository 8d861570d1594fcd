/*
 * Writes one lesson's content row. begin finds the row in the journal, fetches it or appends a new
 * one, and opens it for writing. save fills every key and text field, posts the row and sends it
 * through a server action that may keep it in the pending journal. cancel drops an open edit.
 */
#include "attendance/content_writer.h"

#include "server/tdm.h"

namespace cadernal {

namespace {

Value Memo(const std::string& text) {
    return text.empty() ? Value() : Value::memo(text);
}

bool Editing(const DataSet& ds) {
    return ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert;
}

} // namespace

ContentWriter::ContentWriter(TDM& dm, const ClassContext& ctx, std::string bimestre, DateTime data)
    : dm_(dm), ctx_(ctx), bimestre_(std::move(bimestre)), data_(data.date()) {}

bool ContentWriter::keptRow() {
    DataSet& c = dm_.Cds_Conteudo;
    // A row counts as kept only when a journal is open, the dataset is active, the row is found by
    // its four keys, and it has a negative ID the journal knows.
    if (!dm_.journal || !c.active() ||
        !c.locate(
            "ID_TURMA;ID_MATERIA;BIMESTRE;DATAAULA",
            {Value(ctx_.selection.idTurma), Value(ctx_.selection.idMateria), Value(bimestre_), Value(data_)}))
        return false;
    const Field& id = c.FieldByName("ID");
    return !id.isNull() && id.asInteger() < 0 && dm_.journal->knows(id.asInteger());
}

TextoConteudo ContentWriter::begin() {
    DataSet& c = dm_.Cds_Conteudo;
    // The server is asked only when no kept row is found. If it has no row either, a blank row is
    // appended and empty texts are returned.
    if (!keptRow() &&
        !dm_.Cds_Dados_Conteudo(ctx_.login.idEmpresa, ctx_.login.idExercicio, ctx_.selection.idTurma,
                                ctx_.selection.idMateria, bimestre_, data_)) {
        c.append();
        return {};
    }
    c.edit();
    return {c.FieldByName("CONTEUDO").asString(), c.FieldByName("OCORRENCIA").asString()};
}

ServerAction::Delivery ContentWriter::save(const TextoConteudo& texto) {
    DataSet& c = dm_.Cds_Conteudo;
    // After a refused store the row was posted and waits in the change log.
    if (!Editing(c))
        c.edit();
    c.FieldByName("ID_EMPRESA").setAsInteger(ctx_.login.idEmpresa);
    c.FieldByName("ID_EXERCICIO").setAsInteger(ctx_.login.idExercicio);
    c.FieldByName("ID_TURMA").setAsInteger(ctx_.selection.idTurma);
    c.FieldByName("ID_MATERIA").setAsInteger(ctx_.selection.idMateria);
    c.FieldByName("BIMESTRE").setAsString(bimestre_);
    c.FieldByName("DATAAULA").setAsDateTime(data_);
    c.FieldByName("CONTEUDO").setValue(Memo(texto.conteudo));
    c.FieldByName("OCORRENCIA").setValue(Memo(texto.ocorrencia));
    c.FieldByName("FECHADO").setAsInteger(0);
    c.FieldByName("GERMINADA").setAsInteger(1);
    c.FieldByName("STATUS").setAsInteger(1);
    // The row is posted before the action takes the dataset's changes, so the edit is already in
    // the change log when apply reads it.
    c.post();
    ServerAction acao = dm_.beginAction();
    acao.apply(c);
    const std::string escopo = EscopoTurma(ctx_.selection.idTurma, ctx_.selection.idMateria);
    acao.keepWhenOffline("Conteúdo de " + data_.dateText() + ", " + NomeTurma(ctx_.selection) +
                             ", bimestre " + bimestre_,
                         escopo);
    return acao.send();
}

void ContentWriter::cancel() {
    DataSet& c = dm_.Cds_Conteudo;
    // Cancels only in edit or insert, so a posted row that was refused earlier is left alone.
    if (Editing(c))
        c.cancel();
}

} // namespace cadernal
