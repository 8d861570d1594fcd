/*
 * Shows the data module's Cds_Conceitos in a four-column grid with a single F10 exit. The
 * constructor only lays out the grid and the button. The data is fetched in FormShow for the
 * logged company and exercise.
 */
#include "info/frm_conceitos.h"

#include "classroom/action_helpers.h"
#include "server/login_context.h"
#include "server/tdm.h"
#include "ui/data/data_source.h"
#include "ui/data/db_grid.h"
#include "ui/form_routines.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace cadernal {

TFrmConceitos::TFrmConceitos(TDM& dm, QWidget* owner)
    : OpeningDialog(owner), dm_(dm), DataConceitos(new DataSource(&dm.Cds_Conceitos, this)) {
    setObjectName(QStringLiteral("FrmConceitos"));
    setWindowTitle(QStringLiteral("Conceitos da Escola"));

    DbGrade = MakeGrid(this, "DbGrade", DataConceitos,
                       {{QStringLiteral("Tipo"), "TIPO", 90},
                        {QStringLiteral("Conceito"), "LETCON", 64, Qt::AlignCenter, Qt::AlignCenter},
                        {QStringLiteral("Descrição"), "DESCON", 220},
                        {QStringLiteral("Base"), "BASCON", 64, Qt::AlignRight, Qt::AlignRight}});

    // F10 goes through ActSairExecute rather than straight to close(), so the concepts dataset is
    // closed before the dialog.
    ActSair = MakeAction(this, "ActSair", QStringLiteral("Sair"), Qt::Key_F10, [this] { ActSairExecute(); });
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(MakeButton(ActSair, "BitSair", this));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DbGrade);
    layout->addLayout(rodape);
    resize(520, 360);

    ColoreFormulario(this);
}

void TFrmConceitos::FormShow() {
    const LoginContext& login = Login();
    // Loads Cds_Conceitos, which the grid already shows through DataConceitos, for the login's
    // company and exercise.
    dm_.Cds_Dados_Conceitos(login.idEmpresa, login.idExercicio);
    DbGrade->setFocus();
}

void TFrmConceitos::ActSairExecute() {
    // Only an active dataset is closed; an inactive one is left as it is.
    if (dm_.Cds_Conceitos.active())
        dm_.Cds_Conceitos.close();
    close();
}

} // namespace cadernal
