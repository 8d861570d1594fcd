/*
 * Counts the accepted and refused lines of an import preview and shows them in a preview dialog,
 * one row per line. Refused rows are marked, and Confirm is enabled only when at least one value
 * would be stored.
 */
#include "classroom/frm_previa_importacao.h"

#include <QLabel>

namespace cadernal {

int PreviaDaImportacao::aceitas() const {
    int n = 0;
    // A line is accepted when its refusal text is empty.
    for (const LinhaDaImportacao& l : linhas)
        n += l.recusa.empty() ? 1 : 0;
    return n;
}

int PreviaDaImportacao::recusadas() const {
    // Every line that is not accepted counts as refused.
    return int(linhas.size()) - aceitas();
}

TFrmPreviaImportacao::TFrmPreviaImportacao(const PreviaDaImportacao& previa, QWidget* owner)
    : PreviewDialog(owner, "TFrmPreviaImportacao", "Prévia da Importação",
                    "O que a planilha muda (nada foi gravado ainda):", "GradeImportacao",
                    {"CH", "Nome do(a) Aluno(a)", "Coluna", "Atual", "Novo", "Situação"}) {
    GradeImportacao = table();
    // Accepted lines show "ALTERADA" as their state; refused lines show their reason, and addRow
    // draws them in red.
    for (const LinhaDaImportacao& linha : previa.linhas)
        addRow({linha.chamada, linha.nome, linha.coluna, linha.antes, linha.depois,
                linha.recusa.empty() ? "ALTERADA" : linha.recusa},
               !linha.recusa.empty());
    LblResumo->setText(
        QString("%1 valor(es) a gravar, %2 recusado(s).").arg(previa.aceitas()).arg(previa.recusadas()));
    finish(previa.aceitas() > 0);
}

} // namespace cadernal
