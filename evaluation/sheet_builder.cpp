/*
 * Builds the evaluation sheet Cds_DigitacaoNotaAvaliacao of one class, subject and bimester.
 * Monta_NotasAvaliacaodaTurma sends all the reads in one batch, then Monta_NotasAvaliacaoLida
 * clears and reopens the sheet. Montagem walks the enrolment list as a RollSheet, adding one row
 * per call number. A vacancy takes the relocated student's data and a student takes the enrolment
 * record. Each row then gets its marks through Adiciona_NotaAvaliacao and its absence count. The
 * call numbers the walk skips are returned. Monta_NotasAvaliacaoLida can also run alone over lists
 * already in memory.
 */
#include "evaluation/sheet_builder.h"

#include "classroom/concept_table.h"
#include "classroom/period_rules.h"
#include "classroom/roll_sheet.h"
#include "classroom/situation_text.h"
#include "evaluation/evaluation_sheet.h"
#include "evaluation/student_marks.h"
#include "evaluation/subject_rows.h"

#include <optional>

namespace cadernal {

namespace {

// The walk over the enrolment list, with what every row needs.
class Montagem : public RollSheet {
public:
    // The enrolment limit, the concept table, the note type and whether absences are kept are
    // worked out once, then used for every row.
    Montagem(TDM& dm, const ClassContext& ctx, std::string bimestre)
        : RollSheet(dm, ctx, dm.Cds_DigitacaoNotaAvaliacao), bimestre_(std::move(bimestre)),
          limite_(DataLimiteDeMatricula(dm.Cds_Configuracao, bimestre_)),
          conceitos_(LeTabelaDeConceitos(dm.Cds_Conceitos)) {
        const bool materia = LocalizaMateria(dm, ctx);
        if (materia)
            poncon_ = dm.Cds_MateriaProfessorA.FieldByName("PONCON").asString();
        const bool digitadas =
            materia && dm.Cds_MateriaProfessorA.FieldByName("DIGFALTAGRA").asInteger() == 1;
        // The bimester's absences are kept when the subject has DIGFALTAGRA 1, or when the class
        // plans lessons for it. For bimester "3" that means AULASPREVISTAS3 above 0 in a bimestral
        // period.
        const bool previstas = PeriodoBimestral(bimestre_) && LocalizaAulas(dm, ctx) &&
                               dm.Cds_Aulas.FieldByName("AULASPREVISTAS" + bimestre_).asInteger() > 0;
        comFaltas_ = digitadas || previstas;
    }

private:
    // The bimester's absences of the student, 0 without a count, when the subject keeps them.
    void faltas(std::optional<int32_t> aluno) {
        if (!comFaltas_)
            return;
        DataSet& fb = dm_.Cds_FaltasBimestre;
        // FALTAST is 0 for a vacancy with no student, for a closed absence list, or for a student
        // missing from it. Otherwise it is the student's TF.
        const bool contadas = aluno && fb.active() && fb.locate("ID_ALUNO", {Value(*aluno)});
        campo("FALTAST").setAsInteger(contadas ? fb.FieldByName("TF").asInteger() : 0);
    }

    void linhaDaVaga(const std::string& chamada) override {
        DataSet& r = dm_.Cds_Remanejamento;
        novaLinha(chamada);
        // A vacancy without a relocation record keeps only the call number, plus FALTAST 0 when
        // absences are kept.
        if (remanejamento(chamada)) {
            const int32_t aluno = r.FieldByName("ID_ALUNO").asInteger();
            campo("ID_ALUNO").setAsInteger(aluno);
            campo("NOME").setValue(r.FieldByName("NOMEALUNO").value());
            campo("MOVIMENTO").setAsString("REMANEJ.");
            campo("SITUACAO")
                .setAsString(SituacaoDaSaida(r.FieldByName("RESULTADO").asString(),
                                             r.FieldByName("DATAREM").asDateTime(),
                                             r.FieldByName("SALA1").asString()));
            Adiciona_NotaAvaliacao(dm_, aluno, r.FieldByName("CHAMADA").asString(), bimestre_, poncon_,
                                   conceitos_);
            faltas(aluno);
        } else {
            faltas(std::nullopt);
        }
        dm_.Cds_DigitacaoNotaAvaliacao.post();
    }

    // Enrolled by the bimester's end, and in adaptation or dependency only with the subject.
    bool incluido() override {
        DataSet& e = dm_.Cds_EnturmacaoAluno;
        // The dates are compared only when a limit exists. A student enrolled after it is left out
        // of the sheet.
        if (limite_ && e.FieldByName("DATAMATRICULA").asDateTime().date() > *limite_)
            return false;
        return !foraDaMateria();
    }

    void linhaDoAluno(const std::string& chamada) override {
        DataSet& e = dm_.Cds_EnturmacaoAluno;
        DataSet& r = dm_.Cds_Remanejamento;
        const int32_t aluno = novaLinhaDoAluno(chamada);
        const std::string dataMovimento = e.FieldByName("DATAMOVIMENTO").asString();
        // MOVIMENTO is copied only when the enrolment has a movement date.
        if (!dataMovimento.empty())
            campo("MOVIMENTO").setValue(e.FieldByName("MOVIMENTO").value());
        campo("DATAMATRICULA").setValue(e.FieldByName("DATAMATRICULA").value());
        // A student who left reads the departure of the relocation record only when it is the
        // one the enrolment names: transferred, else dropped out.
        std::string s;
        const bool transferido = e.FieldByName("TRANSFERIDO").asInteger() == 1;
        if (transferido || e.FieldByName("DESATIVADO").asInteger() == 1) {
            if (!dataMovimento.empty())
                campo("DATAMOVIMENTO")
                    .setValue(
                        DataDoMovimento(dataMovimento, dm_.Cds_Configuracao.FieldByName("ANO").asString()));
            const std::string saida = transferido ? "TRANSFERIDO" : "DESISTENTE";
            // The departure text is used only when the relocation record's RESULTADO matches the
            // way the student left. Otherwise SITUACAO is set empty.
            if (remanejamento(chamada) && r.FieldByName("RESULTADO").asString() == saida)
                s = SituacaoDaSaida(saida, r.FieldByName("DATAREM").asDateTime(), {});
            campo("SITUACAO").setAsString(s);
        }
        const std::string resultado = e.FieldByName("RESULTADO").asString();
        campo("RESULTADO").setAsString(resultado);
        // A reclassified student gets a SITUACAO built from the departure text, which is empty if
        // the student did not leave, together with RESULTADO.
        if (e.FieldByName("RECLASSIFICADO").asInteger() == 1)
            campo("SITUACAO").setAsString(SituacaoReclassificado(s, resultado));
        Adiciona_NotaAvaliacao(dm_, aluno, e.FieldByName("CHAMADA").asString(), bimestre_, poncon_,
                               conceitos_);
        faltas(aluno);
        dm_.Cds_DigitacaoNotaAvaliacao.post();
    }

    std::string bimestre_;           // bimester code "1" to "4"
    std::optional<DateTime> limite_; // last enrolment date listed; none: everyone
    TabelaDeConceitos conceitos_;    // the year's concept table
    std::string poncon_;             // the subject's note type
    bool comFaltas_ = false;         // the subject keeps the bimester's absences
};

// A closed or empty configuration counts as not rounding.
bool Arredondar15(const DataSet& config) {
    return config.active() && !config.isEmpty() && config.FieldByName("ARREDONDAR15").asInteger() != 0;
}

} // namespace

void Leituras_NotasAvaliacaodaTurma(TDM& dm, const ClassContext& ctx, const std::string& fBIMESTRE) {
    const LoginContext& l = ctx.login;
    const ClassSelection& s = ctx.selection;
    dm.Cds_Dados_RemanejamentoANO(l.idEmpresa, l.idExercicio);
    dm.Cds_Dados_ConfiguracaodoAno(l.idEmpresa, l.idExercicio);
    dm.Cds_Dados_Conceitos(l.idEmpresa, l.idExercicio);
    dm.Cds_Dados_MateriasdoProfessorA(l.idEmpresa, l.idExercicio, l.idProfessor);
    dm.Cds_Dados_AulasTurma(l.idEmpresa, l.idExercicio, s.idTurma);
    dm.Cds_Dados_AvalicaoDistribuidaTurma(l.idEmpresa, l.idExercicio, s.idTurma, fBIMESTRE);
    dm.Cds_Dados_EnturmcaoAlunoporTurma(l.idEmpresa, l.idExercicio, s.idTurma);
    dm.Cds_Dados_AlunoMateriaTurma(l.idEmpresa, l.idExercicio, s.idTurma, s.idMateria);
    dm.Cds_Dados_NotasAvaliacao(l.idEmpresa, l.idExercicio, s.idTurma, s.idMateria, fBIMESTRE);
    dm.Cds_Dados_FaltasBimestre(l.idEmpresa, l.idExercicio, s.idTurma, s.idMateria, fBIMESTRE);
}

ChamadasIgnoradas Monta_NotasAvaliacaoLida(TDM& dm, const ClassContext& ctx, const std::string& fBIMESTRE) {
    DataSet& folha = dm.Cds_DigitacaoNotaAvaliacao;
    // The sheet is cleared before it is reopened, so rows from a previous build are gone.
    Limpa_NotasAvaliacaodaTurma(dm);
    AbreNotasAvaliacaodaTurma(folha, Arredondar15(dm.Cds_Configuracao));
    return Montagem(dm, ctx, fBIMESTRE).percorre();
}

ChamadasIgnoradas Monta_NotasAvaliacaodaTurma(TDM& dm, const ClassContext& ctx,
                                              const std::string& fBIMESTRE) {
    dm.fetchTogether([&] { Leituras_NotasAvaliacaodaTurma(dm, ctx, fBIMESTRE); });
    return Monta_NotasAvaliacaoLida(dm, ctx, fBIMESTRE);
}

} // namespace cadernal
