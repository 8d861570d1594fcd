/*
 * Performs the writes behind the evaluation screen's keys: closing the entry (F7), releasing a
 * bimester (F6) or one student, and deleting every evaluation of the subject (F5) or a single one.
 * Each write first changes the lists already in memory through Marca and Apaga. Grava then builds
 * one server action that applies the touched lists and sends it, and on any exception it closes
 * those lists and rethrows a message for the teacher. LeParaLiberacao must run first so the writes
 * work on fresh lists read in one fetch. RecusaDoFechamento checks the same reads before F7. Marca
 * and remove act on the current row, so LocalizaDistribuicao or a loop must position the list
 * first.
 */
#include "evaluation/notas_avaliacao_writer.h"

#include "classroom/delivery_flag.h"
#include "evaluation/evaluation_sheet.h"
#include "evaluation/notas_avaliacao_rules.h"
#include "evaluation/points_summary.h"
#include "evaluation/subject_rows.h"
#include "grading/distribution_rules.h"
#include "server/remote/transport_error.h"

#include <array>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace cadernal {

namespace {

using Aluno = std::pair<int32_t, std::string>; // ID_ALUNO, CHAMADA

// Answers an empty note type when the subject is not in the teacher's subject list. Callers
// compare the result with "P" and "C", so an unfound subject matches neither. Otherwise it reads
// PONCON from the row LocalizaMateria leaves current.
std::string Poncon(TDM& dm, const ClassContext& ctx) {
    return LocalizaMateria(dm, ctx) ? dm.Cds_MateriaProfessorA.FieldByName("PONCON").asString()
                                    : std::string();
}

// Rows of different lists are matched to one student by this key. The pair compares both parts, so
// the same ID_ALUNO with another CHAMADA counts as a different student.
Aluno AlunoDaLinha(const DataSet& ds) {
    return {ds.FieldByName("ID_ALUNO").asInteger(), ds.FieldByName("CHAMADA").asString()};
}

void SetInt(DataSet& ds, const std::string& name, int32_t value) {
    ds.FieldByName(name).setAsInteger(value);
}

// Sets the integer flags of the current row, posting only when one changes.
void Marca(DataSet& ds, std::initializer_list<std::pair<const char*, int32_t>> flags) {
    // A null flag never counts as equal, so a row whose FECHADO is null is still edited even when
    // the target is 0. Rows whose flags all already match are not edited.
    bool igual = true;
    for (const auto& [name, value] : flags) {
        const Field& f = ds.FieldByName(name);
        igual = igual && !f.isNull() && f.asInteger() == value;
    }
    if (igual)
        return;
    ds.edit();
    for (const auto& [name, value] : flags)
        SetInt(ds, name, value);
    ds.post();
}

// Deletes the rows `apaga` picks, keeping the others.
int Apaga(DataSet& ds, const std::function<bool(const DataSet&)>& apaga) {
    int apagados = 0;
    // The loop moves on only for kept rows. After remove it expects the following row to be
    // current, so calling next there would skip a row.
    ds.first();
    while (!ds.eof()) {
        if (apaga(ds)) {
            ds.remove();
            ++apagados;
        } else {
            ds.next();
        }
    }
    return apagados;
}

// Builds one action over the lists it touches and sends it. A failure anywhere leaves nothing
// half-done here either: the touched lists are dropped (F2 reads them again) and the teacher
// is told what happened.
void Grava(TDM& dm, std::vector<DataSet*> tocados, const std::function<void(ServerAction&)>& monta) {
    // Closing the touched lists throws away their in-memory edits. After a failure nothing edited
    // survives on screen, and the lists must be read again with F2.
    auto descarta = [&] {
        for (DataSet* ds : tocados)
            ds->close();
    };
    try {
        ServerAction acao = dm.beginAction();
        monta(acao);
        acao.send();
    } catch (const TransportError& e) {
        descarta();
        throw std::runtime_error(std::string("Atenção, a conexão caiu antes da confirmação da gravação: ") +
                                 e.what() + "\nTecle F2 para ver o que ficou gravado !!!...");
    } catch (const std::exception& e) {
        descarta();
        throw std::runtime_error(std::string("Atenção, nada foi gravado: ") + e.what() +
                                 "\nTecle F2 e tente novamente !!!...");
    }
}

// The distributed record and the delivered flag of the bimester back to not launched.
void DesmarcaLancamento(TDM& dm, const ClassContext& ctx, const std::string& bimestre) {
    // The LANCADO flag is reset only when the bimester has a distributed record. The delivered
    // flag is cleared in any case. std::stoi throws on a non-numeric bimester, and since this runs
    // inside monta, Grava turns that into the "nada foi gravado" message.
    if (LocalizaDistribuicao(dm, ctx, bimestre))
        Marca(dm.Cds_AvaliacaoDistribuidaTurma, {{"LANCADO", 0}});
    MarcaEntregue(dm.Cds_Entregue, ctx, std::stoi(bimestre), 0);
}

} // namespace

// The read stops early according to the mode. Fechamento reads three lists. Bimestre also reads
// the delivery, grade and absence lists. Aluno adds the bimester's attendance as well. The answer
// is the release check over the fresh lists.
bool LeParaLiberacao(TDM& dm, const ClassContext& ctx, const std::string& bimestre,
                     LeituraLiberacao leitura) {
    const int32_t e = ctx.login.idEmpresa, x = ctx.login.idExercicio;
    const int32_t t = ctx.selection.idTurma, m = ctx.selection.idMateria;
    dm.fetchTogether([&] {
        dm.Cds_Dados_MateriasdoProfessorA(e, x, ctx.login.idProfessor);
        dm.Cds_Dados_NotasAvaliacao(e, x, t, m, bimestre);
        dm.Cds_Dados_AvalicaoDistribuidaTurma(e, x, t, bimestre);
        // This returns from the batch lambda only, which ends the list of reads sent together.
        if (leitura == LeituraLiberacao::Fechamento)
            return;
        dm.Cds_Dados_Entregue(e, x, t, m);
        dm.Cds_Dados_Notas(e, x, t, m);
        dm.Cds_Dados_NotaFaltas(e, x, t);
        if (leitura == LeituraLiberacao::Aluno)
            dm.Cds_Dados_PresencaBimestre(e, x, t, m, bimestre);
    });
    return LiberacaoPermitida(dm, ctx, bimestre);
}

std::string RecusaDoFechamento(TDM& dm, const ClassContext& ctx, const std::string& bimestre) {
    // Only a points subject that has marks records can be refused. Concept subjects and an empty
    // marks list pass with an empty text.
    if (Poncon(dm, ctx) != "P" || dm.Cds_NotasAvaliacao.isEmpty())
        return {};
    const PontosdaAvaliacao p = Monta_PontosdaAvaliacao(dm, ctx, bimestre);
    // PF is empty only when the bimester's points are unset. Example: TP "10.00" and PD "7.00"
    // give PF "3.00", which is not zero, so the answer is PontosAFechar. With PD "10.00", PF is
    // "0.00" and the answer is empty.
    if (p.PF.empty())
        return AvisoAvaliacao::SemPontosAFechar;
    return Currency::parse(p.PF) == Currency() ? std::string() : std::string(AvisoAvaliacao::PontosAFechar);
}

void FechaDigitacao(TDM& dm, const ClassContext& ctx, const std::string& bimestre) {
    DataSet& notas = dm.Cds_NotasAvaliacao;
    DataSet& distribuida = dm.Cds_AvaliacaoDistribuidaTurma;
    // Without marks records nothing is written, and the distributed record stays open too.
    if (notas.isEmpty())
        return;
    const bool conceito = Poncon(dm, ctx) == "C";
    // The distributed total is taken as the summary's text and parsed back. Every student's maxima
    // are compared with this one value.
    const Currency distribuidos = Currency::parse(Monta_PontosdaAvaliacao(dm, ctx, bimestre).PD);
    Grava(dm, {&notas, &distribuida}, [&](ServerAction& acao) {
        const std::array<ValorDistribuido, kAvaliacoes> valores = ValoresDistribuidos(dm, ctx, bimestre);
        if (LocalizaDistribuicao(dm, ctx, bimestre))
            Marca(distribuida, {{"FECHADO", 1}});
        for (notas.first(); !notas.eof(); notas.next()) {
            // In a concept subject every record closes. In a points subject a record closes only
            // when AlunoFechado finds that the student's maxima reach the distributed total. Every
            // record also gets LANCADO and STATUS reset to 0.
            const bool fechado = conceito || AlunoFechado(MaximosDoAluno(notas, valores), distribuidos);
            Marca(notas, {{"FECHADO", fechado ? 1 : 0}, {"LANCADO", 0}, {"STATUS", 0}});
        }
        acao.apply(distribuida);
        acao.apply(notas);
    });
}

void LiberaBimestre(TDM& dm, const ClassContext& ctx, const std::string& bimestre) {
    DataSet& notas = dm.Cds_NotasAvaliacao;
    const std::string poncon = Poncon(dm, ctx);
    // The students with marks are gathered before the action from the marks list as it stands,
    // because the loop inside the action changes that list.
    std::set<Aluno> comNotas;
    for (notas.first(); !notas.eof(); notas.next())
        if (TemNotasDeAvaliacao(notas, poncon))
            comNotas.insert(AlunoDaLinha(notas));
    // Only the grade and absence records of the bimester that the marks made are undone.
    auto doBimestre = [&](const DataSet& ds) {
        // A grade or absence row is deleted only when its bimester matches and its student has
        // evaluation marks. Other bimesters and students without marks keep their records.
        return ds.FieldByName("BIMESTRE").asString() == bimestre && comNotas.count(AlunoDaLinha(ds)) > 0;
    };
    const LoginContext& l = ctx.login;
    const ClassSelection& s = ctx.selection;
    Grava(dm,
          {&dm.Cds_Notas, &dm.Cds_NotaFaltas, &notas, &dm.Cds_AvaliacaoDistribuidaTurma, &dm.Cds_Entregue},
          [&](ServerAction& acao) {
              Apaga(dm.Cds_Notas, doBimestre);
              Apaga(dm.Cds_NotaFaltas, doBimestre);
              for (notas.first(); !notas.eof(); notas.next())
                  Marca(notas, {{"LANCADO", 0}});
              DesmarcaLancamento(dm, ctx, bimestre);
              for (DataSet* ds : {&dm.Cds_Notas, &dm.Cds_NotaFaltas, &notas,
                                  &dm.Cds_AvaliacaoDistribuidaTurma, &dm.Cds_Entregue})
                  acao.apply(*ds);
              // Both server calls pass 0 as the flag for the class, subject and bimester. They
              // ride in the same action as the applied lists.
              acao.call<TSM::Grava_LancadoPresenca>(l.idEmpresa, l.idExercicio, s.idTurma, s.idMateria, 0,
                                                    bimestre);
              acao.call<TSM::Grava_LancadoNotasAvaliacao>(l.idEmpresa, l.idExercicio, s.idTurma, s.idMateria,
                                                          0, bimestre);
              // The teacher's subject list is reopened inside the action, so it is read as the
              // action leaves it.
              acao.open(dm.Cds_MateriaProfessorA);
          });
}

void LiberaAluno(TDM& dm, const ClassContext& ctx, const std::string& bimestre) {
    DataSet& folha = dm.Cds_DigitacaoNotaAvaliacao;
    // There is nothing to release on an empty sheet or on a vacancy row that has no ID_ALUNO.
    if (folha.isEmpty() || folha.FieldByName("ID_ALUNO").isNull())
        return;
    const Aluno aluno = AlunoDaLinha(folha);
    auto doAluno = [&](const DataSet& ds) { return AlunoDaLinha(ds) == aluno; };
    auto apagaDoAluno = [&](const DataSet& ds) {
        const std::string b = ds.FieldByName("BIMESTRE").asString();
        // Beside the bimester's own grade and absence rows, the student's rows with BIMESTRE "O"
        // are deleted too.
        return doAluno(ds) && (b == bimestre || b == "O");
    };
    DataSet& notas = dm.Cds_NotasAvaliacao;
    DataSet& presenca = dm.Cds_Presenca;
    Grava(dm,
          {&dm.Cds_Notas, &dm.Cds_NotaFaltas, &presenca, &notas, &dm.Cds_AvaliacaoDistribuidaTurma,
           &dm.Cds_Entregue},
          [&](ServerAction& acao) {
              Apaga(dm.Cds_Notas, apagaDoAluno);
              Apaga(dm.Cds_NotaFaltas, apagaDoAluno);
              // Every attendance row of the student is reset, with no bimester test on those rows.
              for (presenca.first(); !presenca.eof(); presenca.next())
                  if (doAluno(presenca))
                      Marca(presenca, {{"LANCADO", 0}});
              for (notas.first(); !notas.eof(); notas.next())
                  if (doAluno(notas))
                      Marca(notas, {{"LANCADO", 0}});
              // The distributed record and the delivered flag are reset for the whole class and
              // subject, even though only one student is released.
              DesmarcaLancamento(dm, ctx, bimestre);
              for (DataSet* ds : {&dm.Cds_Notas, &dm.Cds_NotaFaltas, &presenca, &notas,
                                  &dm.Cds_AvaliacaoDistribuidaTurma, &dm.Cds_Entregue})
                  acao.apply(*ds);
              acao.open(dm.Cds_MateriaProfessorA);
          });
}

bool ExcluiAvaliacoesdaMateria(TDM& dm, const ClassContext& ctx, const std::string& bimestre) {
    DataSet& notas = dm.Cds_NotasAvaliacao;
    DataSet& distribuida = dm.Cds_AvaliacaoDistribuidaTurma;
    // A list that is not open or has no rows gives false without building an action.
    if (!notas.active() || notas.isEmpty())
        return false;
    Grava(dm, {&notas, &distribuida}, [&](ServerAction& acao) {
        // The predicate accepts every row, so the loop empties the list.
        Apaga(notas, [](const DataSet&) { return true; });
        // remove deletes the row that LocalizaDistribuicao left current.
        if (LocalizaDistribuicao(dm, ctx, bimestre))
            distribuida.remove();
        acao.apply(notas);
        acao.apply(distribuida);
    });
    return true;
}

bool ExcluiAvaliacao(TDM& dm, const ClassContext& ctx, const std::string& bimestre, int n) {
    DataSet& notas = dm.Cds_NotasAvaliacao;
    DataSet& distribuida = dm.Cds_AvaliacaoDistribuidaTurma;
    // Nothing is written when n is outside 1 to kAvaliacoes or when there is no distributed
    // record.
    if (n < 1 || n > kAvaliacoes || !LocalizaDistribuicao(dm, ctx, bimestre))
        return false;
    const std::string poncon = Poncon(dm, ctx);
    const std::string k = std::to_string(n);
    // The evaluation's value (and, on the marks, what was earned) by the note type.
    const std::string maximo = poncon == "C" ? "AVALIACAOC" + k : "AVALIACAO" + k;
    const std::string ganho = poncon == "C" ? "PONTOC" + k : "PONTOS" + k;
    // For a note type other than "P" or "C", no value is cleared, yet every record is still
    // reopened.
    const bool limpa = poncon == "P" || poncon == "C";
    Grava(dm, {&notas, &distribuida}, [&](ServerAction& acao) {
        // Every record of the bimester loses the evaluation, on the sheet or not.
        for (notas.first(); !notas.eof(); notas.next()) {
            notas.edit();
            if (limpa) {
                notas.FieldByName(maximo).setValue(Value());
                notas.FieldByName(ganho).setValue(Value());
            }
            SetInt(notas, "FECHADO", 0);
            notas.post();
        }
        // The distributed record is positioned again before editing. Its result is not checked
        // because the record was found before the action began.
        LocalizaDistribuicao(dm, ctx, bimestre);
        distribuida.edit();
        if (limpa)
            distribuida.FieldByName(maximo).setValue(Value());
        SetInt(distribuida, "FECHADO", 0);
        distribuida.post();
        acao.apply(notas);
        acao.apply(distribuida);
    });
    return true;
}

} // namespace cadernal
