/*
 * Lists what the teacher still has to launch, one row per Pendencia, in a seven-column table.
 * BuscaPendencias fetches the items and Pendencias orders them against today. The constructor
 * builds the table and loads it at once inside RunGuarded. Enter or a double-click passes the
 * selected item to the abre_ callback. Carrega then reloads the list and keeps the selected row as
 * close as it can.
 */
#include "info/frm_pendencias.h"

#include "classroom/action_helpers.h"
#include "info/entrega_rules.h"
#include "info/pendencias_leitura.h"
#include "server/tdm.h"
#include "ui/data/flag_colours.h"
#include "ui/form_routines.h"
#include "ui/std_text.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace cadernal {

namespace {

// The same text titles the window and the RunGuarded call.
const QString kTitulo = QStringLiteral("O que falta lançar");

// "R" shows as 1º SEM., "F" as 2º SEM., and any other value gets º appended, e.g. "3" gives "3º".
QString TextoDoPeriodo(const Pendencia& p) {
    if (p.bimestre == "R")
        return QStringLiteral("1º SEM.");
    if (p.bimestre == "F")
        return QStringLiteral("2º SEM.");
    return Q(p.bimestre) + QStringLiteral("º");
}

// The deadline as the delivery screen colours it: red once overdue, yellow while it runs.
void PintaPrazo(QTableWidgetItem* item, const Pendencia& p) {
    // An item without a deadline keeps the table's default colours.
    if (!p.prazo)
        return;
    // The flag is given as 0 and the deadline as the end date, so only the date decides. Any
    // result other than Vencido paints yellow.
    const bool vencido =
        SituacaoDataEntrega(Value(0), Value(*p.prazo), DataAtual()) == SituacaoEntrega::Vencido;
    item->setBackground(vencido ? CoresFlag::Vermelho : CoresFlag::Amarelo);
    item->setForeground(vencido ? QColor(Qt::white) : QColor(Qt::black));
}

} // namespace

TFrmPendencias::TFrmPendencias(TDM& dm, AbrePendencia abre, QWidget* owner)
    : OpeningDialog(owner), dm_(dm), abre_(std::move(abre)) {
    setObjectName(QStringLiteral("TFrmPendencias"));
    setWindowTitle(kTitulo);

    // Seven columns, matching the seven texts and the loop in Carrega.
    GradePendencias = new QTableWidget(0, 7, this);
    GradePendencias->setObjectName(QStringLiteral("GradePendencias"));
    GradePendencias->setHorizontalHeaderLabels({QStringLiteral("Prazo"), QStringLiteral("Sala"),
                                                QStringLiteral("Matéria"), QStringLiteral("Período"),
                                                QStringLiteral("Data"), QStringLiteral("Pendência"),
                                                QStringLiteral("O que falta")});
    GradePendencias->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GradePendencias->setSelectionBehavior(QAbstractItemView::SelectRows);
    GradePendencias->setSelectionMode(QAbstractItemView::SingleSelection);
    GradePendencias->verticalHeader()->hide();
    GradePendencias->horizontalHeader()->setStretchLastSection(true);
    // Columns 0 and 4 hold dates and share the delivery screen's 88-pixel width.
    for (int c : {0, 4})
        GradePendencias->setColumnWidth(c, 88);
    GradePendencias->setColumnWidth(1, 48);
    GradePendencias->setColumnWidth(2, 200);
    // A double-click goes through ActAbrir, which is disabled when the list is empty; a disabled
    // QAction ignores trigger.
    connect(GradePendencias, &QTableWidget::cellDoubleClicked, this, [this] { ActAbrir->trigger(); });

    LblTotal = new QLabel(this);
    LblTotal->setObjectName(QStringLiteral("LblTotal"));
    ActAbrir = MakeAction(this, "ActAbrir", QStringLiteral("Enter - Abrir"), Qt::Key_Return,
                          &TFrmPendencias::ActAbrirExecute);
    // Both the main Return key and the keypad Enter open the selected item.
    ActAbrir->setShortcuts({Qt::Key_Return, Qt::Key_Enter});
    ActSair = MakeAction(this, "ActSair", QStringLiteral("F10 - &Sair"), Qt::Key_F10, [this] { close(); });

    auto* rodape = new QHBoxLayout;
    rodape->addWidget(LblTotal);
    rodape->addStretch();
    rodape->addWidget(MakeButton(ActAbrir, "BotaoAbrir", this));
    rodape->addWidget(MakeButton(ActSair, "BitSair", this));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GradePendencias);
    layout->addLayout(rodape);
    resize(960, 480);
    ColoreFormulario(this);

    // Read at once: after the login the program shows the panel only when something is owed.
    RunGuarded(kTitulo, [this] { Carrega(); });
}

void TFrmPendencias::Carrega() {
    // The current row is read before the refill, so Carrega can restore the selection; it is −1
    // when nothing is selected.
    const int linha = GradePendencias->currentRow();
    pendencias_ = Pendencias(BuscaPendencias(dm_, Login()), DataAtual());
    GradePendencias->setRowCount(static_cast<int>(pendencias_.size()));
    for (int r = 0; r < static_cast<int>(pendencias_.size()); ++r) {
        const Pendencia& p = pendencias_[static_cast<size_t>(r)];
        const QString textos[] = {p.prazo ? Q(p.prazo->dateText()) : QString(),
                                  Q(p.materia.sala),
                                  Q(p.materia.selecao.materia),
                                  TextoDoPeriodo(p),
                                  p.data ? Q(p.data->dateText()) : QString(),
                                  Q(NomeDoTipo(p.tipo)),
                                  Q(p.descricao)};
        for (int c = 0; c < 7; ++c)
            GradePendencias->setItem(r, c, new QTableWidgetItem(textos[c]));
        PintaPrazo(GradePendencias->item(r, 0), p);
    }
    LblTotal->setText(pendencias_.empty() ? QStringLiteral("Nada falta lançar.")
                                          : QString::number(pendencias_.size()) +
                                                QStringLiteral(" pendência(s), a mais urgente primeiro."));
    // The old row is clamped into the new list. For example, row 5 with 3 items left gives row 2,
    // and −1 gives row 0.
    if (!pendencias_.empty())
        GradePendencias->setCurrentCell(std::clamp(linha, 0, static_cast<int>(pendencias_.size()) - 1), 0);
    ActAbrir->setEnabled(!pendencias_.empty());
    GradePendencias->setFocus();
}

void TFrmPendencias::ActAbrirExecute() {
    const int linha = GradePendencias->currentRow();
    if (linha < 0 || linha >= static_cast<int>(pendencias_.size()))
        return;
    // A copy, so the item handed to abre_ does not live in pendencias_, which Carrega replaces.
    const Pendencia escolhida = pendencias_[static_cast<size_t>(linha)];
    abre_(escolhida, this);
    // The list is reloaded after abre_ returns, so an item it settled disappears from the list.
    Carrega();
}

} // namespace cadernal
