/*
 * Gathers the rows of a bimester's closing through the module TDM. Each read opens a fresh twin
 * dataset, queues it with its parameters on a ServerAction, and send() issues the whole batch.
 * leLista and leFechamento reset the maps and fill turmas_, one entry per class, and materias_,
 * one entry per subject. flags, dados, aluno and incluido then only locate within those datasets.
 * dados and aluno require leFechamento to have read the subject, because turma() and materia() use
 * at().
 */
#include "evaluation/closing_reads.h"

#include "classroom/concept_table.h"
#include "classroom/period_rules.h"
#include "server/tdm.h"

#include <set>

namespace cadernal {

namespace {

std::optional<Currency> Moeda(const Field& f) {
    return f.isNull() ? std::nullopt : std::optional<Currency>(f.asCurrency());
}

std::optional<int32_t> Inteiro(const Field& f) {
    return f.isNull() ? std::nullopt : std::optional<int32_t>(f.asInteger());
}

// A student counts as adapted when ADAPTACAO or DEPENDENCIA equals 1.
bool Adaptado(const DataSet& e) {
    return e.FieldByName("ADAPTACAO").asInteger() == 1 || e.FieldByName("DEPENDENCIA").asInteger() == 1;
}

} // namespace

ClosingReads::ClosingReads(TDM& dm, LoginContext login, std::string bimestre)
    : dm_(dm), login_(std::move(login)), bimestre_(std::move(bimestre)) {}

ClosingReads::~ClosingReads() = default;

// Every read carries company and year. comTurma and comMateria extend these, so comMateria(m,
// true) gives pIDEMPRESA, pIDEXERCICIO, pIDTURMA, pIDMATERIA and pBIMESTRE, in that order.
ClosingReads::Parametros ClosingReads::ano() const {
    return {{"pIDEMPRESA", Value(login_.idEmpresa)}, {"pIDEXERCICIO", Value(login_.idExercicio)}};
}

ClosingReads::Parametros ClosingReads::comTurma(int32_t idTurma) const {
    Parametros p = ano();
    p.emplace_back("pIDTURMA", Value(idTurma));
    return p;
}

ClosingReads::Parametros ClosingReads::comMateria(const MateriaDaTurma& m, bool comBimestre) const {
    Parametros p = comTurma(m.idTurma);
    p.emplace_back("pIDMATERIA", Value(m.idMateria));
    if (comBimestre)
        p.emplace_back("pBIMESTRE", Value(bimestre_));
    return p;
}

std::unique_ptr<DataSet> ClosingReads::abre(ServerAction& reads, const char* nome, const Parametros& params) {
    // A twin per read lets the same named query hold several classes' or subjects' rows at once;
    // the caller owns the result.
    std::unique_ptr<DataSet> ds = dm_.twin(nome);
    dm_.addOpen(reads, *ds, params);
    return ds;
}

void ClosingReads::leGerais(ServerAction& reads) {
    Parametros professor = ano();
    professor.emplace_back("pIDPROFESSOR", Value(login_.idProfessor));
    // These three go into the module's own datasets, not twins, which is where materias(),
    // limite() and fechamentoCompleto() read them.
    dm_.addOpen(reads, dm_.Cds_MateriaProfessor, professor);
    dm_.addOpen(reads, dm_.Cds_Configuracao, ano());
    dm_.addOpen(reads, dm_.Cds_Conceitos, ano());
}

ClosingReads::Turma& ClosingReads::leTurma(ServerAction& reads, int32_t idTurma, bool completa) {
    // operator[] creates the class entry; leFechamento checks count first, so each class is queued
    // only once.
    Turma& t = turmas_[idTurma];
    Parametros distribuida = comTurma(idTurma);
    distribuida.emplace_back("pBIMESTRE", Value(bimestre_));
    t.distribuida = abre(reads, "Cds_AvaliacaoDistribuidaTurma", distribuida);
    t.aulas = abre(reads, "Cds_Aulas", comTurma(idTurma));
    // Enrolment and class absences are only needed by the closing, not by the closing list.
    if (completa) {
        t.enturmacao = abre(reads, "Cds_EnturmacaoAluno", comTurma(idTurma));
        t.notaFaltas = abre(reads, "Cds_NotaFaltas", comTurma(idTurma));
    }
    return t;
}

void ClosingReads::leLista() {
    turmas_.clear();
    materias_.clear();
    lidas_.clear();
    {
        ServerAction reads = dm_.beginAction();
        leGerais(reads);
        reads.send();
    }
    // A set reads each class once, even when the teacher has several subjects in it, in ascending
    // id order.
    std::set<int32_t> turmas;
    DataSet& lista = dm_.Cds_MateriaProfessor;
    for (lista.first(); !lista.eof(); lista.next())
        turmas.insert(lista.FieldByName("ID_TURMA").asInteger());
    // With no subjects, no second request is made and turmas_ stays empty, so flags answers
    // defaults.
    if (turmas.empty())
        return;
    ServerAction reads = dm_.beginAction();
    for (int32_t idTurma : turmas)
        leTurma(reads, idTurma, false);
    reads.send();
}

void ClosingReads::leFechamento(const std::vector<MateriaDaTurma>& materias) {
    turmas_.clear();
    materias_.clear();
    lidas_ = materias;
    {
        ServerAction reads = dm_.beginAction();
        leGerais(reads);
        for (const MateriaDaTurma& m : materias) {
            if (!turmas_.count(m.idTurma))
                leTurma(reads, m.idTurma, true);
            Materia& d = materias_[m];
            d.notas = abre(reads, "Cds_Notas", comMateria(m, false));
            d.notasAvaliacao = abre(reads, "Cds_NotasAvaliacao", comMateria(m, true));
            d.faltasBimestre = abre(reads, "Cds_FaltasBimestre", comMateria(m, true));
            d.agrupaPresenca = abre(reads, "Cds_AgrupaPresenca", comMateria(m, true));
            d.entregue = abre(reads, "Cds_Entregue", comMateria(m, false));
        }
        reads.send();
    }
    // This second action must follow the first send because leAdaptados walks the enrolment rows
    // that the first batch brought.
    ServerAction reads = dm_.beginAction();
    for (const MateriaDaTurma& m : materias)
        leAdaptados(reads, m);
    reads.send(); // nothing travels when nobody is adapted
}

std::optional<DateTime> ClosingReads::limite() const {
    return DataLimiteDeMatricula(dm_.Cds_Configuracao, bimestre_);
}

void ClosingReads::leAdaptados(ServerAction& reads, const MateriaDaTurma& m) {
    DataSet& e = *turma(m.idTurma).enturmacao;
    // Without a configured limit, every adapted student's registration is queued.
    const std::optional<DateTime> ate = limite();
    for (e.first(); !e.eof(); e.next()) {
        // Skips students who are not adapted and those enrolled after the limit: with a limit of
        // 30/04, an enrolment on 02/05 is skipped.
        if (!Adaptado(e) || (ate && e.FieldByName("DATAMATRICULA").asDateTime().date() > *ate))
            continue;
        const int32_t aluno = e.FieldByName("ID_ALUNOS").asInteger();
        Parametros p = comTurma(m.idTurma);
        p.emplace_back("pIDALUNO", Value(aluno));
        p.emplace_back("pIDMATERIA", Value(m.idMateria));
        materia(m).alunoMateria[aluno] = abre(reads, "Cds_AlunoMateria", p);
    }
}

bool ClosingReads::fechamentoCompleto() const {
    const DataSet& c = dm_.Cds_Configuracao;
    // Answers false when the configuration is closed or has no row.
    return c.active() && !c.isEmpty() && c.FieldByName("FECHAMENTOCOMPLETOPROF").asInteger() == 1;
}

DataSet& ClosingReads::materias() {
    return dm_.Cds_MateriaProfessor;
}

ClosingReads::Flags ClosingReads::flags(const MateriaDaTurma& m) {
    Flags f;
    auto t = turmas_.find(m.idTurma);
    // A class the last read did not cover gives all defaults, with distribuida false.
    if (t == turmas_.end())
        return f;
    DataSet& d = *t->second.distribuida;
    // The locate also positions d, so the FECHADO and LANCADO below come from the matched record.
    f.distribuida = d.locate("ID_MATERIA;BIMESTRE", {Value(m.idMateria), Value(bimestre_)});
    if (!f.distribuida)
        return f;
    f.estado.fechado = d.FieldByName("FECHADO").asInteger();
    f.estado.lancado = d.FieldByName("LANCADO").asInteger();
    DataSet& a = *t->second.aulas;
    const bool temAulas = a.locate("ID_MATERIA", {Value(m.idMateria)});
    // Field names take the bimester as a suffix; bimester "2" reads AULASPREVISTAS2 and
    // AULASDADAS2. Without a lessons row, both counts pass as 0 with temAulas false.
    f.aulas = AulasPendentes(temAulas, temAulas ? a.FieldByName("AULASPREVISTAS" + bimestre_).asInteger() : 0,
                             temAulas ? a.FieldByName("AULASDADAS" + bimestre_).asInteger() : 0);
    f.estado.fechadoFalta = f.aulas.fechadoFalta;
    return f;
}

bool ClosingReads::incluido(const MateriaDaTurma& m, DataSet& e) const {
    const std::optional<DateTime> ate = limite();
    // This is the same limit rule as in leAdaptados, so a student skipped there is left out here
    // as well.
    if (ate && e.FieldByName("DATAMATRICULA").asDateTime().date() > *ate)
        return false;
    if (!Adaptado(e))
        return true;
    // An adapted student is included only when a non-empty subject registration was read; at()
    // throws if leFechamento did not read the subject.
    const auto& registros = materias_.at(m).alunoMateria;
    auto r = registros.find(e.FieldByName("ID_ALUNOS").asInteger());
    return r != registros.end() && !r->second->isEmpty();
}

AlunoDoFechamento ClosingReads::aluno(const MateriaDaTurma& m, DataSet& e) {
    Materia& d = materia(m);
    AlunoDoFechamento a;
    a.idAluno = e.FieldByName("ID_ALUNOS").asInteger();
    a.chamada = e.FieldByName("CHAMADA").asString();
    a.nome = e.FieldByName("NOMEALUNO").asString();
    const std::vector<Value> chave{Value(a.idAluno), Value(a.chamada)};
    // Evaluation marks are matched by student id and roll number.
    if (DataSet& n = *d.notasAvaliacao; n.locate("ID_ALUNO;CHAMADA", chave)) {
        NotasDoAluno notas;
        notas.lancado = n.FieldByName("LANCADO").asInteger() == 1;
        // Fields PONTOS1, PONTOC1 and onward are 1-based, while the arrays are 0-based.
        for (int k = 1; k <= kAvaliacoes; ++k) {
            notas.pontos[k - 1] = Moeda(n.FieldByName("PONTOS" + std::to_string(k)));
            notas.conceitos[k - 1] = n.FieldByName("PONTOC" + std::to_string(k)).asString();
        }
        a.notas = notas;
    }
    if (DataSet& fb = *d.faltasBimestre; fb.locate("ID_ALUNO", {Value(a.idAluno)}))
        a.faltasDoBimestre = fb.FieldByName("TF").asInteger();
    // The stored grade and the class absences are also matched by bimester.
    const std::vector<Value> doBimestre{Value(a.idAluno), Value(a.chamada), Value(bimestre_)};
    if (DataSet& g = *d.notas; g.locate("ID_ALUNO;CHAMADA;BIMESTRE", doBimestre))
        a.gravada = NotaDoCanhoto{Moeda(g.FieldByName("PONTOS")), g.FieldByName("PONTOC").asString(),
                                  Inteiro(g.FieldByName("FALTAS"))};
    if (DataSet& nf = *turma(m.idTurma).notaFaltas; nf.locate("ID_ALUNO;CHAMADA;BIMESTRE", doBimestre)) {
        a.temFaltasDaTurma = true;
        a.faltasDaTurma = Inteiro(nf.FieldByName("FALTAS"));
    }
    return a;
}

MateriaDoFechamento ClosingReads::dados(const MateriaDaTurma& m) {
    MateriaDoFechamento d;
    d.idTurma = m.idTurma;
    d.idMateria = m.idMateria;
    d.bimestre = bimestre_;
    DataSet& lista = dm_.Cds_MateriaProfessor;
    // When the subject is not found, the subject-list values keep their defaults.
    if (lista.locate("ID_TURMA;ID_MATERIA", {Value(m.idTurma), Value(m.idMateria)})) {
        d.sala = lista.FieldByName("SALA").asString();
        d.materia = lista.FieldByName("MATERIA").asString();
        d.poncon = lista.FieldByName("PONCON").asString();
        d.faltasComNota = lista.FieldByName("DIGFALTAGRA").asInteger() == 1;
        d.fator = Moeda(lista.FieldByName("FATORNOTA"));
        d.travado = lista.FieldByName("TRAVADO" + bimestre_).asInteger() == 1;
    }
    Turma& t = turma(m.idTurma);
    if (DataSet& a = *t.aulas; a.locate("ID_MATERIA", {Value(m.idMateria)})) {
        d.temAulas = true;
        d.pontosDoBimestre = Moeda(a.FieldByName("PONTOS" + bimestre_));
        // The lessons given are read for all four bimesters, not only the current one.
        for (int b = 1; b <= 4; ++b)
            d.aulasDadas[b - 1] = a.FieldByName("AULASDADAS" + std::to_string(b)).asInteger();
    }
    // The number of rows in agrupaPresenca is taken as the number of lessons with attendance.
    d.aulasComPresenca = materia(m).agrupaPresenca->recordCount();
    if (DataSet& ds = *t.distribuida;
        ds.locate("ID_MATERIA;BIMESTRE", {Value(m.idMateria), Value(bimestre_)}))
        for (int k = 1; k <= kAvaliacoes; ++k) {
            const Field& soma = ds.FieldByName("SOMA" + std::to_string(k));
            // An evaluation counts as extra only when SOMA is present and 0; a null SOMA is not
            // extra.
            d.extra[k - 1] = !soma.isNull() && soma.asInteger() == 0;
        }
    const DataSet& c = dm_.Cds_Configuracao;
    d.arredondar15 = c.active() && !c.isEmpty() && c.FieldByName("ARREDONDAR15").asInteger() != 0;
    d.conceitos = LeTabelaDeConceitos(dm_.Cds_Conceitos);
    DataSet& e = *t.enturmacao;
    // The first callback adds each enrolment row that incluido accepts, and the second ignores its
    // calls. What PercorreChamada answers replaces the class's ignoradas.
    t.ignoradas = PercorreChamada(
        e,
        [&](const std::string&) {
            if (incluido(m, e))
                d.alunos.push_back(aluno(m, e));
        },
        [](const std::string&) {});
    return d;
}

} // namespace cadernal
