/*
 * Builds and feeds the evaluation diary report. The constructor lays out a page header and a
 * single detail band in code, then hooks antesDeImprimir to run before printing and proximaLinha
 * as the row source. antesDeImprimir fills the header from the login and the positioned
 * teacher-subject row, loads the school picture, titles each evaluation column and rewinds the row
 * cursor. proximaLinha then reconfigures the same detail band for each row of `diario`: its
 * height, footer visibility, captions, strike-out and mark colours, and a page break after a
 * footer row.
 */
#include "reports/frm_quick_diario_avaliacao50.h"

#include "report/label.h"
#include "report/picture.h"
#include "report/report_preview.h"
#include "report/shape.h"
#include "reports/report_labels.h"

#include <QDir>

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
// 15 × 25.4 / 96 = 3.97 mm; kRodape is 95 × 0.2646 = 25.1 mm.
constexpr double kLinha = 15 * kUnidade;  // an ordinary row, about 4 mm
constexpr double kRodape = 95 * kUnidade; // the row that closes the list, about 25 mm
// The header height and the width are already in millimetres, not screen units; kLargura equals
// the last rule, 189.2.
constexpr double kCabecalho = 33.3;
constexpr double kLargura = 189.2;

// The column rules, the same in the header and the rows: number, name, the eight
// evaluations, five blank columns, the total and the absences.
constexpr double kRegras[] = {0,     5.0,   65.9,  73.3,  79.9,  86.8,  93.7,  100.3, 107.2,
                              114.0, 120.9, 127.5, 134.4, 141.3, 148.2, 157.7, 175.2, 189.2};
// Evaluation n spans kRegras[1+n] to kRegras[2+n]: evaluation 1 is 65.9 to 73.3 and, with eight
// evaluations, evaluation 8 is 114.0 to 120.9. Indices 10 to 14 are the blank columns and 16 is
// the absences column.
constexpr int kPrimeiraAvaliacao = 2; // kRegras' index where evaluation 1 starts
constexpr int kTotal = 15;            // ... where the total starts

using diario::Nome;
using diario::Q;
using diario::Rotulo;

// Returns the rectangle between rule `regra` and the next one, so `regra` must be at most 16;
// Coluna(15, 0, kLinha) gives x 157.7 and width 17.5.
QRectF Coluna(int regra, double y, double h) {
    return QRectF(kRegras[regra], y, kRegras[regra + 1] - kRegras[regra], h);
}

} // namespace

TFrmQuickDiarioAvaliacao50::TFrmQuickDiarioAvaliacao50(TDM& dm, LoginContext login, QString pastaDoPrograma)
    : dm_(dm), login_(std::move(login)), pasta_(std::move(pastaDoPrograma)) {
    report_.setTitle(QStringLiteral("Brivane"));
    criaCabecalho();
    criaDetalhe();
    // Both hooks hold `this`, so the form must stay at one address and outlive every print of
    // report_.
    report_.beforePrint = [this](report::Report&) { antesDeImprimir(); };
    // Returning false from proximaLinha ends the rows.
    report_.setNeedData([this] { return proximaLinha(); });
}

void TFrmQuickDiarioAvaliacao50::criaCabecalho() {
    Band& b = report_.addBand(BandKind::PageHeader, QStringLiteral("QRBand1"), kCabecalho);
    const TextStyle normal{.points = 7};
    const TextStyle negrito{.points = 7, .bold = true};
    // The outer frame also stands in for the first and last column rules, which the title loop
    // below skips.
    b.add<Shape>(QStringLiteral("QRShape1"), QRectF(0, 0, kLargura, kCabecalho), ShapeKind::Rectangle);
    b.add<Shape>(QStringLiteral("QRShape2"), QRectF(0.5, 0.5, 20.9, 21), ShapeKind::Rectangle, 0.1);
    b.add<report::Picture>(QStringLiteral("QrLOGOMARCACOLEGIO"), QRectF(0.7, 0.7, 20.5, 20.6));
    b.add<Label>(QStringLiteral("QRLabel43"), QRectF(22, 1, 110, 5), QString(),
                 TextStyle{.points = 10, .bold = true, .italic = true}, Qt::AlignHCenter | Qt::AlignVCenter);
    b.add<Label>(QStringLiteral("QrConferencia"), QRectF(133, 1, 55, 5),
                 QStringLiteral("DIÁRIO PARA CONFERÊNCIA"), TextStyle{.points = 9, .bold = true},
                 Qt::AlignHCenter | Qt::AlignVCenter);
    Rotulo(b, "QRLabel73", 22, 7, 19, QStringLiteral("ANO LETIVO:"), negrito);
    Rotulo(b, "QRLabel74", 41, 7, 14, {}, normal);
    Rotulo(b, "QRLabel72", 56, 7, 11, QStringLiteral("TURMA:"), negrito);
    Rotulo(b, "QRLabel71", 68, 7, 29, {}, normal);
    Rotulo(b, "QRLabel67", 98, 7, 11, QStringLiteral("TURNO:"), negrito);
    Rotulo(b, "QRLabel70", 110, 7, 29, {}, normal);
    Rotulo(b, "QRLabel85", 140, 7, 16, QStringLiteral("BIMESTRE:"), negrito);
    Rotulo(b, "QRLabel84", 157, 7, 15, {}, normal);
    Rotulo(b, "QRLabel66", 22, 11, 12, QStringLiteral("SÉRIE:"), negrito);
    Rotulo(b, "QRLabel69", 32, 11, 50, {}, normal);
    Rotulo(b, "QRLabel65", 84, 11, 18, QStringLiteral("Disciplina:"), negrito);
    Rotulo(b, "QRLabel68", 102, 11, 86, {}, normal);
    Rotulo(b, "QRLabel76", 22, 15, 12, QStringLiteral("CURSO:"), negrito);
    Rotulo(b, "QRLabel75", 33, 15, 60, {}, normal);
    Rotulo(b, "QRLabel82", 100, 15, 20, QStringLiteral("Professor(a):"), negrito);
    Rotulo(b, "QRLabel83", 119, 15, 69, {}, normal);
    Rotulo(b, "QrEmissao", 22, 19, 43, {}, TextStyle{.points = 6});
    // AVALIAÇÕES spans from the first evaluation rule to the total, covering the blank columns
    // too.
    b.add<Label>(QStringLiteral("QRLabel86"), QRectF(kRegras[2], 19, kRegras[kTotal] - kRegras[2], 4),
                 QStringLiteral("AVALIAÇÕES"), negrito, Qt::AlignCenter);
    b.add<Label>(QStringLiteral("QRLabel87"), QRectF(kRegras[kTotal], 19, kLargura - kRegras[kTotal], 4),
                 QStringLiteral("TOTALIZADOR"), negrito, Qt::AlignCenter);

    // Column titles.
    constexpr double y = 23.3;
    constexpr double h = kCabecalho - y;
    b.add<Shape>(QStringLiteral("QRShape3"), QRectF(0, y, kLargura, 0), ShapeKind::HorizontalLine);
    // Draws only the inner rules, i = 1 to 16, named QrTitRegra1 to QrTitRegra16, because the
    // frame already draws 0 and 189.2.
    for (size_t i = 1; i + 1 < std::size(kRegras); ++i)
        b.add<Shape>(Nome("QrTitRegra", int(i)), QRectF(kRegras[i], y, 0, h), ShapeKind::VerticalLine, 0.1);
    b.add<Label>(QStringLiteral("QRLabel1"), Coluna(0, y, h), QStringLiteral("Nº"), negrito, Qt::AlignCenter);
    // Shifted 1 mm right to clear the rule at 5.0.
    b.add<Label>(QStringLiteral("QRLabel2"), Coluna(1, y, h).adjusted(1, 0, 0, 0),
                 QStringLiteral("NOME DO ALUNO"), negrito);
    const TextStyle pequeno{.points = 5, .bold = true};
    // Each evaluation title is split in halves: the upper one takes the evaluation's name and the
    // lower one its maximum, both set in antesDeImprimir.
    for (int n = 1; n <= kAvaliacoesDoDiario; ++n) {
        const int regra = kPrimeiraAvaliacao + n - 1;
        b.add<Label>(Nome("QrCab_AV", n), Coluna(regra, y, h / 2), QString(), pequeno, Qt::AlignCenter);
        b.add<Label>(Nome("QrDist_", n), Coluna(regra, y + h / 2, h / 2), QString(), pequeno,
                     Qt::AlignCenter);
    }
    b.add<Label>(QStringLiteral("QRLabel3"), Coluna(kTotal, y, h), QStringLiteral("Total Aprov."), negrito,
                 Qt::AlignCenter);
    b.add<Label>(QStringLiteral("QRLabel4"), Coluna(kTotal + 1, y, h), QStringLiteral("T. Faltas"), negrito,
                 Qt::AlignCenter);
}

void TFrmQuickDiarioAvaliacao50::criaDetalhe() {
    Band& b = report_.addBand(BandKind::Detail, QStringLiteral("QRBand2"), kLinha);
    // Kept so proximaLinha can resize the band and set its page break row by row.
    detalhe_ = &b;
    b.add<Label>(QStringLiteral("QRCHAMADA"), Coluna(0, 0, kLinha), QString(),
                 TextStyle{.points = 6.5, .bold = true}, Qt::AlignCenter);
    // Spans 6.1 to 65.6, just inside the rules at 5.0 and 65.9.
    b.add<Label>(QStringLiteral("QRDESCRICAO"), QRectF(6.1, 0, 59.5, kLinha), QString(),
                 TextStyle{.points = 6.5});
    b.add<Shape>(QStringLiteral("QRShape68"), QRectF(kRegras[1], 0, 0, kLinha), ShapeKind::VerticalLine);
    b.add<Shape>(QStringLiteral("QRShape69"), QRectF(kLargura, 0, 0, kLinha), ShapeKind::VerticalLine);
    // QRShape70 to QRShape84 draw the rules at kRegras[2] (65.9) through kRegras[16] (175.2). For
    // a struck row proximaLinha hides 71 to 82 (73.3 to 148.2), so the banner at 67.2 to 157.7
    // keeps the 65.9 and 157.7 rules as its edges.
    for (int i = 70; i <= 84; ++i)
        b.add<Shape>(Nome("QRShape", i), QRectF(kRegras[kPrimeiraAvaliacao + i - 70], 0, 0, kLinha),
                     ShapeKind::VerticalLine, 0.1);
    for (int n = 1; n <= kAvaliacoesDoDiario; ++n)
        b.add<Label>(Nome("QrNota_", n), Coluna(kPrimeiraAvaliacao + n - 1, 0, kLinha), QString(),
                     TextStyle{.points = 6.5}, Qt::AlignCenter);
    b.add<Label>(QStringLiteral("QrNota_T"), Coluna(kTotal, 0, kLinha), QString(),
                 TextStyle{.points = 6.5, .bold = true}, Qt::AlignCenter);
    b.add<Label>(QStringLiteral("QrFalta_T"), Coluna(kTotal + 1, 0, kLinha), QString(),
                 TextStyle{.points = 6.5}, Qt::AlignCenter);
    // The banner spans the evaluation columns only, so the total and the absences beside it
    // stay readable.
    b.add<Label>(QStringLiteral("QRSITUACAO"), QRectF(67.2, 0, kRegras[kTotal] - 67.2, kLinha), QString(),
                 TextStyle{.points = 5.5, .bold = true}, Qt::AlignCenter);
    // The row's bottom rule, drawn at y = kLinha, the ordinary row's bottom edge.
    b.add<Shape>(QStringLiteral("QRShape85"), QRectF(0, kLinha, kLargura, 0), ShapeKind::HorizontalLine);

    // Fechamento looks up the footer's labels by the names given here, so renaming
    // QrDataEncerramento or QrDataEncerramento1 breaks the closing captions. The footer shows only
    // on rows that carry it.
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
                    DesenhoDoRodape{.detalhes = {120, 5}, .data = {150, 20, 39, 4}});
}

void TFrmQuickDiarioAvaliacao50::antesDeImprimir() {
    auto& logo = report_.item<report::Picture>(QStringLiteral("QrLOGOMARCACOLEGIO"));
    // The picture is the school id plus ".jpg" under pasta_, e.g. id 12 loads pasta_/12.jpg; it is
    // reloaded on every print.
    logo.load(QDir(pasta_).filePath(QString::number(login_.idEmpresa) + QStringLiteral(".jpg")));
    // Rewinds the row cursor and the page-break flag, so each print pass starts from the first row
    // with no leading page break.
    linha_ = 0;
    depoisDoRodape_ = false;

    DataSet& m = dm_.Cds_MateriaProfessorA;
    // With no active or non-empty subject row, every field from it prints blank. The row used is
    // wherever the caller left Cds_MateriaProfessorA.
    const bool temMateria = m.active() && !m.isEmpty();
    auto campo = [&](const char* nome) { return temMateria ? Q(m.FieldByName(nome).asString()) : QString(); };
    auto texto = [&](const QString& nome, const QString& valor) {
        report_.item<Label>(nome).setCaption(valor);
    };
    // With no subject row this yields " - " trimmed to "-", not an empty caption; the subject and
    // series below behave the same way.
    const QString turma = (campo("ID_TURMA") + QStringLiteral(" - ") + campo("SALA")).trimmed();
    const QString disciplina = (campo("ID_MATERIA") + QStringLiteral("-") + campo("MATERIA")).trimmed();
    texto("QRLabel43", Q(login_.nomeEscola));
    texto("QRLabel74", Q(login_.ano));
    texto("QRLabel71", turma);
    texto("QRLabel70", temMateria ? QString::fromStdString(m.FieldByName("TURNO").asString()) : QString());
    texto("QRLabel69", (campo("ID_SERIE") + QStringLiteral("-") + campo("SERIE")).trimmed());
    texto("QRLabel68", disciplina);
    texto("QRLabel75", (campo("ID_CURSO") + QStringLiteral(" - ") + campo("CURSO")).trimmed());
    texto("QRLabel83", Q(aNOMEPROFESSOR));
    texto("QRLabel84", Q(aBimestre));
    // The footer repeats the same year, class and subject strings as the header.
    rodape_->preenche(Q(login_.ano), turma, disciplina);
    texto("QrEmissao", QStringLiteral("Emissão: %1 (%2)")
                           .arg(QString::fromStdString(DataAtual().dateText()),
                                QString::fromStdString(HoraAtual().timeText())));
    // Every column is filled on each pass. An undistributed evaluation still gets its name, but
    // its title is disabled and its maximum left blank.
    for (int n = 1; n <= kAvaliacoesDoDiario; ++n) {
        // diario.avaliacoes must hold at least kAvaliacoesDoDiario entries.
        const AvaliacaoDoDiario& av = diario.avaliacoes[size_t(n - 1)];
        auto& cab = report_.item<Label>(Nome("QrCab_AV", n));
        cab.setEnabled(av.distribuida);
        cab.setCaption(Q(av.nome));
        report_.item<Label>(Nome("QrDist_", n)).setCaption(av.distribuida ? Q(av.maximo) : QString());
    }
}

bool TFrmQuickDiarioAvaliacao50::proximaLinha() {
    // On the first call with no rows in `diario`, this ends the data at once.
    if (linha_ >= diario.linhas.size())
        return false;
    // A footer closes its page: the rows past 50 start a page of their own.
    detalhe_->setNewPageBefore(depoisDoRodape_);
    // The page break above still used the previous row's flag; this row's flag then replaces it.
    // For example, row 50 carries the footer, so row 51 starts a new page.
    const LinhaAvaliacao& linha = diario.linhas[linha_++];
    depoisDoRodape_ = linha.rodape;

    // A footer row grows to about 25 mm to hold the footer; ordinary rows stay at about 4 mm.
    detalhe_->setHeight(linha.rodape ? kRodape : kLinha);
    rodape_->mostra(linha.rodape);
    report_.item<Label>(QStringLiteral("QRCHAMADA")).setCaption(Q(linha.chamada));
    report_.item<Label>(QStringLiteral("QRDESCRICAO")).setCaption(Q(linha.nome));
    // An empty faixa leaves the banner blank.
    report_.item<Label>(QStringLiteral("QRSITUACAO")).setCaption(QString::fromStdString(linha.faixa));
    // Only a Riscada row hides cells here; Vazia and Aluno rows print their fields as given.
    const bool riscada = linha.tipo == LinhaDoDiario::Tipo::Riscada;
    // The rules under the banner; the total's and the absences' stay.
    for (int i = 71; i <= 82; ++i)
        report_.find(Nome("QRShape", i))->setEnabled(!riscada);
    // The same label objects print every row, so each cell's enabled state, caption and colour are
    // reset on every row. Otherwise a red mark or a hidden cell would carry into the next row.
    for (int n = 1; n <= kAvaliacoesDoDiario; ++n) {
        const NotaDoDiario& nota = linha.notas[size_t(n - 1)];
        auto& cell = report_.item<Label>(Nome("QrNota_", n));
        cell.setEnabled(!riscada);
        cell.setCaption(Q(nota.texto));
        cell.setColour(nota.vermelha ? Qt::red : Qt::black);
    }
    // The total and the absences print even on a struck row.
    report_.item<Label>(QStringLiteral("QrNota_T")).setCaption(Q(linha.total));
    report_.item<Label>(QStringLiteral("QrFalta_T")).setCaption(Q(linha.faltas));
    return true;
}

void TFrmQuickDiarioAvaliacao50::preview(QWidget* parent) {
    // Blocks until the preview is closed.
    report::ReportPreview::preview(report_, parent);
}

} // namespace cadernal
