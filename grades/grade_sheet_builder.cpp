/*
 * Fills the grade sheet Cds_DigitacaoNota with one row per call number. Monta_NotasdaTurma fetches
 * every list in one round trip and then calls Monta_NotasdaTurmaLida, which empties and reopens
 * the sheet and runs a Montagem walk. Montagem's constructor reads the subject's flags and all the
 * grade records before the walk starts. RollSheet's percorre then calls the overrides: linhaDaVaga
 * for a vacant call number, incluido as the filter, and linhaDoAluno for an enrolled student. Each
 * override posts the row it fills, using the current rows of Cds_Remanejamento and
 * Cds_EnturmacaoAluno.
 */
#include "grades/grade_sheet_builder.h"

#include "classroom/roll_sheet.h"
#include "classroom/situation_text.h"
#include "grades/grade_records.h"
#include "grades/grade_sheet.h"

namespace cadernal {

namespace {

// The sheet's movement mark of a student who left the call number.
std::string MovimentoDaSaida(const std::string& resultado) {
    // Only these three relocation results have a mark; any other result, including an empty one,
    // gives an empty MOVIMENTO.
    if (resultado == "TRANSFERIDO")
        return "TRANSF.";
    if (resultado == "DESISTENTE")
        return "DESIST.";
    return resultado == "REMANEJADO" ? "REMANEJ." : std::string();
}

// The walk over the enrolment list, with what every row needs.
class Montagem : public RollSheet {
public:
    // When the subject is not in the teacher's list, only quantBim is known, taken from the
    // selection. The closing flags keep their defaults and digitaFalta_ stays false.
    Montagem(TDM& dm, const ClassContext& ctx) : RollSheet(dm, ctx, dm.Cds_DigitacaoNota) {
        if (LocalizaMateriaDoCanhoto(dm, ctx)) {
            const DataSet& m = dm.Cds_MateriaProfessor;
            flags_.quantBim = m.FieldByName("QUANTBIM").asInteger();
            flags_.poncon = m.FieldByName("PONCON").asString();
            flags_.fechamentoBimestral = m.FieldByName("FECHAMENTO_BIMESTRAL").asInteger() == 1;
            flags_.fechamentoSemestral = m.FieldByName("FECHAMENTO_SEMESTRAL").asInteger() == 1;
            flags_.fechamentoFinal2 = m.FieldByName("FECHAMENTO_FINAL2").asInteger() == 1;
            digitaFalta_ = m.FieldByName("DIGFALTAGRA").asInteger() == 1;
        } else {
            flags_.quantBim = ctx.selection.quantBim;
        }
        // The records are read here, after digitaFalta_ is set, because daTurma is given it. Each
        // row later reads registros_ instead of querying again.
        registros_.daTurma(dm.Cds_Notas, dm.Cds_NotaFaltas, digitaFalta_);
        registros_.dosQueSairam(dm.Cds_DigitacaoNotas, ctx.selection.idTurma);
    }

private:
    void linhaDaVaga(const std::string& chamada) override {
        DataSet& r = dm_.Cds_Remanejamento;
        // If no relocation matches the call number, or its student name is empty, the row is
        // posted with only what novaLinha put in. This keeps the call-number sequence without
        // holes.
        novaLinha(chamada);
        if (remanejamento(chamada) && !r.FieldByName("NOMEALUNO").asString().empty()) {
            const std::string resultado = r.FieldByName("RESULTADO").asString();
            const int32_t aluno = r.FieldByName("ID_ALUNO").asInteger();
            campo("ID_ALUNO").setAsInteger(aluno);
            campo("NOME").setValue(r.FieldByName("NOMEALUNO").value());
            campo("MOVIMENTO").setAsString(MovimentoDaSaida(resultado));
            campo("SITUACAO")
                .setAsString(SituacaoDaSaida(resultado, r.FieldByName("DATAREM").asDateTime(),
                                             r.FieldByName("SALA1").asString()));
            // A student who went to another class has the grades there; one who left the school
            // has no other class, and the grades stay in this one.
            const bool outraTurma = !r.FieldByName("ID_TURMA1").isNull();
            // The grades come from the student's new class and new call number. For example, with
            // ID_TURMA1 null, this class and the vacant call number are used.
            Adiciona_NotaseFaltas(dm_.Cds_DigitacaoNota, registros_, flags_,
                                  outraTurma ? r.FieldByName("ID_TURMA1").asInteger()
                                             : ctx_.selection.idTurma,
                                  aluno, outraTurma ? r.FieldByName("CHAMADA1").asString() : chamada);
        }
        // The post happens on both branches, so a vacant call number always leaves a row.
        dm_.Cds_DigitacaoNota.post();
    }

    // A student for whom foraDaMateria holds gets no row at all.
    bool incluido() override { return !foraDaMateria(); }

    void linhaDoAluno(const std::string& chamada) override {
        DataSet& e = dm_.Cds_EnturmacaoAluno;
        DataSet& r = dm_.Cds_Remanejamento;
        const int32_t aluno = novaLinhaDoAluno(chamada);
        campo("MOVIMENTO").setAsString(e.FieldByName("MOVIMENTO").asString());
        campo("DATAMATRICULA").setValue(e.FieldByName("DATAMATRICULA").value());
        // Only a transferred enrolment gets a movement date and a situation. SITUACAO is written
        // empty when no relocation record matches the call number.
        if (e.FieldByName("TRANSFERIDO").asInteger() == 1) {
            const std::string dataMovimento = e.FieldByName("DATAMOVIMENTO").asString();
            // An empty DATAMOVIMENTO leaves the sheet's field untouched rather than converting it.
            if (!dataMovimento.empty())
                campo("DATAMOVIMENTO").setValue(DataDoMovimento(dataMovimento, ctx_.login.ano));
            std::string s;
            if (remanejamento(chamada))
                s = SituacaoDoAluno(true, r.FieldByName("RESULTADO").asString(),
                                    r.FieldByName("DATAREM").asDateTime());
            campo("SITUACAO").setAsString(s);
        }
        // An enrolled student's grades are looked up in this class under the enrolment's own
        // CHAMADA.
        Adiciona_NotaseFaltas(dm_.Cds_DigitacaoNota, registros_, flags_, ctx_.selection.idTurma, aluno,
                              e.FieldByName("CHAMADA").asString());
        dm_.Cds_DigitacaoNota.post();
    }

    FlagsDaMateria flags_;       // the subject's terms, grade type and closings
    bool digitaFalta_ = false;   // DIGFALTAGRA: absences on the grade record
    RegistrosDeNotas registros_; // every grade record of the build, read once
};

} // namespace

// An inactive list returns false without moving anything. On success the list's cursor stays on
// the matching row, which the callers then read.
bool LocalizaMateriaDoCanhoto(TDM& dm, const ClassContext& ctx) {
    DataSet& materias = dm.Cds_MateriaProfessor;
    return materias.active() && materias.locate("ID_TURMA;ID_MATERIA", {Value(ctx.selection.idTurma),
                                                                        Value(ctx.selection.idMateria)});
}

void Leituras_NotasdaTurma(TDM& dm, const ClassContext& ctx) {
    const LoginContext& l = ctx.login;
    const ClassSelection& s = ctx.selection;
    dm.Cds_Dados_RemanejamentoANO(l.idEmpresa, l.idExercicio);
    dm.Cds_Dados_MateriasdoProfessor(l.idEmpresa, l.idExercicio, l.idProfessor);
    dm.Cds_Dados_AulasTurma(l.idEmpresa, l.idExercicio, s.idTurma);
    dm.Cds_Dados_EnturmcaoAlunoporTurma(l.idEmpresa, l.idExercicio, s.idTurma);
    dm.Cds_Dados_AlunoMateriaTurma(l.idEmpresa, l.idExercicio, s.idTurma, s.idMateria);
    dm.Cds_Dados_Notas(l.idEmpresa, l.idExercicio, s.idTurma, s.idMateria);
    dm.Cds_Dados_NotaFaltas(l.idEmpresa, l.idExercicio, s.idTurma);
    dm.Cds_Dados_DigitacaoNotas(l.idEmpresa, l.idExercicio, s.idTurma, s.idMateria);
}

ChamadasIgnoradas Monta_NotasdaTurmaLida(TDM& dm, const ClassContext& ctx) {
    DataSet& folha = dm.Cds_DigitacaoNota;
    // Limpa_NotasdaTurma closes the sheet, so AbreNotasdaTurma must come after it to reopen the
    // sheet ordered by Idx1.
    Limpa_NotasdaTurma(dm);
    AbreNotasdaTurma(folha);
    const ChamadasIgnoradas ignoradas = Montagem(dm, ctx).percorre();
    // Cds_Aulas is left on the class and subject for the stub's later reads; an inactive list is
    // left alone.
    if (dm.Cds_Aulas.active())
        dm.Cds_Aulas.locate("ID_TURMA;ID_MATERIA",
                            {Value(ctx.selection.idTurma), Value(ctx.selection.idMateria)});
    return ignoradas;
}

ChamadasIgnoradas Monta_NotasdaTurma(TDM& dm, const ClassContext& ctx) {
    // The reads are batched into one request before the sheet is built from them.
    dm.fetchTogether([&] { Leituras_NotasdaTurma(dm, ctx); });
    return Monta_NotasdaTurmaLida(dm, ctx);
}

} // namespace cadernal
