/*
 * Lays out a class diary with a tear-off grade stub once, then fills it on each print run. The
 * constructor builds a page header that carries both the diary's and the stub's titles, plus one
 * detail band that is reused for every student row. Before each run,
 * QuickDiarioNotaCanhoto50BeforePrint reads the teacher's subject row, builds `diario_` with
 * MontaDiarioCanhoto and fills the header captions. The report then calls
 * QuickDiarioNotaCanhoto50NeedData once per row. That call rewrites the detail band's captions,
 * height, visibility and page break from `diario_`, advancing the cursor `linha_`. The callbacks
 * rely on `detalhe_` and `rodape_`, which criaDetalhe sets in the constructor.
 */
#include "reports/frm_quick_diario_nota_canhoto50.h"

#include "classroom/period_rules.h"
#include "report/label.h"
#include "report/report_preview.h"
#include "report/shape.h"
#include "reports/diary_periods.h"
#include "reports/report_labels.h"

namespace cadernal {

using report::Band;
using report::BandKind;
using report::Label;
using report::Shape;
using report::ShapeKind;
using report::TextStyle;

namespace {

// Heights in the screen units the layout was drawn in (96 a inch).
constexpr double kUnidade = 25.4 / 96;
constexpr double kLinha = 15 * kUnidade;  // an ordinary row, about 4 mm
constexpr double kRodape = 95 * kUnidade; // the row that closes the list, about 25 mm
// The header is 36 mm tall. The school and class text fills the top, the group titles run from 27
// to kTitulos (3.5 mm), and the column titles run from kTitulos to 36 (5.5 mm).
constexpr double kCabecalho = 36;
constexpr double kTitulos = 30.5; // where the column titles start

// The class diary on the left four fifths, the tear-off stub on the right fifth.
constexpr double kDiario = 151;  // the diary's right edge
// The 2 mm between kDiario and kCanhoto (151 to 153) stay blank, so the stub's frame and lines
// never touch the diary's.
constexpr double kCanhoto = 153; // the stub's left edge
constexpr double kLargura = 190;
constexpr double kNome = 6;                                          // the name's column
constexpr double kColunas = 44;                                      // where the period columns start
// The period columns share the 107 mm from 44 to 151 evenly, so every column narrows as
// kColunasDoCanhoto grows.
constexpr double kColuna = (kDiario - kColunas) / kColunasDoCanhoto; // a period column's width

// The stub's columns: number, grade, absences, result.
constexpr double kNotaX = kCanhoto + 5;
// The stub's number column runs 153 to 158 (5 mm), the grade 158 to 172 (14 mm), the absences 172
// to 177 (5 mm) and the result 177 to 190 (13 mm).
constexpr double kFaltasX = kNotaX + 14;
constexpr double kResultadoX = kFaltasX + 5;

using diario::Nome;
using diario::Q;
using diario::Rotulo;

// Gives the rectangle of period column i in band coordinates. Column 0 starts at kColunas (44),
// and each following column sits one kColuna further right.
QRectF Coluna(int i, double y, double h) {
    return QRectF(kColunas + i * kColuna, y, kColuna, h);
}

} // namespace

TFrmQuickDiarioNotaCanhoto50::TFrmQuickDiarioNotaCanhoto50(TDM& dm, ClassContext ctx)
    : dm_(dm), ctx_(std::move(ctx)) {
    report_.setTitle(QStringLiteral("Brivane"));
    criaCabecalho();
    criaDetalhe();
    // beforePrint runs once per print run and rebuilds `diario_` and the cursor. needData runs
    // once per detail row and consumes that cursor; returning false ends the rows.
    report_.beforePrint = [this](report::Report&) { QuickDiarioNotaCanhoto50BeforePrint(); };
    report_.setNeedData([this] { return QuickDiarioNotaCanhoto50NeedData(); });
}

void TFrmQuickDiarioNotaCanhoto50::criaCabecalho() {
    Band& b = report_.addBand(BandKind::PageHeader, QStringLiteral("QRBand1"), kCabecalho);
    const TextStyle normal{.points = 6.5};
    const TextStyle negrito{.points = 6.5, .bold = true};
    // This frame spans only the diary's width. The stub gets its own frame in
    // criaCabecalhoDoCanhoto.
    b.add<Shape>(QStringLiteral("QrMolduraDiario"), QRectF(0, 0, kDiario, kCabecalho), ShapeKind::Rectangle);
    b.add<Label>(QStringLiteral("QrEscola"), QRectF(1, 1, 100, 5), QString(),
                 TextStyle{.points = 10, .bold = true, .italic = true}, Qt::AlignHCenter | Qt::AlignVCenter);
    b.add<Label>(QStringLiteral("QrConferencia"), QRectF(102, 1, 48, 5),
                 QStringLiteral("DIÁRIO PARA CONFERÊNCIA"), TextStyle{.points = 8, .bold = true},
                 Qt::AlignHCenter | Qt::AlignVCenter);
    // Only the bold captions carry fixed text here. The value labels are created empty and are
    // filled by preencheCabecalho.
    Rotulo(b, "QrRotuloEnsino", 1, 7, 11, QStringLiteral("Ensino:"), negrito);
    Rotulo(b, "QrEnsino", 12, 7, 60, {}, normal);
    Rotulo(b, "QrRotuloSerie", 75, 7, 10, QStringLiteral("Série:"), negrito);
    Rotulo(b, "QrSerie", 85, 7, 65, {}, normal);
    Rotulo(b, "QrRotuloTurma", 1, 11, 11, QStringLiteral("Turma:"), negrito);
    Rotulo(b, "QrTurma", 12, 11, 40, {}, normal);
    Rotulo(b, "QrRotuloBim", 55, 11, 8, QStringLiteral("Bim.:"), negrito);
    Rotulo(b, "QrBim", 63, 11, 12, {}, normal);
    Rotulo(b, "QrRotuloTurno", 75, 11, 10, QStringLiteral("Turno:"), negrito);
    Rotulo(b, "QrTurno", 85, 11, 65, {}, normal);
    Rotulo(b, "QrRotuloAno", 1, 15, 16, QStringLiteral("Ano Letivo:"), negrito);
    Rotulo(b, "QrAnoLetivo", 17, 15, 20, {}, normal);
    Rotulo(b, "QrRotuloDisciplina", 40, 15, 15, QStringLiteral("Disciplina:"), negrito);
    Rotulo(b, "QrDisciplina", 55, 15, 95, {}, normal);
    Rotulo(b, "QrRotuloProf", 1, 19, 9, QStringLiteral("Prof.:"), negrito);
    Rotulo(b, "QrProfessor", 10, 19, 80, {}, normal);
    Rotulo(b, "QrEmissao", 92, 19, 58, {}, TextStyle{.points = 6});
    Rotulo(b, "QrObservacao", 1, 23, 149,
           QStringLiteral("Observação: Atenção favor preencher as AULAS PREVISTAS e AULAS DADAS."),
           TextStyle{.points = 6, .italic = true});

    // The group titles over the absences and the grades, then a title a column.
    constexpr double y = 27;
    // The line at y = 27 tops the group titles. FALTAS covers the first kFaltasDoCanhoto period
    // columns, and NOTAS covers the rest, up to kDiario.
    b.add<Shape>(QStringLiteral("QrLinhaGrupos"), QRectF(0, y, kDiario, 0), ShapeKind::HorizontalLine);
    b.add<Label>(QStringLiteral("QrFaltasGrupo"),
                 QRectF(kColunas, y, kFaltasDoCanhoto * kColuna, kTitulos - y), QStringLiteral("FALTAS"),
                 negrito, Qt::AlignCenter);
    b.add<Label>(QStringLiteral("QrNotasGrupo"),
                 QRectF(kColunas + kFaltasDoCanhoto * kColuna, y,
                        (kColunasDoCanhoto - kFaltasDoCanhoto) * kColuna, kTitulos - y),
                 QStringLiteral("NOTAS"), negrito, Qt::AlignCenter);
    b.add<Shape>(QStringLiteral("QrLinhaTitulos"), QRectF(0, kTitulos, kDiario, 0),
                 ShapeKind::HorizontalLine);
    constexpr double h = kCabecalho - kTitulos;
    b.add<Label>(QStringLiteral("QrTitNumero"), QRectF(0, kTitulos, kNome, h), QStringLiteral("Nº"), negrito,
                 Qt::AlignCenter);
    b.add<Label>(QStringLiteral("QrTitNome"), QRectF(kNome + 1, kTitulos, kColunas - kNome - 1, h),
                 QStringLiteral("NOME DO ALUNO"), negrito);
    b.add<Shape>(QStringLiteral("QrTitSepNome"), QRectF(kNome, kTitulos, 0, h), ShapeKind::VerticalLine);
    const TextStyle titulo{.points = 4.5, .bold = true};
    for (int i = 0; i < kColunasDoCanhoto; ++i) {
        // Each column's left line starts at the group line. The lines at the first column and at
        // the first grade column are 0.2 thick to mark each group's left edge; the others are 0.1.
        b.add<Shape>(Nome("QrTitSep", i), QRectF(kColunas + i * kColuna, y, 0, kCabecalho - y),
                     ShapeKind::VerticalLine, i == 0 || i == kFaltasDoCanhoto ? 0.2 : 0.1);
        // A title is created for every column here. preencheCabecalho then hides the titles of the
        // columns `diario_` leaves out.
        b.add<Label>(Nome("QrTit", i), Coluna(i, kTitulos, h), Q(TituloDaColuna(i)), titulo, Qt::AlignCenter);
    }
    criaCabecalhoDoCanhoto(b);
}

// Draws the stub's header in the same page-header band, right of kCanhoto, so it prints on every
// page beside the diary's header.
void TFrmQuickDiarioNotaCanhoto50::criaCabecalhoDoCanhoto(Band& b) {
    const TextStyle normal{.points = 6};
    const TextStyle negrito{.points = 6, .bold = true};
    // The stub's captions sit in two columns, one starting at x (154) and one at meio (172). Each
    // value is placed right after its caption.
    constexpr double x = kCanhoto + 1;
    constexpr double meio = kCanhoto + 19;
    b.add<Shape>(QStringLiteral("QrMolduraCanhoto"), QRectF(kCanhoto, 0, kLargura - kCanhoto, kCabecalho),
                 ShapeKind::Rectangle);
    Rotulo(b, "QrRotuloEnsino1", x, 1, 9, QStringLiteral("Ensino:"), negrito);
    Rotulo(b, "QrEnsino1", x + 9, 1, 8, {}, normal);
    Rotulo(b, "QrRotuloBim1", meio, 1, 7, QStringLiteral("Bim.:"), negrito);
    Rotulo(b, "QrBim1", meio + 7, 1, 11, {}, normal);
    Rotulo(b, "QrRotuloTurno1", x, 5, 9, QStringLiteral("Turno:"), negrito);
    Rotulo(b, "QrTurno1", x + 9, 5, 8, {}, normal);
    Rotulo(b, "QrRotuloSerie1", meio, 5, 8, QStringLiteral("Série:"), negrito);
    Rotulo(b, "QrSerie1", meio + 8, 5, 10, {}, normal);
    Rotulo(b, "QrRotuloDisc1", x, 9, 11, QStringLiteral("C.Disc.:"), negrito);
    Rotulo(b, "QrDisc1", x + 11, 9, 6, {}, normal);
    Rotulo(b, "QrRotuloProf1", meio, 9, 11, QStringLiteral("C.Prof.:"), negrito);
    Rotulo(b, "QrProf1", meio + 11, 9, 7, {}, normal);
    Rotulo(b, "QrRotuloTurma1", x, 13, 9, QStringLiteral("Turma:"), negrito);
    Rotulo(b, "QrTurma1", x + 9, 13, 27, {}, normal);
    Rotulo(b, "QrRotuloAP", x, 17, 6, QStringLiteral("A.P."), negrito);
    Rotulo(b, "QrAP", x + 6, 17, 10, {}, normal);
    Rotulo(b, "QrRotuloAD", meio, 17, 6, QStringLiteral("A.D."), negrito);
    Rotulo(b, "QrAD", meio + 6, 17, 10, {}, normal);

    const TextStyle titulo{.points = 5.5, .bold = true};
    constexpr double h = kCabecalho - kTitulos;
    // The stub's titles start 3 mm above the diary's, at 27.5, and run down to 36 (8.5 mm). Only
    // the grade column splits that height: Total on top and the period title below it.
    b.add<Shape>(QStringLiteral("QrLinhaTitulos1"), QRectF(kCanhoto, kTitulos - 3, kLargura - kCanhoto, 0),
                 ShapeKind::HorizontalLine);
    b.add<Label>(QStringLiteral("QrTitNumero1"), QRectF(kCanhoto, kTitulos - 3, kNotaX - kCanhoto, h + 3),
                 QStringLiteral("Nº"), titulo, Qt::AlignCenter);
    b.add<Label>(QStringLiteral("QrTitTotal"), QRectF(kNotaX, kTitulos - 3, kFaltasX - kNotaX, 3),
                 QStringLiteral("Total"), titulo, Qt::AlignCenter);
    // The caption is set in preencheCabecalho: Avaliação for a bimestral period, Total / Rec
    // otherwise.
    b.add<Label>(QStringLiteral("QrTitAvaliacao"), QRectF(kNotaX, kTitulos, kFaltasX - kNotaX, h), QString(),
                 titulo, Qt::AlignCenter);
    b.add<Label>(QStringLiteral("QrTitFaltas"), QRectF(kFaltasX, kTitulos - 3, kResultadoX - kFaltasX, h + 3),
                 QStringLiteral("F."), titulo, Qt::AlignCenter);
    b.add<Label>(QStringLiteral("QrTitResultado"),
                 QRectF(kResultadoX, kTitulos - 3, kLargura - kResultadoX, h + 3), QStringLiteral("Result."),
                 titulo, Qt::AlignCenter);
    // Each name carries the line's x position, e.g. QrTitSepCanhoto158, which keeps the three
    // names distinct.
    for (double sep : {kNotaX, kFaltasX, kResultadoX})
        b.add<Shape>(QStringLiteral("QrTitSepCanhoto%1").arg(sep), QRectF(sep, kTitulos - 3, 0, h + 3),
                     ShapeKind::VerticalLine, 0.1);
}

// Builds the single detail band that prints every row. QuickDiarioNotaCanhoto50NeedData rewrites
// its captions, height and visibility before each row.
void TFrmQuickDiarioNotaCanhoto50::criaDetalhe() {
    Band& b = report_.addBand(BandKind::Detail, QStringLiteral("QRBand2"), kLinha);
    // Kept so that each row can change the band's height and page break.
    detalhe_ = &b;
    const TextStyle texto{.points = 6};
    const TextStyle numero{.points = 6, .bold = true};
    b.add<Label>(QStringLiteral("QRCHAMADA"), QRectF(0, 0, kNome, kLinha), QString(), numero,
                 Qt::AlignCenter);
    b.add<Label>(QStringLiteral("QRDESCRICAO"), QRectF(kNome + 1, 0, kColunas - kNome - 1, kLinha), QString(),
                 texto);
    // These lines frame the diary: its left border, the line after the number, the line before the
    // period columns and its right border. The last two lines frame the stub.
    for (double x : {0.0, kNome, kColunas, kDiario, kCanhoto, kLargura})
        b.add<Shape>(QStringLiteral("QrSep%1").arg(x), QRectF(x, 0, 0, kLinha), ShapeKind::VerticalLine);
    // Inner separators start at i = 1 because kColunas already has a line. The one before the
    // first grade column is 0.2 thick, matching the header.
    for (int i = 0; i < kColunasDoCanhoto; ++i) {
        b.add<Label>(Nome("QrCelula", i), Coluna(i, 0, kLinha), QString(), texto, Qt::AlignCenter);
        if (i > 0)
            b.add<Shape>(Nome("QrSepCelula", i), QRectF(kColunas + i * kColuna, 0, 0, kLinha),
                         ShapeKind::VerticalLine, i == kFaltasDoCanhoto ? 0.2 : 0.1);
    }
    // The banner of a student who left spans the grade columns.
    b.add<Label>(QStringLiteral("QRSITUACAO"),
                 QRectF(kColunas + kFaltasDoCanhoto * kColuna, 0,
                        kDiario - kColunas - kFaltasDoCanhoto * kColuna, kLinha),
                 QString(), TextStyle{.points = 5.5, .bold = true}, Qt::AlignCenter);
    // Drawn at y = kLinha. When a footer row grows the band to kRodape, this line stays under the
    // student's row, above the footer.
    b.add<Shape>(QStringLiteral("QrLinhaBaixo"), QRectF(0, kLinha, kDiario, 0), ShapeKind::HorizontalLine);

    // The tear-off stub.
    b.add<Label>(QStringLiteral("QRCHAMADA1"), QRectF(kCanhoto, 0, kNotaX - kCanhoto, kLinha), QString(),
                 numero, Qt::AlignCenter);
    b.add<Label>(QStringLiteral("QrNota"), QRectF(kNotaX, 0, kFaltasX - kNotaX, kLinha), QString(),
                 TextStyle{.points = 5.5}, Qt::AlignCenter);
    b.add<Label>(QStringLiteral("QrFaltas"), QRectF(kFaltasX, 0, kResultadoX - kFaltasX, kLinha), QString(),
                 texto, Qt::AlignCenter);
    b.add<Label>(QStringLiteral("QrResultado"), QRectF(kResultadoX, 0, kLargura - kResultadoX, kLinha),
                 QString(), TextStyle{.points = 5}, Qt::AlignCenter);
    for (double x : {kNotaX, kFaltasX, kResultadoX})
        b.add<Shape>(QStringLiteral("QrSepCanhoto%1").arg(x), QRectF(x, 0, 0, kLinha),
                     ShapeKind::VerticalLine, 0.1);
    // Closes each stub row separately, since the bottom line of the diary stops at kDiario.
    b.add<Shape>(QStringLiteral("QrLinhaBaixo1"), QRectF(kCanhoto, kLinha, kLargura - kCanhoto, 0),
                 ShapeKind::HorizontalLine);

    // The signatures under the diary, the stub's details under the stub.
    rodape_.emplace(b,
                    NomesDoRodape{.rotuloAno = "QRLabel15",
                                  .ano = "QRLabel16",
                                  .rotuloTurma = "QRLabel21",
                                  .turma = "QRLabel22",
                                  .rotuloDisciplina = "QRLabel24",
                                  .disciplina = "QRLabel23",
                                  .obs = "QRLabel11",
                                  .encerramento = "QrDataEncerramento",
                                  .linhaAssinatura = "QrLinhaAssinatura",
                                  .assinatura = "QRLabel14",
                                  .data = "QrDataEncerramento1"},
                    DesenhoDoRodape{.detalhes = {kCanhoto + 1, 5},
                                    .rotulo = 13,
                                    .valor = kLargura - kCanhoto - 14,
                                    .linhaY = 18,
                                    .obsX = 1,
                                    .obsLargura = 48,
                                    .encerramentoX = 50,
                                    .encerramentoLargura = 45,
                                    .assinaturaX = 100,
                                    .assinaturaLargura = 48,
                                    .data = {kCanhoto + 1, 18, kLargura - kCanhoto - 2, 4},
                                    .pontos = 6.5});
}

// Resets the row cursor and the page-break flag so that every run starts at row 0 with no pending
// break. It then rebuilds the rows and fills the header.
void TFrmQuickDiarioNotaCanhoto50::QuickDiarioNotaCanhoto50BeforePrint() {
    linha_ = 0;
    depoisDoRodape_ = false;
    // quantBim starts from the selection and is kept when no subject row is found. A found row
    // overrides it and sets the closing flags, each true only when its field equals 1.
    MateriaDoCanhoto materia;
    materia.quantBim = ctx_.selection.quantBim;
    DataSet& m = dm_.Cds_MateriaProfessor;
    // preencheCabecalho reads the current row of this dataset and checks its ids itself. It
    // therefore does not depend on whether this locate succeeded.
    const bool temMateria = m.active() && m.locate("ID_TURMA;ID_MATERIA", {Value(ctx_.selection.idTurma),
                                                                           Value(ctx_.selection.idMateria)});
    if (temMateria) {
        materia.quantBim = m.FieldByName("QUANTBIM").asInteger();
        materia.fechamentoBimestral = m.FieldByName("FECHAMENTO_BIMESTRAL").asInteger() == 1;
        materia.fechamentoSemestral = m.FieldByName("FECHAMENTO_SEMESTRAL").asInteger() == 1;
        materia.poncon = m.FieldByName("PONCON").asString();
    }
    // The cut-off date is derived from the year's configuration for this period and year. The
    // result holds both the rows to print and which period columns show.
    diario_ = MontaDiarioCanhoto(dm_, ctx_.selection.idTurma, materia, aBimestre,
                                 DataDeCorteDoCanhoto(dm_.Cds_Configuracao, aBimestre, ctx_.login.ano));
    preencheCabecalho();
}

void TFrmQuickDiarioNotaCanhoto50::preencheCabecalho() {
    const DataSet& m = dm_.Cds_MateriaProfessor;
    // The current row must match the class and subject of the selection. Otherwise every campo is
    // empty and the joined texts shrink to their separators; for example, " - " trims to "-".
    const bool temMateria = m.active() && !m.isEmpty() &&
                            m.FieldByName("ID_TURMA").asInteger() == ctx_.selection.idTurma &&
                            m.FieldByName("ID_MATERIA").asInteger() == ctx_.selection.idMateria;
    auto campo = [&](const char* nome) { return temMateria ? Q(m.FieldByName(nome).asString()) : QString(); };
    auto texto = [&](const char* nome, const QString& valor) {
        report_.item<Label>(QString::fromLatin1(nome)).setCaption(valor);
    };
    const QString turma = (campo("ID_TURMA") + QStringLiteral(" - ") + campo("SALA")).trimmed();
    const QString disciplina = (campo("ID_MATERIA") + QStringLiteral("-") + campo("MATERIA")).trimmed();
    // The diary header and the stub show the same period text.
    const QString bimestre = Q(BimestreDoCanhoto(aBimestre));
    texto("QrEscola", Q(ctx_.login.nomeEscola));
    texto("QrEnsino", (campo("ID_CURSO") + QStringLiteral(" - ") + campo("CURSO")).trimmed());
    texto("QrSerie", (campo("ID_SERIE") + QStringLiteral("-") + campo("SERIE")).trimmed());
    texto("QrTurma", turma);
    texto("QrBim", bimestre);
    texto("QrTurno", campo("TURNO"));
    texto("QrAnoLetivo", Q(ctx_.login.ano));
    texto("QrDisciplina", disciplina);
    texto("QrProfessor", Q(ctx_.login.nomeProfessor));
    texto("QrEmissao", QStringLiteral("Emissão: %1 (%2)")
                           .arg(QString::fromStdString(DataAtual().dateText()),
                                QString::fromStdString(HoraAtual().timeText())));
    // A column title prints only where `diario_.colunas` is set. `colunas` must hold at least
    // kColunasDoCanhoto entries.
    for (int i = 0; i < kColunasDoCanhoto; ++i)
        report_.item<Label>(Nome("QrTit", i)).setEnabled(diario_.colunas[size_t(i)]);

    texto("QrEnsino1", campo("ID_CURSO"));
    texto("QrBim1", bimestre);
    // The stub has room for only the first character of the shift.
    texto("QrTurno1", campo("TURNO").left(1));
    texto("QrSerie1", campo("ID_SERIE"));
    texto("QrDisc1", campo("ID_MATERIA"));
    texto("QrProf1", QString::number(ctx_.login.idProfessor));
    texto("QrTurma1", turma);
    // With no period, the lessons are not looked up. In that case, or when none are found, A.P.
    // and A.D. stay blank.
    const auto aulas =
        aBimestre.empty() ? std::nullopt : LocalizaAulasDoPeriodo(dm_.Cds_Aulas, ctx_.selection, aBimestre);
    texto("QrAP", aulas ? QString::number(aulas->previstas) : QString());
    texto("QrAD", aulas ? QString::number(aulas->dadas) : QString());
    texto("QrTitAvaliacao",
          PeriodoBimestral(aBimestre) ? QStringLiteral("Avaliação") : QStringLiteral("Total / Rec"));
    // Total prints only for a bimestral period, where the lower title is Avaliação. Otherwise
    // Total / Rec takes its place.
    report_.item<Label>(QStringLiteral("QrTitTotal")).setEnabled(PeriodoBimestral(aBimestre));
    rodape_->preenche(Q(ctx_.login.ano), turma, disciplina);
}

// Returns false once every row of `diario_` has printed, which ends the run. Otherwise it loads
// the next row into the shared detail band and returns true.
bool TFrmQuickDiarioNotaCanhoto50::QuickDiarioNotaCanhoto50NeedData() {
    if (linha_ >= diario_.linhas.size())
        return false;
    // A footer closes its page: the rows past 50 start a page of their own.
    detalhe_->setNewPageBefore(depoisDoRodape_);
    const LinhaCanhoto& linha = diario_.linhas[linha_++];
    depoisDoRodape_ = linha.rodape;

    // A footer row grows to about 25 mm to hold the signatures. Every other row is set back to
    // kLinha, since all rows share one band.
    detalhe_->setHeight(linha.rodape ? kRodape : kLinha);
    rodape_->mostra(linha.rodape);
    auto texto = [&](const QString& nome, const std::string& valor) {
        report_.item<Label>(nome).setCaption(Q(valor));
    };
    texto(QStringLiteral("QRCHAMADA"), linha.chamada);
    texto(QStringLiteral("QRCHAMADA1"), linha.chamada);
    texto(QStringLiteral("QRDESCRICAO"), linha.nome);
    texto(QStringLiteral("QRSITUACAO"), linha.faixa);
    // The banner shows only when the row has one. Every caption and flag is rewritten on each row
    // so nothing carries over from the row before.
    report_.item<Label>(QStringLiteral("QRSITUACAO")).setEnabled(!linha.faixa.empty());
    const bool riscada = linha.tipo == LinhaDoDiario::Tipo::Riscada;
    for (int i = 0; i < kColunasDoCanhoto; ++i) {
        // The banner takes the grades' place, their separators with them.
        const bool sobABanda = riscada && i >= kFaltasDoCanhoto;
        // On a struck row, the grade cells hide under the banner while the absence cells keep
        // printing.
        auto& celula = report_.item<Label>(Nome("QrCelula", i));
        celula.setEnabled(!sobABanda);
        celula.setCaption(Q(linha.celulas[size_t(i)]));
        // On a struck row, the separator at kFaltasDoCanhoto stays to border the banner's left
        // side; only the separators inside the banner hide.
        if (i > 0)
            report_.find(Nome("QrSepCelula", i))->setEnabled(!(riscada && i > kFaltasDoCanhoto));
    }
    // The stub's cells print on every row, struck or not.
    texto(QStringLiteral("QrNota"), linha.nota);
    texto(QStringLiteral("QrFaltas"), linha.faltas);
    texto(QStringLiteral("QrResultado"), linha.resultado);
    return true;
}

void TFrmQuickDiarioNotaCanhoto50::preview(QWidget* parent) {
    report::ReportPreview::preview(report_, parent);
}

} // namespace cadernal
