#include "classroom/frm_previa_importacao.h"

#include "classroom/action_helpers.h"
#include "ui/form_routines.h"

#include <QAction>
#include <QBrush>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace cadernal {

int PreviaDaImportacao::aceitas() const {
    int n = 0;
    for (const LinhaDaImportacao& l : linhas)
        n += l.recusa.empty() ? 1 : 0;
    return n;
}

int PreviaDaImportacao::recusadas() const {
    return int(linhas.size()) - aceitas();
}

TFrmPreviaImportacao::TFrmPreviaImportacao(const PreviaDaImportacao& previa, QWidget* owner)
    : QDialog(owner) {
    setObjectName("TFrmPreviaImportacao");
    setWindowTitle("Prévia da Importação");
    ActConfirmar =
        MakeAction(this, "ActConfirmar", "F3 - Confirmar e Gravar", Qt::Key_F3, [this] { accept(); });
    ActCancelar = MakeAction(this, "ActCancelar", "F4 - Cancelar", Qt::Key_F4, [this] { reject(); });
    LblResumo = new QLabel(this);
    LblResumo->setObjectName("LblResumo");
    GradeImportacao = new QTableWidget(this);
    GradeImportacao->setObjectName("GradeImportacao");
    GradeImportacao->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GradeImportacao->setSelectionBehavior(QAbstractItemView::SelectRows);
    BotaoConfirmar = MakeButton(ActConfirmar, "BotaoConfirmar", this);
    BotaoCancelar = MakeButton(ActCancelar, "BotaoCancelar", this);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BotaoConfirmar);
    botoes->addWidget(BotaoCancelar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel("O que a planilha muda (nada foi gravado ainda):", this));
    l->addWidget(LblResumo);
    l->addWidget(GradeImportacao, 1);
    l->addLayout(botoes);

    const QStringList titulos{"CH", "Nome do(a) Aluno(a)", "Coluna", "Atual", "Novo", "Situação"};
    GradeImportacao->setColumnCount(int(titulos.size()));
    GradeImportacao->setHorizontalHeaderLabels(titulos);
    for (const LinhaDaImportacao& linha : previa.linhas) {
        const int row = GradeImportacao->rowCount();
        GradeImportacao->insertRow(row);
        const std::string textos[] = {linha.chamada, linha.nome,
                                      linha.coluna,  linha.antes,
                                      linha.depois,  linha.recusa.empty() ? "ALTERADA" : linha.recusa};
        for (int c = 0; c < int(std::size(textos)); ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(textos[c]));
            if (!linha.recusa.empty())
                item->setForeground(QBrush(Qt::red));
            GradeImportacao->setItem(row, c, item);
        }
    }
    LblResumo->setText(
        QString("%1 valor(es) a gravar, %2 recusado(s).").arg(previa.aceitas()).arg(previa.recusadas()));
    ActConfirmar->setEnabled(previa.aceitas() > 0);
    GradeImportacao->resizeColumnsToContents();
    ColoreFormulario(this);
    resize(900, 500);
}

} // namespace cadernal
