/*
 * Implements the attendance screen's writes over the data module's datasets. Each write first
 * re-reads only the stored datasets that are not current (readStored). It then changes a row only
 * where the stored value differs, and finally sends every pending change of the five write
 * datasets as one server action. Save and copy turn the sheet rows of Cds_DigitacaoPresenca into
 * Cds_Presenca rows, make sure the lesson-date record exists and is done, recount the given
 * lessons and add a distribution row. Save and copy return failures in a Gravacao; remove, move
 * and syncLessonRecords let them propagate.
 */
#include "attendance/lesson_writer.h"
#include "classroom/class_context.h"
#include "classroom/period_rules.h"
#include "server/remote/transport_error.h"

#include <exception>
#include <set>

namespace cadernal {

// There are three outcomes: an empty text when stored; a warning that the link dropped, telling
// the teacher a repeat will not store anything twice; otherwise a definite refusal saying nothing
// reached the server.
std::string Gravacao::mensagem() const {
    if (completa())
        return {};
    if (incerta)
        return "Atenção, a conexão caiu antes da confirmação da gravação: " + erro +
               "\nAs marcas continuam na tela. Tecle F3 novamente: o que o servidor já tiver gravado "
               "não será gravado de novo !!!...";
    return "Atenção, a aula NÃO foi gravada: " + erro +
           "\nNada desta gravação ficou no servidor; as marcas continuam na tela."
           "\nTecle F3 novamente para gravar !!!...";
}

namespace {

void SetInt(DataSet& ds, const char* name, int32_t value) {
    ds.FieldByName(name).setAsInteger(value);
}

// Whether the current row already holds these integer values.
bool Igual(DataSet& ds, std::initializer_list<std::pair<const char*, int32_t>> values) {
    for (const auto& [name, value] : values) {
        const Field& field = ds.FieldByName(name);
        if (field.isNull() || field.asInteger() != value)
            return false;
    }
    return true;
}

// Whether the dataset holds, with nothing unsent, the rows of these parameter values.
bool Atual(DataSet& ds, std::initializer_list<std::pair<const char*, Value>> params) {
    // A closed dataset, or one with unsent changes, is never current, so it is read again;
    // otherwise each given parameter must equal what the dataset was opened with.
    if (!ds.active() || ds.changeCount() > 0)
        return false;
    for (const auto& [name, value] : params) {
        const Param& p = ds.paramByName(name);
        // The value is converted to the parameter's type before comparing, so a typed parameter
        // still matches; a parameter of type Null is compared with the value as given.
        if (p.value != (p.type == ValueType::Null ? value : value.convertedTo(p.type)))
            return false;
    }
    return true;
}

} // namespace

LessonWriter::LessonWriter(TDM& dm, const LoginContext& login, Aula aula)
    : dm_(dm), login_(login), aula_(std::move(aula)) {}

// Matches the date part only, on GEMINADA, which the lesson-date records spell differently from
// the GERMINADA of the presences. On a match the cursor is left on the record for callers that
// edit or remove it.
bool LessonWriter::LocateLessonRecord(TDM& dm, DateTime data, int32_t germinada) {
    DataSet& pd = dm.Cds_PresencaData;
    return pd.active() && pd.locate("DATAAULA;GEMINADA", {Value(data.date()), Value(germinada)});
}

void LessonWriter::readStored(bool comConteudo) {
    const int32_t e = login_.idEmpresa, x = login_.idExercicio, t = aula_.idTurma, m = aula_.idMateria;
    const std::string& b = aula_.bimestre;
    const Value turma(t), materia(m), bimestre(b);
    // All reads run inside one fetchTogether, so the stale datasets arrive in a single round trip
    // and the current ones are not requested at all.
    dm_.fetchTogether([&] {
        if (!Atual(dm_.Cds_Presenca, {{"pIDTURMA", turma},
                                      {"pIDMATERIA", materia},
                                      {"pBIMESTRE", bimestre},
                                      {"pDATAAULA", aula_.data}}))
            dm_.Cds_Dados_Presenca(e, x, t, m, b, aula_.data);
        if (!Atual(dm_.Cds_PresencaData,
                   {{"pIDTURMA", turma}, {"pIDMATERIA", materia}, {"pBIMESTRE", bimestre}}))
            dm_.Cds_Dados_PresencaData(e, x, t, m, b);
        if (!Atual(dm_.Cds_AgrupaPresenca,
                   {{"pIDTURMA", turma}, {"pIDMATERIA", materia}, {"pBIMESTRE", bimestre}}))
            dm_.Cds_Dados_AgrupaPresenca(e, x, t, m, b);
        if (!Atual(dm_.Cds_Aulas, {{"pIDTURMA", turma}}))
            dm_.Cds_Dados_AulasTurma(e, x, t);
        // Distribution rows are read only for a subject without a note type, the one case in which
        // ensureDistribution writes them.
        if (aula_.poncon.empty() &&
            !Atual(dm_.Cds_AvaliacaoDistribuidaTurma, {{"pIDTURMA", turma}, {"pBIMESTRE", bimestre}}))
            dm_.Cds_Dados_AvalicaoDistribuidaTurma(e, x, t, b);
        // A content change a failed write left behind is never sent by another write.
        if (comConteudo || dm_.Cds_Conteudo.changeCount() > 0)
            dm_.Cds_Dados_ConteudoBimestre(e, x, t, m, b);
    });
}

// Copies the current sheet row into the stored presence with the same student, call number and
// lesson number, appending it when none exists. A row already holding these values is left
// unedited, so repeating a write sends only what is missing.
void LessonWriter::writePresence(int32_t germinada) {
    DataSet& f = dm_.Cds_DigitacaoPresenca;
    DataSet& p = dm_.Cds_Presenca;
    const int32_t aluno = f.FieldByName("ID_ALUNO").asInteger();
    const std::string chamada = f.FieldByName("CHAMADA").asString();
    const int32_t presente = f.FieldByName("PRESENTE").asInteger();
    // The lesson number comes from the argument, not from the sheet row, which lets copy store the
    // same marks under the next number.
    if (p.locate("ID_ALUNO;CHAMADA;GERMINADA", {Value(aluno), Value(chamada), Value(germinada)})) {
        if (Igual(p, {{"PRESENTE", presente}, {"FECHADO", 0}, {"LANCADO", 0}, {"STATUS", 1}}) &&
            p.FieldByName("DATAAULA").asDateTime().date() == f.FieldByName("DATAAULA").asDateTime().date() &&
            p.FieldByName("BIMESTRE").asString() == aula_.bimestre)
            return; // stored as it is: nothing to send
        p.edit();
    } else {
        p.append();
    }
    // Identity fields come from the sheet row; the period comes from the lesson. Every written row
    // is reset to not closed, not carried and status 1.
    for (const char* name : {"ID_EMPRESA", "ID_EXERCICIO", "ID_TURMA", "ID_MATERIA", "ID_ALUNO", "CHAMADA"})
        p.FieldByName(name).setValue(f.FieldByName(name).value());
    p.FieldByName("BIMESTRE").setAsString(aula_.bimestre);
    p.FieldByName("DATAAULA").setValue(f.FieldByName("DATAAULA").value());
    SetInt(p, "PRESENTE", presente);
    SetInt(p, "FECHADO", 0);
    SetInt(p, "LANCADO", 0);
    SetInt(p, "GERMINADA", germinada);
    SetInt(p, "STATUS", 1);
    p.post();
}

void LessonWriter::writePresences(int32_t germinada) {
    DataSet& f = dm_.Cds_DigitacaoPresenca;
    const int linha = f.recNo();
    // Every sheet row is visited. The cursor is restored afterwards only when it stood on a row,
    // that is, when recNo was above 0.
    for (f.first(); !f.eof(); f.next())
        if (!f.FieldByName("DATAAULA").isNull()) // gap rows are never written back
            writePresence(germinada);
    if (linha > 0)
        f.setRecNo(linha);
}

// Only appends: an existing record keeps its FEITO and flags untouched. Save passes 0 and lets
// markDone raise it later; copy, move and sync create it already done.
void LessonWriter::ensureLessonRecord(DateTime data, int32_t germinada, int32_t feito) {
    if (LocateLessonRecord(dm_, data, germinada))
        return;
    DataSet& pd = dm_.Cds_PresencaData;
    pd.append();
    SetInt(pd, "ID_TURMA", aula_.idTurma);
    SetInt(pd, "ID_MATERIA", aula_.idMateria);
    pd.FieldByName("BIMESTRE").setAsString(aula_.bimestre);
    pd.FieldByName("DATAAULA").setAsDateTime(data.date());
    SetInt(pd, "GEMINADA", germinada);
    SetInt(pd, "FEITO", feito);
    for (const char* name : {"BLOQUEADA", "REPOSICAO", "ATESTADO"})
        SetInt(pd, name, 0);
    pd.post();
}

// Does nothing when there is no record. With limpaFlags it also clears the lock, make-up and
// certificate flags; without it those stay as stored. The edit is skipped when the record already
// matches.
void LessonWriter::markDone(DateTime data, int32_t germinada, bool limpaFlags) {
    DataSet& pd = dm_.Cds_PresencaData;
    if (!LocateLessonRecord(dm_, data, germinada))
        return;
    if (limpaFlags ? Igual(pd, {{"FEITO", 1}, {"BLOQUEADA", 0}, {"REPOSICAO", 0}, {"ATESTADO", 0}})
                   : Igual(pd, {{"FEITO", 1}}))
        return;
    pd.edit();
    SetInt(pd, "FEITO", 1);
    if (limpaFlags)
        for (const char* name : {"BLOQUEADA", "REPOSICAO", "ATESTADO"})
            SetInt(pd, name, 0);
    pd.post();
}

// Counts the distinct (date, number) pairs among the period's stored lessons, then applies the
// pending change. Example: with stored {(d1,1),(d2,1)}, saving (d2,1) again still gives 2 because
// the set ignores duplicates; moving (d2,1) to d3 gives {(d1,1),(d3,1)}, which is 2; deleting it
// gives 1.
void LessonWriter::recountLessons(std::optional<Licao> nova, std::optional<Licao> antiga) {
    DataSet& agrupa = dm_.Cds_AgrupaPresenca;
    std::set<Licao> licoes;
    for (agrupa.first(); !agrupa.eof(); agrupa.next())
        licoes.emplace(agrupa.FieldByName("DATAAULA").asDateTime().date().days(),
                       agrupa.FieldByName("GERMINADA").asInteger());
    if (antiga)
        licoes.erase(*antiga);
    if (nova)
        licoes.insert(*nova);
    const int32_t dadas = static_cast<int32_t>(licoes.size());
    DataSet& aulas = dm_.Cds_Aulas;
    // Nothing is written for a semester period, or when the class has no lessons row for the
    // subject.
    if (PeriodoSemestral(aula_.bimestre) || !aulas.locate("ID_MATERIA", {Value(aula_.idMateria)}))
        return;
    // The column is AULASDADAS followed by the period code; for example, period "2" writes
    // AULASDADAS2.
    const std::string campo = "AULASDADAS" + aula_.bimestre;
    if (Igual(aulas, {{campo.c_str(), dadas}}))
        return;
    aulas.edit();
    SetInt(aulas, campo.c_str(), dadas);
    aulas.post();
}

// Applies only to subjects without a note type. It adds a closed row (FECHADO 1) when the class
// has none for the subject in any loaded period, and never edits an existing row.
void LessonWriter::ensureDistribution() {
    if (!aula_.poncon.empty())
        return;
    DataSet& av = dm_.Cds_AvaliacaoDistribuidaTurma;
    if (av.locate("ID_MATERIA", {Value(aula_.idMateria)}))
        return;
    av.append();
    SetInt(av, "ID_EMPRESA", login_.idEmpresa);
    SetInt(av, "ID_EXERCICIO", login_.idExercicio);
    SetInt(av, "ID_TURMA", aula_.idTurma);
    SetInt(av, "ID_MATERIA", aula_.idMateria);
    av.FieldByName("BIMESTRE").setAsString(aula_.bimestre);
    SetInt(av, "FECHADO", 1);
    av.post();
}

ServerAction::Delivery LessonWriter::send(std::optional<int32_t> germinada) {
    ServerAction acao = dm_.beginAction();
    bool escreve = false;
    // Datasets that are closed or have no changes are skipped; when none has changes, nothing is
    // sent and Stored is answered.
    for (DataSet* ds : {&dm_.Cds_PresencaData, &dm_.Cds_Presenca, &dm_.Cds_Conteudo, &dm_.Cds_Aulas,
                        &dm_.Cds_AvaliacaoDistribuidaTurma}) {
        if (ds->active() && ds->changeCount() > 0) {
            acao.apply(*ds);
            escreve = true;
        }
    }
    if (!escreve)
        return ServerAction::Delivery::Stored; // everything is stored as it is
    // The period's lessons as stored after the write, for the next write's count.
    acao.open(dm_.Cds_AgrupaPresenca);
    // Only save and copy pass a lesson number, so only their marks may be kept when offline. The
    // label names the lesson, date, class text (or the scope when that text is empty) and period.
    if (germinada) {
        const std::string escopo = EscopoTurma(aula_.idTurma, aula_.idMateria);
        acao.keepWhenOffline("Presença da aula " + std::to_string(*germinada) + " de " +
                                 aula_.data.dateText() + ", " + (aula_.turma.empty() ? escopo : aula_.turma) +
                                 ", bimestre " + aula_.bimestre,
                             escopo);
    }
    return acao.send();
}

// A TransportError means the link was lost, so the outcome is marked uncertain; any other
// exception is a refusal with nothing stored.
Gravacao LessonWriter::sendSheet(int32_t germinada) {
    try {
        Gravacao g;
        g.entrega = send(germinada);
        return g;
    } catch (const TransportError& e) {
        return {e.what(), true};
    } catch (const std::exception& e) {
        return {e.what(), false};
    }
}

// The record is ensured before the presences, and markDone comes last, setting FEITO to 1 while
// keeping the record's flags. Errors while building rows are returned as certain refusals, because
// nothing has been sent yet.
Gravacao LessonWriter::save() {
    try {
        readStored(false);
        ensureLessonRecord(aula_.data, aula_.germinada, 0);
        writePresences(aula_.germinada);
        recountLessons(Licao{aula_.data.date().days(), aula_.germinada});
        ensureDistribution();
        markDone(aula_.data, aula_.germinada, false);
    } catch (const std::exception& e) {
        return {e.what(), false};
    }
    return sendSheet(aula_.germinada);
}

// The sheet's marks are stored under lesson number plus one on the same date, and that lesson's
// record is created done with its flags cleared.
Gravacao LessonWriter::copy() {
    const int32_t proxima = aula_.germinada + 1;
    try {
        readStored(false);
        writePresences(proxima);
        ensureLessonRecord(aula_.data, proxima, 1);
        markDone(aula_.data, proxima, true);
        recountLessons(Licao{aula_.data.date().days(), proxima});
        ensureDistribution();
    } catch (const std::exception& e) {
        return {e.what(), false};
    }
    return sendSheet(proxima);
}

Exclusao LessonWriter::remove() {
    // Passing true also reads the period's content, so the date's content row can be deleted with
    // the lesson.
    readStored(true);
    DataSet& pd = dm_.Cds_PresencaData;
    // A make-up lesson (REPOSICAO not 0) is refused before anything changes.
    if (LocateLessonRecord(dm_, aula_.data, aula_.germinada) && pd.FieldByName("REPOSICAO").asInteger() != 0)
        return Exclusao::RecusadaPorReposicao;
    DataSet& p = dm_.Cds_Presenca;
    bool outrasAulas = false;
    p.first();
    // remove() already moves to the following row, so next() runs only for kept rows. Cds_Presenca
    // was read for this date only, so any other lesson number means another lesson stays on the
    // date.
    while (!p.eof()) {
        if (p.FieldByName("GERMINADA").asInteger() == aula_.germinada) {
            p.remove();
        } else {
            outrasAulas = true;
            p.next();
        }
    }
    if (LocateLessonRecord(dm_, aula_.data, aula_.germinada))
        pd.remove();
    if (!outrasAulas && locateContent(aula_.data))
        dm_.Cds_Conteudo.remove();
    recountLessons(std::nullopt, Licao{aula_.data.date().days(), aula_.germinada});
    ensureDistribution();
    send();
    return Exclusao::Excluida;
}

Mudanca LessonWriter::move(DateTime novaData) {
    readStored(true);
    // The same date needs no change and is answered as moved.
    if (novaData.date() == aula_.data.date())
        return Mudanca::Mudada;
    // Every stored lesson of the period has its record, so a record there means marks.
    if (LocateLessonRecord(dm_, novaData, aula_.germinada))
        return Mudanca::DestinoOcupado;
    DataSet& p = dm_.Cds_Presenca;
    bool outrasAulas = false;
    // Each presence with this lesson number gets the new date; any other number marks a lesson
    // that stays behind on the old date.
    for (p.first(); !p.eof(); p.next()) {
        if (p.FieldByName("GERMINADA").asInteger() != aula_.germinada) {
            outrasAulas = true;
            continue;
        }
        p.edit();
        p.FieldByName("DATAAULA").setAsDateTime(novaData.date());
        p.post();
    }
    DataSet& pd = dm_.Cds_PresencaData;
    // The old record is removed and a done record with cleared flags takes its place on the new
    // date.
    if (LocateLessonRecord(dm_, aula_.data, aula_.germinada))
        pd.remove();
    ensureLessonRecord(novaData, aula_.germinada, 1);
    markDone(novaData, aula_.germinada, true);
    recountLessons(Licao{novaData.date().days(), aula_.germinada},
                   Licao{aula_.data.date().days(), aula_.germinada});
    // The date's content goes along only when no lesson is left on the old date and the
    // new date has none of its own: a date never ends up with two.
    if (!outrasAulas && !locateContent(novaData) && locateContent(aula_.data)) {
        dm_.Cds_Conteudo.edit();
        dm_.Cds_Conteudo.FieldByName("DATAAULA").setAsDateTime(novaData.date());
        dm_.Cds_Conteudo.post();
    }
    send();
    return Mudanca::Mudada;
}

// Matches the date part only.
bool LessonWriter::locateContent(DateTime data) {
    return dm_.Cds_Conteudo.locate("DATAAULA", {Value(data.date())});
}

// Gives each lesson found in the grouped presences a done record (FEITO 1) when it lacks one, and
// sends only when a record was added or another change is pending in the records.
void LessonWriter::syncLessonRecords() {
    readStored(false);
    DataSet& agrupa = dm_.Cds_AgrupaPresenca;
    for (agrupa.first(); !agrupa.eof(); agrupa.next())
        ensureLessonRecord(agrupa.FieldByName("DATAAULA").asDateTime(),
                           agrupa.FieldByName("GERMINADA").asInteger(), 1);
    if (dm_.Cds_PresencaData.changeCount() > 0)
        send();
}

} // namespace cadernal
