#include "evaluation/frm_previa_fechamento.h"

#include "classroom/action_helpers.h"
#include "ui/form_routines.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace cadernal {

namespace {

const QString kTitulo = "Prévia do Fechamento";

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

TFrmPreviaFechamento::TFrmPreviaFechamento(const PreviaDoFechamento& previa, QWidget* owner)
    : QDialog(owner) {
    setObjectName("TFrmPreviaFechamento");
    setWindowTitle(kTitulo);
    ActConfirmar =
        MakeAction(this, "ActConfirmar", "F3 - Confirmar e Gravar", Qt::Key_F3, [this] { accept(); });
    ActCancelar = MakeAction(this, "ActCancelar", "F4 - Cancelar", Qt::Key_F4, [this] { reject(); });
    LblResumo = new QLabel(this);
    LblResumo->setObjectName("LblResumo");
    LblRecusas = new QLabel(this);
    LblRecusas->setObjectName("LblRecusas");
    LblRecusas->setStyleSheet("color: red;");
    LblRecusas->setWordWrap(true);
    GradePrevia = new QTableWidget(this);
    GradePrevia->setObjectName("GradePrevia");
    GradePrevia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GradePrevia->setSelectionBehavior(QAbstractItemView::SelectRows);
    BotaoConfirmar = MakeButton(ActConfirmar, "BotaoConfirmar", this);
    BotaoCancelar = MakeButton(ActCancelar, "BotaoCancelar", this);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BotaoConfirmar);
    botoes->addWidget(BotaoCancelar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel("O que será gravado no Canhoto (nada foi gravado ainda):", this));
    l->addWidget(LblResumo);
    l->addWidget(LblRecusas);
    l->addWidget(GradePrevia, 1);
    l->addLayout(botoes);
    mostra(previa);
    ColoreFormulario(this);
    resize(900, 600);
}

void TFrmPreviaFechamento::mostra(const PreviaDoFechamento& previa) {
    const QStringList titulos{"Sala",      "Matéria",       "Cham.",        "Aluno",   "Nota Atual",
                              "Nota Nova", "Faltas Atuais", "Faltas Novas", "Situação"};
    GradePrevia->setColumnCount(int(titulos.size()));
    GradePrevia->setHorizontalHeaderLabels(titulos);
    QStringList resumo;
    for (const auto& item : previa.itens) {
        const MateriaDoFechamento& m = item.materia;
        if (item.fechamento.recusada())
            continue;
        int novas = 0, alteradas = 0;
        for (const FechamentoDoAluno& a : item.fechamento.alunos) {
            novas += a.mudanca == Mudanca::Nova ? 1 : 0;
            alteradas += a.mudanca == Mudanca::Alterada ? 1 : 0;
            const int row = GradePrevia->rowCount();
            GradePrevia->insertRow(row);
            const std::string textos[] = {m.sala,
                                          m.materia,
                                          a.chamada,
                                          a.nome,
                                          TextoDaNota(a.antes, m.poncon),
                                          TextoDaNota(a.depois, m.poncon),
                                          TextoDasFaltas(a.faltasAntes),
                                          TextoDasFaltas(a.faltasDepois),
                                          TextoDaMudanca(a.mudanca)};
            for (int c = 0; c < int(std::size(textos)); ++c)
                GradePrevia->setItem(row, c, new QTableWidgetItem(Q(textos[c])));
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
    LblRecusas->setVisible(!LblRecusas->text().isEmpty());
    ActConfirmar->setEnabled(previa.algoAGravar());
    GradePrevia->resizeColumnsToContents();
}

} // namespace cadernal
