/*
 * Builds the attendance sheet, Cds_DigitacaoPresenca, a local dataset with one row per call
 * number. Rows come from RollSheet's enrolment walk plus the relocation records, stored presences
 * and, for semester periods, grade points. Leituras_PresencadaTurma issues the reads,
 * Monta_PresencaLida opens the sheet and runs Montagem's walk, and Monta_PresencadaTurma does both
 * with the reads in one round trip. PRESENTE is shown and typed through PresenteTexto and
 * PresenteDoTexto.
 */
#include "attendance/presence_sheet.h"
#include "classroom/period_rules.h"

#include "classroom/roll_sheet.h"
#include "classroom/situation_text.h"
#include "server/text_events.h"

namespace cadernal {

// A null code shows as absent "F"; SemMarca and any unknown code show empty.
std::string PresenteTexto(const Value& code) {
    if (code.isNull())
        return "F";
    switch (code.asInteger()) {
    case Presente::Falta:
        return "F";
    case Presente::Presenca:
        return ".";
    case Presente::FaltaJustificada:
        return "FJ";
    default:
        return {};
    }
}

// The match is exact and case-sensitive: any other text, including empty text or a lowercase "f",
// gives null.
Value PresenteDoTexto(const std::string& text) {
    if (text == "F")
        return Value(Presente::Falta);
    if (text == ".")
        return Value(Presente::Presenca);
    if (text == "FJ")
        return Value(Presente::FaltaJustificada);
    return Value();
}

namespace {

// Declares the sheet's layout once. PRESENTE shows and parses through the presence texts; FECHADO
// and LANCADO share one named display handler and parse typed text with FlagFromText.
void DeclaraCampos(DataSet& sheet) {
    auto integer = [&](const char* name) -> Field& { return sheet.addField({name, ValueType::Integer}); };
    auto text = [&](const char* name, int size) { sheet.addField({name, ValueType::Text, size}); };
    auto date = [&](const char* name) { sheet.addField({name, ValueType::Date}); };
    for (const char* name : {"ID_EMPRESA", "ID_EXERCICIO", "ID_TURMA", "ID_MATERIA", "ID_ALUNO"})
        integer(name);
    text("CHAMADA", 2);
    text("MOVIMENTO", 10);
    text("NOME", 100);
    date("DATAAULA");
    Field& presente = integer("PRESENTE");
    presente.onGetText = [](const Field& f, bool) { return PresenteTexto(f.value()); };
    presente.onSetText = [](Field& f, const std::string& t) { f.setValue(PresenteDoTexto(t)); };
    for (const char* name : {"FECHADO", "LANCADO"}) {
        Field& flag = integer(name);
        BindGetText(flag, "Cds_MateriaProfessorTRAVADO1GetText");
        flag.onSetText = [](Field& f, const std::string& t) { f.setValue(FlagFromText(t)); };
    }
    integer("STATUS");
    date("DATAMOVIMENTO");
    integer("GERMINADA");
    text("SITUACAO", 30);
    text("RESULTADO", 11);
    date("DATAMATRICULA");
}

// The sheet open and ordered by call number, its rows kept.
void AbreFolha(DataSet& sheet) {
    // The active index is dropped before the fields and the index are defined. Fields are declared
    // only while none exist, and the dataset is created only when inactive, so an open sheet keeps
    // its rows.
    sheet.setIndexName("");
    if (sheet.fieldCount() == 0)
        DeclaraCampos(sheet);
    if (!sheet.active())
        sheet.createDataSet();
    sheet.addIndex("Idx1", "CHAMADA", {.caseInsensitive = true});
    sheet.setIndexName("Idx1");
}

// A null points field gives a default Currency; any other value is read as a float.
Currency Pontos(const Field& field) {
    return field.isNull() ? Currency() : Currency::fromDouble(field.asFloat());
}

// The share of the semester's points below which a student is listed in "R" or "F".
Currency LimiteDoSemestre(TDM& dm, const std::string& bimestre) {
    // "R" sums PONTOS1 and PONTOS2 of the current Cds_Aulas row; any other code sums PONTOS3 and
    // PONTOS4. The sum is taken in currency units, then PERCAPR percent of it is returned.
    // Example: 30 + 30 points with PERCAPR 60 gives 36.
    const char* first = bimestre == "R" ? "PONTOS1" : "PONTOS3";
    const char* second = bimestre == "R" ? "PONTOS2" : "PONTOS4";
    DataSet& aulas = dm.Cds_Aulas;
    if (!aulas.active() || aulas.isEmpty())
        return Currency();
    const Currency soma = Currency::fromUnits(Pontos(aulas.FieldByName(first)).units() +
                                              Pontos(aulas.FieldByName(second)).units());
    return Currency::fromDouble(dm.Cds_Configuracao.FieldByName("PERCAPR").asFloat() * soma.toDouble() /
                                100.0);
}

// The walk over the enrolment list, with what every row needs.
class Montagem : public RollSheet {
public:
    // The enrolment-date cap and the semester points limit are computed once, before the walk.
    Montagem(TDM& dm, const ClassContext& ctx, std::string bimestre, DateTime dataAula, int32_t germinada)
        : RollSheet(dm, ctx, dm.Cds_DigitacaoPresenca), bimestre_(std::move(bimestre)), dataAula_(dataAula),
          germinada_(germinada), limite_(DataLimiteDeMatricula(dm.Cds_Configuracao, bimestre_)),
          limiteSemestre_(PeriodoSemestral(bimestre_) ? LimiteDoSemestre(dm, bimestre_) : Currency()) {}

private:
    // A gap row for a call number with no enrolled student. When a relocation record for that call
    // has a name, the relocated student's id, name and situation fill it. It is always marked
    // present, and DATAAULA is not set here.
    void linhaDaVaga(const std::string& chamada) override {
        DataSet& f = dm_.Cds_DigitacaoPresenca;
        DataSet& r = dm_.Cds_Remanejamento;
        novaLinha(chamada);
        if (remanejamento(chamada) && !r.FieldByName("NOMEALUNO").asString().empty()) {
            f.FieldByName("ID_ALUNO").setValue(r.FieldByName("ID_ALUNO").value());
            f.FieldByName("ID_MATERIA").setAsInteger(ctx_.selection.idMateria);
            f.FieldByName("NOME").setValue(r.FieldByName("NOMEALUNO").value());
            f.FieldByName("MOVIMENTO").setAsString("REMANEJ.");
            f.FieldByName("SITUACAO")
                .setAsString(SituacaoDaVaga(r.FieldByName("RESULTADO").asString(),
                                            r.FieldByName("DATAREM").asDateTime(),
                                            r.FieldByName("SALA1").asString()));
        }
        f.FieldByName("PRESENTE").setAsInteger(Presente::Presenca);
        f.post();
    }

    // The checks run in order: the subject filter, then for semester periods the points check,
    // then the enrolment-date cap on the date part, when the settings give a cap.
    bool incluido() override {
        DataSet& e = dm_.Cds_EnturmacaoAluno;
        const int32_t aluno = e.FieldByName("ID_ALUNOS").asInteger();
        if (foraDaMateria())
            return false;
        if (PeriodoSemestral(bimestre_) && !abaixoDoLimite(e.FieldByName("CHAMADA").asString(), aluno))
            return false;
        return !limite_ || e.FieldByName("DATAMATRICULA").asDateTime().date() <= *limite_;
    }

    // A student without a grade row of the semester has no points to compare and is
    // listed: leaving out someone who may need the semester's lessons is the worse error.
    bool abaixoDoLimite(const std::string& chamada, int32_t aluno) {
        // The grade row is found by class, call number, student and period, with a partial,
        // case-insensitive key. The comparison is strict: with a limit of 36, a student at 35.9 is
        // listed and one at exactly 36 is left out.
        DataSet& notas = dm_.Cds_Notas;
        if (!notas.active() ||
            !notas.locate("ID_TURMA;CHAMADA;ID_ALUNO;BIMESTRE",
                          {Value(ctx_.selection.idTurma), Value(chamada), Value(aluno), Value(bimestre_)},
                          {.caseInsensitive = true, .partialKey = true}))
            return true;
        return Pontos(notas.FieldByName("PONTOS")) < limiteSemestre_;
    }

    // A transferred student's DATAMOVIMENTO comes from the typed movement text and the settings'
    // year; anyone else gets the enrolment date.
    void linhaDoAluno(const std::string& chamada) override {
        DataSet& e = dm_.Cds_EnturmacaoAluno;
        DataSet& f = dm_.Cds_DigitacaoPresenca;
        DataSet& r = dm_.Cds_Remanejamento;
        const int32_t aluno = novaLinhaDoAluno(chamada);
        f.FieldByName("ID_MATERIA").setAsInteger(ctx_.selection.idMateria);
        f.FieldByName("MOVIMENTO").setValue(e.FieldByName("MOVIMENTO").value());
        f.FieldByName("DATAMATRICULA").setValue(e.FieldByName("DATAMATRICULA").value());
        const bool transferido = e.FieldByName("TRANSFERIDO").asInteger() == 1;
        std::string s;
        if (remanejamento(chamada))
            s = SituacaoDoAluno(transferido, r.FieldByName("RESULTADO").asString(),
                                r.FieldByName("DATAREM").asDateTime());
        if (transferido) {
            const std::string movimento = e.FieldByName("DATAMOVIMENTO").asString();
            if (!movimento.empty())
                f.FieldByName("DATAMOVIMENTO")
                    .setValue(DataDoMovimento(movimento, dm_.Cds_Configuracao.FieldByName("ANO").asString()));
        } else {
            f.FieldByName("DATAMOVIMENTO").setValue(e.FieldByName("DATAMATRICULA").value());
        }
        // Only a transferred student keeps the relocation situation. Any result other than
        // TRANSFERIDO or DESISTENTE then replaces it with SituacaoComResultado.
        f.FieldByName("SITUACAO").setAsString(transferido ? s : std::string());
        f.FieldByName("DATAAULA").setAsDateTime(dataAula_);
        const std::string resultado = e.FieldByName("RESULTADO").asString();
        f.FieldByName("RESULTADO").setAsString(resultado);
        if (resultado != "TRANSFERIDO" && resultado != "DESISTENTE")
            f.FieldByName("SITUACAO")
                .setAsString(
                    SituacaoComResultado(s, resultado, e.FieldByName("RECLASSIFICADO").asInteger() == 1));
        // The presence part is filled before post, because Adiciona_Presenca writes into the row
        // still being appended.
        Adiciona_Presenca(dm_, aluno, germinada_, chamada, dataAula_);
        f.post();
    }

    std::string bimestre_;           // period code of the sheet
    DateTime dataAula_;              // lesson date
    int32_t germinada_;              // lesson number of the day
    std::optional<DateTime> limite_; // last enrolment date listed; none: nobody is left out
    Currency limiteSemestre_;        // "R"/"F": points a listed student stays below
};

} // namespace

// AbreFolha makes sure the fields and index exist; closing the sheet then drops its rows.
void Limpa_DigitacaoPresenca(TDM& dm) {
    AbreFolha(dm.Cds_DigitacaoPresenca);
    dm.Cds_DigitacaoPresenca.close();
}

// Cds_Notas and the positioned Cds_Aulas row that semester periods need are not read here; the
// caller provides them.
void Leituras_PresencadaTurma(TDM& dm, const ClassContext& ctx, const std::string& fBIMESTRE,
                              DateTime fDATAAULA) {
    const LoginContext& login = ctx.login;
    const ClassSelection& selecao = ctx.selection;
    dm.Cds_Dados_RemanejamentoANO(login.idEmpresa, login.idExercicio);
    dm.Cds_Dados_ConfiguracaodoAno(login.idEmpresa, login.idExercicio);
    dm.Cds_Dados_EnturmcaoAlunoporTurma(login.idEmpresa, login.idExercicio, selecao.idTurma);
    dm.Cds_Dados_AlunoMateriaTurma(login.idEmpresa, login.idExercicio, selecao.idTurma, selecao.idMateria);
    dm.Cds_Dados_Presenca(login.idEmpresa, login.idExercicio, selecao.idTurma, selecao.idMateria, fBIMESTRE,
                          fDATAAULA);
}

ChamadasIgnoradas Monta_PresencaLida(TDM& dm, const ClassContext& ctx, const std::string& fBIMESTRE,
                                     DateTime fDATAAULA, int32_t fGERMINADA) {
    AbreFolha(dm.Cds_DigitacaoPresenca);
    return Montagem(dm, ctx, fBIMESTRE, fDATAAULA, fGERMINADA).percorre();
}

ChamadasIgnoradas Monta_PresencadaTurma(TDM& dm, const ClassContext& ctx, const std::string& fBIMESTRE,
                                        DateTime fDATAAULA, int32_t fGERMINADA) {
    // The five reads travel in one round trip before the walk builds the sheet over them.
    dm.fetchTogether([&] { Leituras_PresencadaTurma(dm, ctx, fBIMESTRE, fDATAAULA); });
    return Monta_PresencaLida(dm, ctx, fBIMESTRE, fDATAAULA, fGERMINADA);
}

void Adiciona_Presenca(TDM& dm, int32_t fIDALUNO, int32_t fGERMINADA, const std::string& fCHAMADA,
                       DateTime fDATAAULA) {
    DataSet& p = dm.Cds_Presenca;
    DataSet& f = dm.Cds_DigitacaoPresenca;
    // The lookup is by student, lesson number and call number, with a partial, case-insensitive
    // key. A found row gives its code (null reads as present), date, flags and lesson number.
    if (p.locate("ID_ALUNO;GERMINADA;CHAMADA", {Value(fIDALUNO), Value(fGERMINADA), Value(fCHAMADA)},
                 {.caseInsensitive = true, .partialKey = true})) {
        const Field& presente = p.FieldByName("PRESENTE");
        f.FieldByName("PRESENTE").setAsInteger(presente.isNull() ? Presente::Presenca : presente.asInteger());
        f.FieldByName("DATAAULA").setValue(p.FieldByName("DATAAULA").value());
        f.FieldByName("FECHADO").setValue(p.FieldByName("FECHADO").value());
        f.FieldByName("LANCADO").setValue(p.FieldByName("LANCADO").value());
        f.FieldByName("GERMINADA").setValue(p.FieldByName("GERMINADA").value());
        return;
    }
    // The lesson's own flags: those of the stored row the cursor stands on.
    const bool stored = !p.isEmpty();
    f.FieldByName("PRESENTE").setAsInteger(Presente::Presenca);
    f.FieldByName("DATAAULA").setAsDateTime(fDATAAULA);
    // When Cds_Presenca is empty the flags are 0; otherwise a new student inherits, for example,
    // LANCADO 1 from a lesson already carried.
    f.FieldByName("FECHADO").setAsInteger(stored ? p.FieldByName("FECHADO").asInteger() : 0);
    f.FieldByName("LANCADO").setAsInteger(stored ? p.FieldByName("LANCADO").asInteger() : 0);
    f.FieldByName("GERMINADA").setAsInteger(fGERMINADA);
}

} // namespace cadernal
