/*
 * Builds the grade stub of one period from the grade sheet. MontaDiarioCanhoto first decides from
 * the subject which of the twenty columns exist, then walks the sheet once, making one row per
 * sheet row through Linha. Linha asks the membership rule how the row prints, fills the cells of
 * the periods up to the chosen one and adds the tear-off's grade, absences and result. The list is
 * then completed to call number 50. The table kColunas is indexed in step with
 * DiarioCanhoto::colunas and LinhaCanhoto::celulas, so the three must keep the same order.
 */
#include "reports/diario_canhoto.h"

#include "classroom/period_rules.h"
#include "dataset/controls_suspended.h"

#include <vector>

namespace cadernal {

namespace {

// The periods in the order the stub accumulates them.
const std::string kOrdem = "12R34FO";

// 0 for no period; a column prints from its period on.
size_t Ordem(const std::string& bimestre) {
    // A one-character period's place in kOrdem plus one, e.g. "3" sits at index 3 and gives 4, "R"
    // gives 3, "O" gives 7; an empty, longer or unlisted period gives 0.
    const size_t at = bimestre.size() == 1 ? kOrdem.find(bimestre[0]) : std::string::npos;
    return at == std::string::npos ? 0 : at + 1;
}

// Decides in TemColuna whether a subject has the column.
enum class Tipo { Falta, Bimestre, Recuperacao, Semestre, RecuperacaoSemestral, Final };

struct Coluna {
    const char* titulo;
    Tipo tipo;
    int bimestre;         // 1 to 4 for a bimester's columns
    const char* periodo;  // the period it prints from
    const char* pontos;   // the sheet's field: absences, or points ...
    const char* conceito; // ... with the concept's
};

// The first kFaltasDoCanhoto entries are the absence columns and the only ones with a null
// conceito; Celula tells absences from grades by that null, and Linha hides everything from index
// 5 on under a banner.
constexpr Coluna kColunas[kColunasDoCanhoto] = {
    {"F1", Tipo::Falta, 1, "1", "FALTAS1", nullptr},
    {"F2", Tipo::Falta, 2, "2", "FALTAS2", nullptr},
    {"F3", Tipo::Falta, 3, "3", "FALTAS3", nullptr},
    {"F4", Tipo::Falta, 4, "4", "FALTAS4", nullptr},
    {"Fal.", Tipo::Final, 0, "O", "FALTAST", nullptr},
    {"1º B", Tipo::Bimestre, 1, "1", "PONTOS1", "PONTOC1"},
    {"Rec.", Tipo::Recuperacao, 1, "1", "PONTOS1R", "PONTOC1R"},
    {"2º B.", Tipo::Bimestre, 2, "2", "PONTOS2", "PONTOC2"},
    {"Rec.", Tipo::Recuperacao, 2, "2", "PONTOS2R", "PONTOC2R"},
    {"1º S.", Tipo::Semestre, 0, "R", "PONTOSS1", "PONTOCS1"},
    {"Rec.", Tipo::RecuperacaoSemestral, 0, "R", "PONTOSS1R", "PONTOCS1R"},
    {"3º B.", Tipo::Bimestre, 3, "3", "PONTOS3", "PONTOC3"},
    {"Rec.", Tipo::Recuperacao, 3, "3", "PONTOS3R", "PONTOC3R"},
    {"4º B.", Tipo::Bimestre, 4, "4", "PONTOS4", "PONTOC4"},
    {"Rec.", Tipo::Recuperacao, 4, "4", "PONTOS4R", "PONTOC4R"},
    {"2º S.", Tipo::Semestre, 0, "F", "PONTOSS2", "PONTOCS2"},
    {"Rec.", Tipo::RecuperacaoSemestral, 0, "F", "PONTOSS2R", "PONTOCS2R"},
    {"Total", Tipo::Final, 0, "O", "PONTOST", "PONTOCT"},
    {"1ºOp", Tipo::Final, 0, "O", "PONTOST1", "PONTOCT1"},
    {"2ºOp", Tipo::Final, 0, "O", "PONTOST2", "PONTOCT2"},
};

// For example, with quantBim 3, F4, 4º B. and its Rec. drop out, and so do both semesters and
// their recoveries; the final columns always stay.
bool TemColuna(const Coluna& c, const MateriaDoCanhoto& m) {
    switch (c.tipo) {
    case Tipo::Falta:
    case Tipo::Bimestre:
        return c.bimestre <= m.quantBim;
    case Tipo::Recuperacao:
        return c.bimestre <= m.quantBim && m.fechamentoBimestral;
    case Tipo::Semestre:
    case Tipo::RecuperacaoSemestral:
        // Semesters are made of four bimesters: a shorter subject has none.
        return m.quantBim == 4 && m.fechamentoSemestral;
    case Tipo::Final:
        return true;
    }
    return false;
}

// A null field prints nothing; any other value prints as a currency with one decimal.
std::string Pontos(const Field& field) {
    return field.isNull() ? std::string() : field.asCurrency().text(1);
}

// An absence column prints its count whatever `poncon` says; a grade column prints points for "P",
// the concept for "C" and nothing otherwise.
std::string Celula(const DataSet& folha, const Coluna& c, const std::string& poncon) {
    if (!c.conceito) {
        const Field& faltas = folha.FieldByName(c.pontos);
        return faltas.isNull() ? std::string() : std::to_string(faltas.asInteger());
    }
    if (poncon == "P")
        return Pontos(folha.FieldByName(c.pontos));
    if (poncon == "C")
        return folha.FieldByName(c.conceito).asString();
    return {};
}

// A grade of the tear-off: the points when present, else the concept.
std::string NotaOuConceito(const DataSet& folha, const std::string& pontos, const std::string& conceito) {
    const std::string p = Pontos(folha.FieldByName(pontos));
    // The concept is read only when Pontos gives empty.
    return p.empty() ? folha.FieldByName(conceito).asString() : p;
}

// The tear-off's grade of the period, with its recovery or the final opportunities after "/".
std::string NotaDoCanhoto(const DataSet& folha, const std::string& bimestre) {
    // The period picks the fields' suffix: "2" reads PONTOS2 and PONTOS2R, "R" reads PONTOSS1 and
    // PONTOSS1R, "F" reads PONTOSS2 and PONTOSS2R; "O" reads the totals below and any other period
    // gives an empty grade.
    std::string sufixo;
    std::vector<std::string> depois;
    if (PeriodoBimestral(bimestre))
        sufixo = bimestre;
    else if (bimestre == "R")
        sufixo = "S1";
    else if (bimestre == "F")
        sufixo = "S2";
    else if (bimestre != "O")
        return {};
    std::string nota;
    if (bimestre == "O") {
        nota = NotaOuConceito(folha, "PONTOST", "PONTOCT");
        depois = {NotaOuConceito(folha, "PONTOST1", "PONTOCT1"),
                  NotaOuConceito(folha, "PONTOST2", "PONTOCT2")};
    } else {
        nota = NotaOuConceito(folha, "PONTOS" + sufixo, "PONTOC" + sufixo);
        depois = {NotaOuConceito(folha, "PONTOS" + sufixo + "R", "PONTOC" + sufixo + "R")};
    }
    // An empty later grade is skipped, so 18.0 with a recovery of 22.0 gives "18.0/22.0" and
    // without one stays "18.0".
    for (const std::string& d : depois)
        if (!d.empty())
            nota += "/" + d;
    return nota;
}

std::string FaltasDoCanhoto(const DataSet& folha, const std::string& bimestre) {
    // The absence field follows the same periods as the grades: FALTAS1 to FALTAS4, FALTASS1,
    // FALTASS2 and FALTAST; an unknown period or a null field gives empty.
    const std::string campo = PeriodoBimestral(bimestre) ? "FALTAS" + bimestre
                              : bimestre == "R"          ? "FALTASS1"
                              : bimestre == "F"          ? "FALTASS2"
                              : bimestre == "O"          ? "FALTAST"
                                                         : "";
    if (campo.empty() || folha.FieldByName(campo).isNull())
        return {};
    return std::to_string(folha.FieldByName(campo).asInteger());
}

// Reads the sheet's current row only; MontaDiarioCanhoto moves the cursor between calls.
LinhaCanhoto Linha(TDM& dm, int32_t idTurma, const MateriaDoCanhoto& materia, const DiarioCanhoto& diario,
                   const std::string& bimestre, DateTime corte) {
    const DataSet& folha = dm.Cds_DigitacaoNota;
    LinhaCanhoto linha;
    linha.chamada = folha.FieldByName("CHAMADA").asString();
    const LinhaDoDiario situacao = SituacaoNoDiario(dm.Cds_Remanejamento, idTurma, linha.chamada,
                                                    folha.FieldByName("RESULTADO").asString(),
                                                    folha.FieldByName("DATAMATRICULA").value(), corte);
    linha.tipo = situacao.tipo;
    // An empty row keeps only its call number.
    if (situacao.tipo == LinhaDoDiario::Tipo::Vazia)
        return linha;
    linha.nome = folha.FieldByName("NOME").asString();
    const bool riscada = situacao.tipo == LinhaDoDiario::Tipo::Riscada;
    if (riscada && !situacao.faixa.empty())
        linha.faixa = "========== " + situacao.faixa + " ==========";
    // A column prints only when its period comes no later than the chosen one: for "R" (3) the
    // columns of "1", "2" and "R" print but not those of "3" (4); "O" columns print only for "O";
    // an unknown period prints none.
    const size_t ate = Ordem(bimestre);
    for (int i = 0; i < kColunasDoCanhoto; ++i) {
        const Coluna& c = kColunas[i];
        // Under the banner only the absences print.
        const bool coberta = riscada && i >= kFaltasDoCanhoto;
        // `diario.colunas` must already be set, which is why MontaDiarioCanhoto fills it before
        // the walk.
        if (diario.colunas[size_t(i)] && !coberta && Ordem(c.periodo) <= ate)
            linha.celulas[size_t(i)] = Celula(folha, c, materia.poncon);
    }
    // The tear-off is filled for every row that is not empty, a struck row included.
    linha.nota = NotaDoCanhoto(folha, bimestre);
    linha.faltas = FaltasDoCanhoto(folha, bimestre);
    linha.resultado = folha.FieldByName("RESULTADO").asString();
    return linha;
}

} // namespace

// Expects 0 to kColunasDoCanhoto - 1; the index is not checked.
std::string TituloDaColuna(int coluna) {
    return kColunas[coluna].titulo;
}

DateTime DataDeCorteDoCanhoto(const DataSet& configuracao, const std::string& bimestre,
                              const std::string& anoLetivo) {
    // The final result stands on the fourth bimester's diary date.
    const std::string diario = bimestre == "O" ? "4" : bimestre;
    // Only a bimester period has a diary date; a missing date or one not above zero falls through
    // to the year's end.
    if (PeriodoBimestral(diario))
        if (const auto data = DataDiario(configuracao, diario); data && data->toDouble() > 0)
            return *data;
    // The school year's, not the computer's: a stub printed in January belongs to the year before.
    if (const auto fim = DateTime::parse("31/12/" + anoLetivo))
        return *fim;
    // Reached only when "31/12/" plus the year does not parse.
    return DateTime::fromDate(9999, 12, 31); // a year nobody named leaves nobody out
}

std::string BimestreDoCanhoto(const std::string& bimestre) {
    if (bimestre == "R")
        return "1º S";
    if (bimestre == "F")
        return "2º S";
    // Any other period, "1" to "4" among them, prints as given.
    return bimestre == "O" ? "Final" : bimestre;
}

DiarioCanhoto MontaDiarioCanhoto(TDM& dm, int32_t idTurma, const MateriaDoCanhoto& materia,
                                 const std::string& bimestre, DateTime corte) {
    DiarioCanhoto diario;
    // Decided once per subject, before the rows, since Linha reads these flags for every cell.
    for (int i = 0; i < kColunasDoCanhoto; ++i)
        diario.colunas[size_t(i)] = TemColuna(kColunas[i], materia);
    DataSet& folha = dm.Cds_DigitacaoNota;
    if (folha.active()) {
        const ControlsSuspended suspensos(folha); // the grid over the sheet need not follow the walk
        // Each position of the sheet's cursor becomes one row, in the sheet's order.
        for (folha.first(); !folha.eof(); folha.next())
            diario.linhas.push_back(Linha(dm, idTurma, materia, diario, bimestre, corte));
        // Leaves the sheet back on its first row after the walk.
        folha.first();
    }
    CompletaListaDoDiario(diario.linhas);
    return diario;
}

bool ConferenciaDoCanhoto(DataSet& distribuicao, int32_t idMateria, const std::string& poncon,
                          const std::string& bimestre) {
    // A concept subject, the final result and an unknown period answer no without consulting the
    // distribution.
    if (poncon != "P" || bimestre == "O" || Ordem(bimestre) == 0)
        return false;
    return PeriodoAberto(distribuicao, idMateria);
}

} // namespace cadernal
