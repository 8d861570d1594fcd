#include "attendance/lesson_writer.h"
#include "classroom/period_rules.h"

#include <exception>

namespace cadernal {

std::string Gravacao::mensagem() const {
    if (completa())
        return {};
    auto lista = [](const std::vector<std::string>& chamadas) {
        std::string text;
        for (const std::string& c : chamadas)
            text += (text.empty() ? "" : ", ") + c;
        return text.empty() ? std::string("nenhuma") : text;
    };
    return "Atenção, a gravação não foi concluída: " + erro + "\nChamadas gravadas: " + lista(gravadas) +
           "\nChamadas NÃO gravadas: " + lista(naoGravadas) +
           "\nTecle F3 novamente para completar a gravação !!!...";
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

} // namespace

LessonWriter::LessonWriter(TDM& dm, const LoginContext& login, Aula aula)
    : dm_(dm), login_(login), aula_(std::move(aula)) {}

bool LessonWriter::LocateLessonRecord(TDM& dm, DateTime data, int32_t germinada) {
    DataSet& pd = dm.Cds_PresencaData;
    return pd.active() && pd.locate("DATAAULA;GEMINADA", {Value(data.date()), Value(germinada)});
}

void LessonWriter::apply(DataSet& ds) {
    if (ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert)
        ds.post();
    dm_.Aplica(ds);
}

// A dataset that kept refused changes no longer tells what the server holds (a row
// may have been stored although its reply was lost): it is fetched again.
void LessonWriter::reloadPending() {
    if (dm_.Cds_Presenca.changeCount() > 0)
        dm_.Cds_Dados_Presenca(login_.idEmpresa, login_.idExercicio, aula_.idTurma, aula_.idMateria,
                               aula_.bimestre, aula_.data);
    if (dm_.Cds_PresencaData.changeCount() > 0 || !dm_.Cds_PresencaData.active())
        dm_.Cds_Dados_PresencaData(login_.idEmpresa, login_.idExercicio, aula_.idTurma, aula_.idMateria,
                                   aula_.bimestre);
    if (dm_.Cds_Aulas.changeCount() > 0)
        dm_.Cds_Dados_AulasTurma(login_.idEmpresa, login_.idExercicio, aula_.idTurma);
    if (dm_.Cds_AvaliacaoDistribuidaTurma.changeCount() > 0)
        dm_.Cds_Dados_AvalicaoDistribuidaTurma(login_.idEmpresa, login_.idExercicio, aula_.idTurma,
                                               aula_.bimestre);
}

void LessonWriter::writePresence(int32_t germinada) {
    DataSet& f = dm_.Cds_DigitacaoPresenca;
    DataSet& p = dm_.Cds_Presenca;
    const int32_t aluno = f.FieldByName("ID_ALUNO").asInteger();
    const std::string chamada = f.FieldByName("CHAMADA").asString();
    const int32_t presente = f.FieldByName("PRESENTE").asInteger();
    if (p.locate("ID_ALUNO;CHAMADA;GERMINADA", {Value(aluno), Value(chamada), Value(germinada)})) {
        if (Igual(p, {{"PRESENTE", presente}, {"FECHADO", 0}, {"LANCADO", 0}, {"STATUS", 1}}) &&
            p.FieldByName("DATAAULA").asDateTime().date() == f.FieldByName("DATAAULA").asDateTime().date() &&
            p.FieldByName("BIMESTRE").asString() == aula_.bimestre)
            return; // stored as it is: nothing to send
        p.edit();
    } else {
        p.append();
    }
    for (const char* name : {"ID_EMPRESA", "ID_EXERCICIO", "ID_TURMA", "ID_MATERIA", "ID_ALUNO", "CHAMADA"})
        p.FieldByName(name).setValue(f.FieldByName(name).value());
    p.FieldByName("BIMESTRE").setAsString(aula_.bimestre);
    p.FieldByName("DATAAULA").setValue(f.FieldByName("DATAAULA").value());
    SetInt(p, "PRESENTE", presente);
    SetInt(p, "FECHADO", 0);
    SetInt(p, "LANCADO", 0);
    SetInt(p, "GERMINADA", germinada);
    SetInt(p, "STATUS", 1);
    apply(p);
}

Gravacao LessonWriter::writePresences(int32_t germinada) {
    DataSet& f = dm_.Cds_DigitacaoPresenca;
    Gravacao g;
    bool parou = false;
    for (f.first(); !f.eof(); f.next()) {
        if (f.FieldByName("DATAAULA").isNull())
            continue; // gap rows are never written back
        const std::string chamada = f.FieldByName("CHAMADA").asString();
        if (parou) {
            g.naoGravadas.push_back(chamada);
            continue;
        }
        try {
            writePresence(germinada);
            g.gravadas.push_back(chamada);
        } catch (const std::exception& e) {
            if (dm_.Cds_Presenca.state() != DataSetState::Browse)
                dm_.Cds_Presenca.cancel();
            g.erro = e.what();
            g.naoGravadas.push_back(chamada);
            parou = true;
        }
    }
    return g;
}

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
    apply(pd);
}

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
    apply(pd);
}

void LessonWriter::recountLessons() {
    dm_.Cds_Dados_AgrupaPresenca(login_.idEmpresa, login_.idExercicio, aula_.idTurma, aula_.idMateria,
                                 aula_.bimestre);
    const int32_t dadas = dm_.Cds_AgrupaPresenca.recordCount();
    DataSet& aulas = dm_.Cds_Aulas;
    if (PeriodoSemestral(aula_.bimestre) || !aulas.active() ||
        !aulas.locate("ID_MATERIA", {Value(aula_.idMateria)}))
        return;
    const std::string campo = "AULASDADAS" + aula_.bimestre;
    if (Igual(aulas, {{campo.c_str(), dadas}}))
        return;
    aulas.edit();
    SetInt(aulas, campo.c_str(), dadas);
    apply(aulas);
}

void LessonWriter::ensureDistribution() {
    if (!aula_.poncon.empty())
        return;
    DataSet& av = dm_.Cds_AvaliacaoDistribuidaTurma;
    dm_.Cds_Dados_AvalicaoDistribuidaTurma(login_.idEmpresa, login_.idExercicio, aula_.idTurma,
                                           aula_.bimestre);
    if (av.locate("ID_MATERIA", {Value(aula_.idMateria)}))
        return;
    av.append();
    SetInt(av, "ID_EMPRESA", login_.idEmpresa);
    SetInt(av, "ID_EXERCICIO", login_.idExercicio);
    SetInt(av, "ID_TURMA", aula_.idTurma);
    SetInt(av, "ID_MATERIA", aula_.idMateria);
    av.FieldByName("BIMESTRE").setAsString(aula_.bimestre);
    SetInt(av, "FECHADO", 1);
    apply(av);
}

Gravacao LessonWriter::save() {
    Gravacao g;
    try {
        reloadPending();
        ensureLessonRecord(aula_.data, aula_.germinada, 0);
        g = writePresences(aula_.germinada);
        if (!g.completa())
            return g;
        recountLessons();
        ensureDistribution();
        markDone(aula_.data, aula_.germinada, false);
    } catch (const std::exception& e) {
        g.erro = e.what();
    }
    return g;
}

Gravacao LessonWriter::copy() {
    Gravacao g;
    const int32_t proxima = aula_.germinada + 1;
    try {
        reloadPending();
        g = writePresences(proxima);
        if (!g.completa())
            return g;
        ensureLessonRecord(aula_.data, proxima, 1);
        markDone(aula_.data, proxima, true);
        recountLessons();
        ensureDistribution();
    } catch (const std::exception& e) {
        g.erro = e.what();
    }
    return g;
}

Exclusao LessonWriter::remove() {
    reloadPending();
    DataSet& pd = dm_.Cds_PresencaData;
    if (LocateLessonRecord(dm_, aula_.data, aula_.germinada) && pd.FieldByName("REPOSICAO").asInteger() != 0)
        return Exclusao::RecusadaPorReposicao;
    DataSet& p = dm_.Cds_Presenca;
    bool outrasAulas = false;
    p.first();
    while (!p.eof()) {
        if (p.FieldByName("GERMINADA").asInteger() == aula_.germinada) {
            p.remove();
            apply(p);
        } else {
            outrasAulas = true;
            p.next();
        }
    }
    if (LocateLessonRecord(dm_, aula_.data, aula_.germinada)) {
        pd.remove();
        apply(pd);
    }
    if (!outrasAulas && fetchContent(aula_.data)) {
        dm_.Cds_Conteudo.remove();
        apply(dm_.Cds_Conteudo);
    }
    recountLessons();
    ensureDistribution();
    return Exclusao::Excluida;
}

Mudanca LessonWriter::move(DateTime novaData) {
    reloadPending();
    if (novaData.date() == aula_.data.date())
        return Mudanca::Mudada;
    // Every stored lesson of the period has its record, so a record there means marks.
    if (LocateLessonRecord(dm_, novaData, aula_.germinada))
        return Mudanca::DestinoOcupado;
    DataSet& p = dm_.Cds_Presenca;
    bool outrasAulas = false;
    for (p.first(); !p.eof(); p.next()) {
        if (p.FieldByName("GERMINADA").asInteger() != aula_.germinada) {
            outrasAulas = true;
            continue;
        }
        p.edit();
        p.FieldByName("DATAAULA").setAsDateTime(novaData.date());
        apply(p);
    }
    DataSet& pd = dm_.Cds_PresencaData;
    if (LocateLessonRecord(dm_, aula_.data, aula_.germinada)) {
        pd.remove();
        apply(pd);
    }
    ensureLessonRecord(novaData, aula_.germinada, 1);
    markDone(novaData, aula_.germinada, true);
    // The date's content goes along only when no lesson is left on the old date and the
    // new date has none of its own: a date never ends up with two.
    if (outrasAulas || fetchContent(novaData))
        return Mudanca::Mudada;
    if (fetchContent(aula_.data)) {
        dm_.Cds_Conteudo.edit();
        dm_.Cds_Conteudo.FieldByName("DATAAULA").setAsDateTime(novaData.date());
        apply(dm_.Cds_Conteudo);
    }
    return Mudanca::Mudada;
}

bool LessonWriter::fetchContent(DateTime data) {
    return dm_.Cds_Dados_Conteudo(login_.idEmpresa, login_.idExercicio, aula_.idTurma, aula_.idMateria,
                                  aula_.bimestre, data);
}

void LessonWriter::syncLessonRecords() {
    if (!dm_.Cds_Dados_AgrupaPresenca(login_.idEmpresa, login_.idExercicio, aula_.idTurma, aula_.idMateria,
                                      aula_.bimestre))
        return;
    dm_.Cds_Dados_PresencaData(login_.idEmpresa, login_.idExercicio, aula_.idTurma, aula_.idMateria,
                               aula_.bimestre);
    DataSet& agrupa = dm_.Cds_AgrupaPresenca;
    for (agrupa.first(); !agrupa.eof(); agrupa.next()) {
        const DateTime data = agrupa.FieldByName("DATAAULA").asDateTime();
        const int32_t germinada = agrupa.FieldByName("GERMINADA").asInteger();
        ensureLessonRecord(data, germinada, 1);
    }
}

} // namespace cadernal
