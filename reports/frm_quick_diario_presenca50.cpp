/*
 * Prints a class's attendance diary: one row per student with a mark per lesson, under columns of
 * lesson days and months, the lessons grouped in blocks. The constructor lays out a page header
 * and one shared detail band once. antesDeImprimir then loads the school's logo, builds the blocks
 * with MontaDiarioPresenca and fills the fixed captions. proximaLinha walks block by block and row
 * by row, and mostraLinha writes each row into the detail band. The page header's own hook fills
 * the day and month titles from the block the cursor is in. bloco_, linha_ and depoisDoRodape_
 * form that cursor and are reset before each run.
 */
#include "reports/frm_quick_diario_presenca50.h"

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
constexpr double kLinha = 15 * kUnidade;   // an ordinary row, about 4 mm
// 170 units × 0.2646 mm ≈ 45 mm, against ≈ 3.97 mm for a plain row.
constexpr double kRodape = 170 * kUnidade; // the row that closes a block, about 45 mm
constexpr double kCabecalho = 33;
// The number takes 0 to 6 and the name 7 to 62, then the marks begin. Mark column i (from 1)
// starts at 62 + (i − 1) × 3.2, so column 10 starts at 90.8.
constexpr double kMarcasX = 62;  // where the mark columns start
constexpr double kColuna = 3.2;  // width of a mark column
constexpr double kLargura = 190; // between the margins

using diario::Nome;
using diario::Q;
using diario::Rotulo;

} // namespace

TFrmQuickDiarioPresenca50::TFrmQuickDiarioPresenca50(TDM& dm, LoginContext login, QString pastaDoPrograma)
    : dm_(dm), login_(std::move(login)), pasta_(std::move(pastaDoPrograma)) {
    report_.setTitle(QStringLiteral("Brivane"));
    criaCabecalho();
    criaDetalhe();
    report_.beforePrint = [this](report::Report&) { antesDeImprimir(); };
    report_.setNeedData([this] { return proximaLinha(); });
}

void TFrmQuickDiarioPresenca50::criaCabecalho() {
    Band& b = report_.addBand(BandKind::PageHeader, QStringLiteral("QRBand1"), kCabecalho);
    const TextStyle normal{.points = 7};
    const TextStyle negrito{.points = 7, .bold = true};
    b.add<Shape>(QStringLiteral("QrMoldura"), QRectF(0, 0, kLargura, kCabecalho), ShapeKind::Rectangle);
    // The picture is created empty and loaded in antesDeImprimir.
    b.add<report::Picture>(QStringLiteral("QrLOGOMARCACOLEGIO"), QRectF(0.5, 0.5, 20.9, 20));
    b.add<Label>(QStringLiteral("QrEscola"), QRectF(22, 1, 120, 5), QString(),
                 TextStyle{.points = 10, .bold = true, .italic = true}, Qt::AlignHCenter | Qt::AlignVCenter);
    b.add<Label>(QStringLiteral("QrConferencia"), QRectF(140, 1, 49, 5),
                 QStringLiteral("DIÁRIO PARA CONFERÊNCIA"), TextStyle{.points = 9, .bold = true},
                 Qt::AlignHCenter | Qt::AlignVCenter);
    Rotulo(b, "QrRotuloAno", 22, 7, 19, QStringLiteral("ANO LETIVO:"), negrito);
    Rotulo(b, "QrAnoLetivo", 41, 7, 14, {}, normal);
    Rotulo(b, "QrRotuloTurma", 56, 7, 11, QStringLiteral("TURMA:"), negrito);
    Rotulo(b, "QrTurma", 68, 7, 29, {}, normal);
    Rotulo(b, "QrRotuloTurno", 98, 7, 11, QStringLiteral("TURNO:"), negrito);
    Rotulo(b, "QrTurno", 110, 7, 29, {}, normal);
    Rotulo(b, "QrRotuloBimestre", 140, 7, 16, QStringLiteral("BIMESTRE:"), negrito);
    Rotulo(b, "QrBimestre", 157, 7, 15, {}, normal);
    Rotulo(b, "QrRotuloSerie", 22, 11, 12, QStringLiteral("SÉRIE:"), negrito);
    Rotulo(b, "QrSerie", 32, 11, 50, {}, normal);
    Rotulo(b, "QrRotuloDisciplina", 84, 11, 18, QStringLiteral("Disciplina"), negrito);
    Rotulo(b, "QrDisciplina", 101, 11, 88, {}, normal);
    Rotulo(b, "QrRotuloCurso", 22, 15, 12, QStringLiteral("CURSO:"), negrito);
    Rotulo(b, "QrCurso", 33, 15, 60, {}, normal);
    Rotulo(b, "QrRotuloProf", 100, 15, 10, QStringLiteral("Prof.:"), negrito);
    Rotulo(b, "QrProfessor", 109, 15, 80, {}, normal);
    Rotulo(b, "QrEmissao", 22, 19, 60, {}, TextStyle{.points = 6});
    b.add<Label>(QStringLiteral("QrTitulo"), QRectF(84, 19, 80, 4), QStringLiteral("PRESENÇA DA TURMA"),
                 TextStyle{.points = 9, .bold = true}, Qt::AlignHCenter | Qt::AlignVCenter);

    // The title row runs from y = 24 to the header's bottom at 33. Days fill the top 4.5 mm and
    // months the lower 4.5 mm.
    b.add<Shape>(QStringLiteral("QrLinhaTitulos"), QRectF(0, 24, kLargura, 0), ShapeKind::HorizontalLine);
    b.add<Label>(QStringLiteral("QrRotuloNumero"), QRectF(0, 24, 6, 9), QStringLiteral("Nº"), negrito,
                 Qt::AlignCenter);
    b.add<Label>(QStringLiteral("QrRotuloNome"), QRectF(7, 24, 40, 9), QStringLiteral("NOME DO ALUNO"),
                 negrito);
    b.add<Label>(QStringLiteral("QrRotuloDia"), QRectF(48, 24, 13, 4.5), QStringLiteral("Dia:"), negrito,
                 Qt::AlignRight | Qt::AlignVCenter);
    b.add<Label>(QStringLiteral("QrRotuloMes"), QRectF(48, 28.5, 13, 4.5), QStringLiteral("Mês:"), negrito,
                 Qt::AlignRight | Qt::AlignVCenter);
    b.add<Shape>(QStringLiteral("QrSepNumero"), QRectF(6, 24, 0, 9), ShapeKind::VerticalLine);
    // Draws kColunasDoDiario + 1 lines, from the left side of the first column to the right side
    // of the last.
    for (int i = 0; i <= kColunasDoDiario; ++i)
        b.add<Shape>(Nome("QrCol", i), QRectF(kMarcasX + i * kColuna, 24, 0, 9), ShapeKind::VerticalLine,
                     0.1);
    // Created blank. preencheCabecalho sets them each time the header prints.
    for (int i = 1; i <= kColunasDoDiario; ++i) {
        const double x = kMarcasX + (i - 1) * kColuna;
        b.add<Label>(Nome("QrDia", i), QRectF(x, 24, kColuna, 4.5), QString(), TextStyle{.points = 5.5},
                     Qt::AlignCenter);
        b.add<Label>(Nome("QrMes", i), QRectF(x, 28.5, kColuna, 4.5), QString(), TextStyle{.points = 5.5},
                     Qt::AlignCenter);
    }
    // Runs each time the page header prints, so every page shows the lessons of the block being
    // printed.
    b.beforePrint = [this](Band&) { preencheCabecalho(); };
}

void TFrmQuickDiarioPresenca50::criaDetalhe() {
    Band& b = report_.addBand(BandKind::Detail, QStringLiteral("QRBand2"), kLinha);
    detalhe_ = &b;
    const TextStyle texto{.points = 6.5};
    b.add<Label>(QStringLiteral("QRCHAMADA"), QRectF(0, 0, 6, kLinha), QString(),
                 TextStyle{.points = 6.5, .bold = true}, Qt::AlignCenter);
    // The name runs from 7 to exactly kMarcasX (62), wider than its 40 mm title.
    b.add<Label>(QStringLiteral("QRDESCRICAO"), QRectF(7, 0, 55, kLinha), QString(), texto);
    b.add<Shape>(QStringLiteral("QrSepNumero"), QRectF(6, 0, 0, kLinha), ShapeKind::VerticalLine);
    b.add<Shape>(QStringLiteral("QrSepNome"), QRectF(kMarcasX, 0, 0, kLinha), ShapeKind::VerticalLine);
    b.add<Shape>(QStringLiteral("QrSepFim"), QRectF(kLargura, 0, 0, kLinha), ShapeKind::VerticalLine);
    for (int i = 1; i <= kColunasDoDiario; ++i) {
        b.add<Label>(Nome("QrPre", i), QRectF(kMarcasX + (i - 1) * kColuna, 0, kColuna, kLinha), QString(),
                     TextStyle{.points = 6}, Qt::AlignCenter);
        // Only the lines between mark columns are drawn here. The first column's left side is
        // QrSepNome. These are the lines mostraLinha hides on a struck row.
        if (i < kColunasDoDiario)
            b.add<Shape>(Nome("QrL", i), QRectF(kMarcasX + i * kColuna, 0, 0, kLinha),
                         ShapeKind::VerticalLine, 0.1);
    }
    b.add<Shape>(QStringLiteral("QrLinhaBaixo"), QRectF(0, kLinha, kLargura, 0), ShapeKind::HorizontalLine);
    // Covers the whole mark area, from kMarcasX to the right margin, so a struck row's banner
    // prints where the marks would.
    b.add<Label>(QStringLiteral("QRSITUACAO"), QRectF(kMarcasX, 0, kLargura - kMarcasX, kLinha), QString(),
                 TextStyle{.points = 5.5, .bold = true}, Qt::AlignCenter);

    // The footer under the row that closes a block.
    rodape_.emplace(b,
                    NomesDoRodape{.rotuloAno = "QrRodapeAno",
                                  .ano = "QrAnoLetivo1",
                                  .rotuloTurma = "QrRodapeTurma",
                                  .turma = "QrTurma1",
                                  .rotuloDisciplina = "QrRodapeDisc",
                                  .disciplina = "QrDisciplina1",
                                  .obs = "QrObs",
                                  .encerramento = "QrDataEncerramento",
                                  .linhaAssinatura = "QrAssinaturaLinha",
                                  .assinatura = "QrAssinatura",
                                  .data = "QrDataEncerramento1"},
                    DesenhoDoRodape{.detalhes = {110, 8},
                                    .passo = 5,
                                    .valor = 60,
                                    .linhaY = 36,
                                    .obsLargura = 55,
                                    .encerramentoX = 56,
                                    .assinaturaX = 105,
                                    .assinaturaLargura = 45,
                                    .data = {152, 36, 38, 4},
                                    .textoData = "DATA: ____/ ____/ _____"});
}

// Runs once before each print run. The logo path is the company id plus .jpg inside pasta_; for
// example, idEmpresa 7 gives 7.jpg.
void TFrmQuickDiarioPresenca50::antesDeImprimir() {
    auto& logo = report_.item<report::Picture>(QStringLiteral("QrLOGOMARCACOLEGIO"));
    logo.load(QDir(pasta_).filePath(QString::number(login_.idEmpresa) + QStringLiteral(".jpg")));
    // The blocks are rebuilt and the cursor reset, so a second run starts again from the first row
    // of the first block.
    blocos_ = MontaDiarioPresenca(dm_, aBimestre);
    bloco_ = 0;
    linha_ = 0;
    depoisDoRodape_ = false;

    DataSet& m = dm_.Cds_MateriaProfessorP;
    // An inactive or empty dataset leaves every field blank. turma then becomes "-" once " - " is
    // trimmed.
    auto campo = [&](const char* nome) {
        return m.active() && !m.isEmpty() ? Q(m.FieldByName(nome).asString()) : QString();
    };
    auto texto = [&](const char* nome, const QString& valor) {
        report_.item<Label>(QString::fromLatin1(nome)).setCaption(valor);
    };
    const QString turma = (campo("ID_TURMA") + QStringLiteral(" - ") + campo("SALA")).trimmed();
    const QString disciplina = (campo("ID_MATERIA") + QStringLiteral("-") + campo("MATERIA")).trimmed();
    texto("QrEscola", Q(login_.nomeEscola));
    texto("QrAnoLetivo", Q(login_.ano));
    texto("QrTurma", turma);
    texto("QrTurno",
          m.active() && !m.isEmpty() ? QString::fromStdString(m.FieldByName("TURNO").asString()) : QString());
    // R prints as 1º S and F as 2º S; any other code prints as it is.
    texto("QrBimestre", aBimestre == "R"   ? QStringLiteral("1º S")
                        : aBimestre == "F" ? QStringLiteral("2º S")
                                           : Q(aBimestre));
    texto("QrSerie", (campo("ID_SERIE") + QStringLiteral("-") + campo("SERIE")).trimmed());
    texto("QrDisciplina", disciplina);
    texto("QrCurso", (campo("ID_CURSO") + QStringLiteral(" - ") + campo("CURSO")).trimmed());
    texto("QrProfessor", Q(aNOMEPROFESSOR));
    texto("QrEmissao", QStringLiteral("Emissão: %1 (%2)")
                           .arg(QString::fromStdString(DataAtual().dateText()),
                                QString::fromStdString(HoraAtual().timeText())));
    rodape_->preenche(Q(login_.ano), turma, disciplina);
}

// Column i shows lesson i of the current block. With a 20-lesson block, columns 1 to 20 get a day
// and month and the rest stay blank. Past the last block, every title is blank.
void TFrmQuickDiarioPresenca50::preencheCabecalho() {
    const BlocoPresenca* bloco = bloco_ < blocos_.size() ? &blocos_[bloco_] : nullptr;
    for (int i = 1; i <= kColunasDoDiario; ++i) {
        const bool tem = bloco && size_t(i) <= bloco->colunas.size();
        report_.item<Label>(Nome("QrDia", i))
            .setCaption(tem ? Q(bloco->colunas[size_t(i - 1)].dia) : QString());
        report_.item<Label>(Nome("QrMes", i))
            .setCaption(tem ? Q(bloco->colunas[size_t(i - 1)].mes) : QString());
    }
}

bool TFrmQuickDiarioPresenca50::proximaLinha() {
    // Skips finished blocks and empty blocks alike, restarting the row index for each block.
    while (bloco_ < blocos_.size() && linha_ >= blocos_[bloco_].linhas.size()) {
        ++bloco_;
        linha_ = 0;
    }
    if (bloco_ >= blocos_.size())
        return false;
    // A footer closes its page: the next rows, and each block with its own lesson
    // columns in the page header, start a page.
    detalhe_->setNewPageBefore(depoisDoRodape_);
    const LinhaPresenca& linha = blocos_[bloco_].linhas[linha_++];
    depoisDoRodape_ = linha.rodape;
    mostraLinha(linha);
    return true;
}

// Writes one row into the shared detail band, resetting its height and footer for that row.
void TFrmQuickDiarioPresenca50::mostraLinha(const LinhaPresenca& linha) {
    detalhe_->setHeight(linha.rodape ? kRodape : kLinha);
    rodape_->mostra(linha.rodape);
    report_.item<Label>(QStringLiteral("QRCHAMADA")).setCaption(Q(linha.chamada));
    report_.item<Label>(QStringLiteral("QRDESCRICAO")).setCaption(Q(linha.nome));
    report_.item<Label>(QStringLiteral("QRSITUACAO")).setCaption(QString::fromStdString(linha.faixa));
    // A struck row hides every mark and the lines between them, leaving QRSITUACAO's banner alone
    // across the mark area.
    const bool marcas = linha.tipo != LinhaDoDiario::Tipo::Riscada;
    for (int i = 1; i <= kColunasDoDiario; ++i) {
        auto& pre = report_.item<Label>(Nome("QrPre", i));
        pre.setEnabled(marcas);
        // A row with fewer marks than columns leaves the rest blank. Marks past kColunasDoDiario
        // are not printed.
        pre.setCaption(size_t(i) <= linha.marcas.size() ? QString::fromStdString(linha.marcas[size_t(i - 1)])
                                                        : QString());
        if (i < kColunasDoDiario)
            report_.find(Nome("QrL", i))->setEnabled(marcas);
    }
}

void TFrmQuickDiarioPresenca50::preview(QWidget* parent) {
    report::ReportPreview::preview(report_, parent);
}

} // namespace cadernal
