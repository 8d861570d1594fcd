/*
 * Shows a PreviaDoFechamento in the base preview dialog's nine-column table. The constructor
 * builds the dialog, adds a red, word-wrapped label above the table for the refused subjects, and
 * calls mostra once. mostra adds a row per student of each accepted subject and a summary line per
 * subject, and shows the refusals label only when it has text. It then hands algoAGravar to
 * finish.
 */
#include "evaluation/frm_previa_fechamento.h"

#include "ui/std_text.h"

#include <QLabel>

namespace cadernal {

TFrmPreviaFechamento::TFrmPreviaFechamento(const PreviaDoFechamento& previa, QWidget* owner)
    : PreviewDialog(owner, "TFrmPreviaFechamento", "Prévia do Fechamento",
                    "O que será gravado no Canhoto (nada foi gravado ainda):", "GradePrevia",
                    {"Sala", "Matéria", "Cham.", "Aluno", "Nota Atual", "Nota Nova", "Faltas Atuais",
                     "Faltas Novas", "Situação"}) {
    GradePrevia = table();
    LblRecusas = new QLabel(this);
    LblRecusas->setObjectName("LblRecusas");
    LblRecusas->setStyleSheet("color: red;");
    LblRecusas->setWordWrap(true);
    addAboveTable(LblRecusas);
    mostra(previa);
}

void TFrmPreviaFechamento::mostra(const PreviaDoFechamento& previa) {
    QStringList resumo;
    for (const auto& item : previa.itens) {
        const MateriaDoFechamento& m = item.materia;
        // A refused subject adds no rows and no summary line; it shows only through
        // previa.recusas() in the red label.
        if (item.fechamento.recusada())
            continue;
        int novas = 0, alteradas = 0;
        for (const FechamentoDoAluno& a : item.fechamento.alunos) {
            // Only new and changed students are counted; an unchanged student still gets a row but
            // adds to neither count.
            novas += a.mudanca == Mudanca::Nova ? 1 : 0;
            alteradas += a.mudanca == Mudanca::Alterada ? 1 : 0;
            addRow({m.sala, m.materia, a.chamada, a.nome, TextoDaNota(a.antes, m.poncon),
                    TextoDaNota(a.depois, m.poncon), TextoDasFaltas(a.faltasAntes),
                    TextoDasFaltas(a.faltasDepois), TextoDaMudanca(a.mudanca)});
        }
        QString linha = QString("%1 - %2: %3 aluno(s), %4 nova(s), %5 alterada(s)")
                            .arg(Q(m.sala), Q(m.materia))
                            .arg(item.fechamento.alunos.size())
                            .arg(novas)
                            .arg(alteradas);
        if (item.fechamento.aulasDadas)
            linha += QString("; aulas dadas: %1").arg(*item.fechamento.aulasDadas);
        if (!item.avisoChamada.empty())
            linha += "\n" + Q(item.avisoChamada);
        resumo << linha;
    }
    LblResumo->setText(resumo.join("\n"));
    LblRecusas->setText(Q(previa.recusas()));
    // Hiding the label when it is empty keeps its space free when no subject was refused.
    LblRecusas->setVisible(!LblRecusas->text().isEmpty());
    finish(previa.algoAGravar());
}

} // namespace cadernal
