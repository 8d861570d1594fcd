/*
 * Lays out a diary's footer once on the detail band and then drives it per run and per row. The
 * constructor adds every label and the signature rule to the band and records each in itens_,
 * keeping the three value labels aside. preenche sets those values for the run and mostra enables
 * or disables all recorded printables before each row prints.
 */
#include "reports/diary_footer.h"

#include "report/shape.h"

namespace cadernal {

using report::Label;
using report::TextStyle;

RodapeDoDiario::RodapeDoDiario(report::Band& linha, const NomesDoRodape& nomes, const DesenhoDoRodape& d) {
    const TextStyle normal{.points = d.pontos};
    const TextStyle negrito{.points = d.pontos, .bold = true};
    // Adds a label to the band and records it, so that mostra reaches it.
    auto rotulo = [&](const QString& nome, QRectF caixa, const QString& texto, const TextStyle& estilo,
                      Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter) {
        Label& label = linha.add<Label>(nome, caixa, texto, estilo, alinhamento);
        itens_.push_back(&label);
        return &label;
    };
    // Line i sits at detalhes.y + i * passo, e.g. "Disc.:" at 8 mm below "Ano Letivo:" with a
    // passo of 4; its value box follows the caption and stays empty until preenche.
    auto detalhe = [&](int i, const QString& nomeRotulo, const QString& texto, const QString& nomeValor) {
        const double y = d.detalhes.y() + i * d.passo;
        rotulo(nomeRotulo, QRectF(d.detalhes.x(), y, d.rotulo, 4), texto, negrito);
        return rotulo(nomeValor, QRectF(d.detalhes.x() + d.rotulo, y, d.valor, 4), QString(), normal);
    };
    ano_ = detalhe(0, nomes.rotuloAno, QStringLiteral("Ano Letivo:"), nomes.ano);
    turma_ = detalhe(1, nomes.rotuloTurma, QStringLiteral("Turma:"), nomes.turma);
    disciplina_ = detalhe(2, nomes.rotuloDisciplina, QStringLiteral("Disc.:"), nomes.disciplina);
    // The observation, closing caption and signature share linhaY; with the defaults they occupy 0
    // to 50, 51 to 99 and 100 to 148 mm.
    rotulo(nomes.obs, QRectF(d.obsX, d.linhaY, d.obsLargura, 4),
           QStringLiteral("Obs: PARA O CONSELHO DE CLASSE"), negrito);
    rotulo(nomes.encerramento, QRectF(d.encerramentoX, d.linhaY, d.encerramentoLargura, 4),
           QStringLiteral("ENCERRADO EM: ____/ ____/ _____"), normal);
    // A zero-height box drawn as a horizontal rule, the line the teacher signs on.
    itens_.push_back(&linha.add<report::Shape>(nomes.linhaAssinatura,
                                               QRectF(d.assinaturaX, d.linhaY, d.assinaturaLargura, 0),
                                               report::ShapeKind::HorizontalLine));
    // The caption sits half a millimetre under the rule, centred on it.
    rotulo(nomes.assinatura, QRectF(d.assinaturaX, d.linhaY + 0.5, d.assinaturaLargura, 4),
           QStringLiteral("Assinatura do Professor"), normal, Qt::AlignCenter);
    rotulo(nomes.data, d.data, d.textoData, normal);
}

void RodapeDoDiario::preenche(const QString& ano, const QString& turma, const QString& disciplina) {
    // Valid only after the constructor, which sets these pointers.
    ano_->setCaption(ano);
    turma_->setCaption(turma);
    disciplina_->setCaption(disciplina);
}

void RodapeDoDiario::mostra(bool naLinha) {
    for (report::Printable* item : itens_)
        item->setEnabled(naLinha);
}

} // namespace cadernal
