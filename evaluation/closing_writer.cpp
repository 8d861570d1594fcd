/*
 * Writes one subject's closing. It edits the grade records, the class's absence records, the
 * lessons row, the delivered flag and the distributed record in the data sets ClosingReads holds.
 * It then applies those five sets to a single server action, adds the two launch-stamp calls and
 * sends it. Student rows are located by their keys and edited, or appended with those keys when
 * they are missing.
 */
#include "evaluation/closing_writer.h"

#include "classroom/delivery_flag.h"
#include "server/tdm.h"

namespace cadernal {

namespace {

void Inteiro(DataSet& ds, const char* nome, int32_t valor) {
    ds.FieldByName(nome).setAsInteger(valor);
}

void Opcional(Field& f, const std::optional<int32_t>& valor) {
    // An empty value is stored as null.
    f.setValue(valor ? Value(*valor) : Value());
}

// Puts the student's record of the bimester into edit, or appends it with its keys.
void EditaOuInsere(DataSet& ds, const FechamentoDoAluno& a, const std::string& bimestre) {
    // A found row is only put into edit. An appended row gets its three keys here, and the callers
    // fill the rest and post.
    if (ds.locate("ID_ALUNO;CHAMADA;BIMESTRE", {Value(a.idAluno), Value(a.chamada), Value(bimestre)})) {
        ds.edit();
        return;
    }
    ds.append();
    Inteiro(ds, "ID_ALUNO", a.idAluno);
    ds.FieldByName("CHAMADA").setAsString(a.chamada);
    ds.FieldByName("BIMESTRE").setAsString(bimestre);
}

struct Serie {
    int32_t idSerie = 0;
    int32_t idCurso = 0;
};

Serie SerieDaMateria(TDM& dm, const MateriaDoFechamento& m) {
    DataSet& lista = dm.Cds_MateriaProfessor;
    // When the subject is not in the list, ID_SERIE and ID_CURSO are stored as 0.
    if (!lista.locate("ID_TURMA;ID_MATERIA", {Value(m.idTurma), Value(m.idMateria)}))
        return {};
    return {lista.FieldByName("ID_SERIE").asInteger(), lista.FieldByName("ID_CURSO").asInteger()};
}

void GravaNotas(DataSet& notas, const MateriaDoFechamento& m, const FechamentoDaMateria& f, Serie serie,
                const LoginContext& login) {
    for (const FechamentoDoAluno& a : f.alunos) {
        EditaOuInsere(notas, a, m.bimestre);
        Inteiro(notas, "ID_EMPRESA", login.idEmpresa);
        Inteiro(notas, "ID_EXERCICIO", login.idExercicio);
        Inteiro(notas, "ID_TURMA", m.idTurma);
        Inteiro(notas, "ID_MATERIA", m.idMateria);
        notas.FieldByName("TIPONOTA").setAsString(m.poncon);
        // Relies on NotaDasAvaliacoes having set pontos for points subjects whenever comNotas is
        // true.
        if (a.comNotas && m.poncon == "P")
            notas.FieldByName("PONTOS").setValue(Value(*a.depois.pontos));
        // An empty letter does not overwrite the stored PONTOC.
        if (a.comNotas && m.poncon == "C" && !a.depois.conceito.empty())
            notas.FieldByName("PONTOC").setAsString(a.depois.conceito);
        // Always written, as null when there are no absences.
        Opcional(notas.FieldByName("FALTAS"), a.depois.faltas);
        Inteiro(notas, "ID_SERIE", serie.idSerie);
        Inteiro(notas, "ID_CURSO", serie.idCurso);
        Inteiro(notas, "STATUS", 0);
        notas.post();
    }
}

void GravaFaltasDaTurma(DataSet& faltas, const MateriaDoFechamento& m, const FechamentoDaMateria& f,
                        const LoginContext& login) {
    for (const FechamentoDoAluno& a : f.alunos) {
        // Only students whose class absences were computed get a class record.
        if (!a.faltasDaTurma)
            continue;
        EditaOuInsere(faltas, a, m.bimestre);
        Inteiro(faltas, "ID_EMPRESA", login.idEmpresa);
        Inteiro(faltas, "ID_EXERCICIO", login.idExercicio);
        Inteiro(faltas, "ID_TURMA", m.idTurma);
        Inteiro(faltas, "FALTAS", *a.faltasDaTurma);
        Inteiro(faltas, "STATUS", 0);
        faltas.post();
    }
}

} // namespace

void GravaFechamento(TDM& dm, ClosingReads& leituras, const MateriaDoFechamento& m,
                     const FechamentoDaMateria& f) {
    const LoginContext& login = leituras.login();
    const MateriaDaTurma chave{m.idTurma, m.idMateria};
    ClosingReads::Turma& turma = leituras.turma(m.idTurma);
    ClosingReads::Materia& materia = leituras.materia(chave);
    GravaNotas(*materia.notas, m, f, SerieDaMateria(dm, m), login);
    GravaFaltasDaTurma(*turma.notaFaltas, m, f, login);
    DataSet& aulas = *turma.aulas;
    // Writes only when a count was computed and the subject's lessons row is found, for example
    // into AULASDADAS2 for bimester "2".
    if (f.aulasDadas && aulas.locate("ID_MATERIA", {Value(m.idMateria)})) {
        aulas.edit();
        Inteiro(aulas, ("AULASDADAS" + m.bimestre).c_str(), *f.aulasDadas);
        aulas.post();
    }
    const ClassContext ctx{login, ClassSelection{m.idTurma, m.idMateria, 4, "", "", ""}};
    DataSet& entregue = *materia.entregue;
    MarcaEntregue(entregue, ctx, std::stoi(m.bimestre), 1);
    // Attendance-only subjects, with an empty poncon, also get STATUS 0 on the delivered row.
    if (m.poncon.empty()) {
        entregue.edit();
        Inteiro(entregue, "STATUS", 0);
        entregue.post();
    }
    DataSet& distribuida = *turma.distribuida;
    if (distribuida.locate("ID_MATERIA;BIMESTRE", {Value(m.idMateria), Value(m.bimestre)})) {
        distribuida.edit();
        // Once LANCADO is 1, MateriaElegivel rejects the subject, so a rerun does not close it
        // again.
        Inteiro(distribuida, "LANCADO", 1);
        distribuida.post();
    }
    ServerAction acao = dm.beginAction();
    // Grade records, class absences, lessons, delivered flag and distributed record are applied in
    // that order before the stamp calls.
    for (DataSet* ds : {materia.notas.get(), turma.notaFaltas.get(), &aulas, &entregue, &distribuida})
        acao.apply(*ds);
    acao.call<TSM::Grava_LancadoNotasAvaliacao>(login.idEmpresa, login.idExercicio, m.idTurma, m.idMateria, 1,
                                                m.bimestre);
    acao.call<TSM::Grava_LancadoPresenca>(login.idEmpresa, login.idExercicio, m.idTurma, m.idMateria, 1,
                                          m.bimestre);
    acao.send();
}

} // namespace cadernal
