/*
 * Builds the stub's summary from lists already read. It locates the subject, finds the lessons row
 * through LocalizaLinhaDeAulas, and turns the planned and given counts into texts and totals. It
 * then reads the delivered flags, takes each delivered bimester's maximum from the subject's own
 * lessons row, and fills the legend with concepts or points. The subject list's bookmark is
 * restored, and Cds_Aulas is finally repositioned on the subject.
 */
#include "grades/stub_summary.h"

#include "grades/grade_sheet_builder.h"
#include "grading/pass_mark_rules.h"

namespace cadernal {

namespace {

int N(const std::optional<int>& n) {
    return n.value_or(0);
}

// A null count becomes none, so the summary shows "" rather than 0.
std::optional<int> Contagem(const Field& f) {
    return f.isNull() ? std::nullopt : std::optional<int>(f.asInteger());
}

} // namespace

bool LocalizaLinhaDeAulas(TDM& dm, const ClassContext& ctx, bool digitaFalta) {
    DataSet& aulas = dm.Cds_Aulas;
    DataSet& materias = dm.Cds_MateriaProfessor;
    if (!aulas.active())
        return false;
    const Value turma(ctx.selection.idTurma);
    if (digitaFalta)
        return aulas.locate("ID_TURMA;ID_MATERIA", {turma, Value(ctx.selection.idMateria)});
    // Counted from attendance: the lessons are the class's, kept on the first subject of the
    // teacher's that counts them and has lessons planned in any bimester.
    const Bookmark materia = materias.bookmark();
    bool achou = false;
    // The break leaves Cds_Aulas on the found row; letting the loop step with next() would move it
    // past that row.
    for (aulas.first(); !aulas.eof() && !achou; aulas.next()) {
        if (aulas.FieldByName("ID_TURMA").asInteger() != ctx.selection.idTurma)
            continue;
        bool previstas = false;
        for (int n = 1; n <= 4; ++n)
            previstas = previstas || aulas.FieldByName("AULASPREVISTAS" + std::to_string(n)).asInteger() > 0;
        // The matching subject must count absences from attendance (DIGFALTAGRA 0), which is
        // checked in the teacher's list rather than in the lessons.
        achou = previstas && materias.locate("ID_TURMA;ID_MATERIA;DIGFALTAGRA",
                                             {turma, aulas.FieldByName("ID_MATERIA").value(), Value(0)});
        if (achou)
            break;
    }
    materias.gotoBookmark(materia);
    return achou;
}

TotaisDeAulas SomaAulas(const std::array<std::optional<int>, 4>& a) {
    TotaisDeAulas t;
    if (N(a[0]) >= 1 || N(a[1]) >= 1)
        t.semestre1 = std::to_string(N(a[0]) + N(a[1]));
    if (N(a[2]) >= 1 || N(a[3]) >= 1)
        t.semestre2 = std::to_string(N(a[2]) + N(a[3]));
    // For example, {0, 3, 0, 0} gives semestre1 "3" and an empty year. {0, 3, 4, 0} gives the year
    // "7".
    if (N(a[0]) >= 1 || N(a[3]) >= 1 || (N(a[1]) >= 1 && N(a[2]) >= 1))
        t.ano = std::to_string(N(a[0]) + N(a[1]) + N(a[2]) + N(a[3]));
    return t;
}

ResumoDoCanhoto Monta_AulasPrevistaeDadas(TDM& dm, const ClassContext& ctx) {
    ResumoDoCanhoto r;
    if (!LocalizaMateriaDoCanhoto(dm, ctx))
        return r;
    const DataSet& m = dm.Cds_MateriaProfessor;
    const int digfaltagra = m.FieldByName("DIGFALTAGRA").asInteger();
    const std::string poncon = m.FieldByName("PONCON").asString();
    const DataSet& aulas = dm.Cds_Aulas;
    // Any other DIGFALTAGRA value skips the lessons, leaving every count and total as "".
    if ((digfaltagra == 0 || digfaltagra == 1) && LocalizaLinhaDeAulas(dm, ctx, digfaltagra == 1)) {
        std::array<std::optional<int>, 4> previstas, dadas;
        for (int n = 1; n <= 4; ++n) {
            previstas[n - 1] = Contagem(aulas.FieldByName("AULASPREVISTAS" + std::to_string(n)));
            dadas[n - 1] = Contagem(aulas.FieldByName("AULASDADAS" + std::to_string(n)));
            r.previstas[n - 1] = previstas[n - 1] ? std::to_string(*previstas[n - 1]) : std::string();
            r.dadas[n - 1] = dadas[n - 1] ? std::to_string(*dadas[n - 1]) : std::string();
        }
        r.totalPrevistas = SomaAulas(previstas);
        r.totalDadas = SomaAulas(dadas);
    }
    // The maxima are the subject's own, whichever row gave the lessons.
    const bool comAulas = dm.Cds_Aulas.active() &&
                          dm.Cds_Aulas.locate("ID_TURMA;ID_MATERIA",
                                              {Value(ctx.selection.idTurma), Value(ctx.selection.idMateria)});
    for (int n = 1; n <= 4; ++n) {
        // Only a flag of exactly 1 counts as delivered.
        r.entregue[n - 1] = m.FieldByName("BIMESTRE" + std::to_string(n)).asInteger() == 1 ? 1 : 0;
        // The maximum is read only when the subject's own row was found; otherwise it stays none
        // and later drops out of the legend and the pass marks.
        if (r.entregue[n - 1] == 1 && comAulas)
            r.maximosEntregues[n - 1] = aulas.FieldByName("PONTOS" + std::to_string(n)).asCurrency();
    }
    if (poncon == "C") {
        DataSet& c = dm.Cds_Conceitos;
        size_t i = 0;
        // At most six concepts are taken, in table order; an inactive table leaves the legend
        // empty.
        if (c.active())
            for (c.first(); !c.eof() && i < r.legenda.size(); c.next(), ++i)
                r.legenda[i] = {c.FieldByName("LETCON").asString(), c.FieldByName("DESCON").asString()};
    } else if (poncon == "P") {
        // Points fill slots 0 to 3 only for delivered bimesters, and their sum is the distributed
        // points.
        for (int n = 1; n <= 4; ++n)
            if (r.maximosEntregues[n - 1])
                r.legenda[n - 1] = {r.maximosEntregues[n - 1]->text(0),
                                    "Pontos " + std::to_string(n) + "º Bimestre"};
        r.pontosDistribuidos = PontosDistribuidosNoAno(r.maximosEntregues);
    }
    return r;
}

} // namespace cadernal
