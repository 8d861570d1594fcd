/*
 * A frameless login dialog with rounded corners. The constructor builds the controls, then fills
 * school, year and teacher from QSettings when the "remember me" box was stored as checked. On
 * Conectar, BitBtn1Click checks that the fields are filled, ConectaLogin reads the connection
 * configuration and connects the data module to the chosen host, and ConfereLogin runs the server
 * checks. Only a confirmed login stores the remembered user and accepts. sSairFrm gates closing:
 * closeEvent and done refuse until a login or Encerra sets it.
 */
#include "app/frm_senha.h"

#include "app/cria_formulario.h"
#include "app/frm_configuracao.h"
#include "server/login_context.h"
#include "server/tdm.h"
#include "ui/dialogs.h"
#include "ui/focus_navigation.h"
#include "ui/input_controls.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainterPath>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace cadernal {

namespace {

// The prefix of every QSettings key this dialog reads and writes.
const QString ChaveUsuario = QStringLiteral("Brivane/Usuario/");

QLabel* Texto(const QString& texto, QWidget* parent, int pontos = 9, bool negrito = false) {
    auto* label = new QLabel(texto, parent);
    label->setFont(QFont(QStringLiteral("Arial"), pontos, negrito ? QFont::Bold : QFont::Normal));
    return label;
}

} // namespace

TFrmSenha::TFrmSenha(TDM& dm, ProgramEnvironment ambiente, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), dm_(dm), ambiente_(std::move(ambiente)) {
    setObjectName(QStringLiteral("FrmSenha"));
    // The size is fixed before the mask is built, because the mask's rounded outline comes from
    // rect().
    setFixedSize(481, 299);
    QPainterPath contorno;
    contorno.addRoundedRect(QRectF(rect()), 30, 30);
    setMask(QRegion(contorno.toFillPolygon().toPolygon()));
    setAutoFillBackground(true);
    QPalette branco = palette();
    branco.setColor(QPalette::Window, Qt::white);
    setPalette(branco);
    criaControles();
    // Starts unchecked, so the box stays off when no choice was ever stored.
    ChSalvarUsuario->setChecked(false);
    LeUsuarioSalvo();
}

TFrmSenha::~TFrmSenha() = default;

void TFrmSenha::criaControles() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(36, 20, 36, 20);
    layout->addWidget(Texto(QStringLiteral("Seja bem-vindo"), this, 14, true));
    layout->addWidget(Texto(QStringLiteral("Identifique-se  por favor para  utilizar a linha de "), this));
    layout->addWidget(Texto(QStringLiteral("produtos Brivane System"), this));

    auto* campos = new QGridLayout;
    // Puts the label in the given column and the edit box in the next one; for example, EditANO at
    // (0, 2) has its label in column 2 and its box in column 3.
    const auto edit = [&](const char* nome, const QString& rotulo, int linha, int coluna) {
        auto* e = new TEdit(this);
        e->setObjectName(QLatin1String(nome));
        campos->addWidget(Texto(rotulo, this), linha, coluna);
        campos->addWidget(e, linha, coluna + 1);
        return e;
    };
    EditESCOLA = edit("EditESCOLA", QStringLiteral("Escola:"), 0, 0);
    EditANO = edit("EditANO", QStringLiteral("Ano Letivo:"), 0, 2);
    EditANO->setMaxLength(4);
    EditLOGIN = edit("EditLOGIN", QStringLiteral("Usuário:"), 1, 0);
    EditSENHA = edit("EditSENHA", QStringLiteral("Senha:"), 1, 2);
    EditSENHA->setMaxLength(kTamanhoSenha);
    EditSENHA->setEchoMode(QLineEdit::Password);
    ComboREDE = new TComboBox(this);
    ComboREDE->setObjectName(QStringLiteral("ComboREDE"));
    ComboREDE->setEditable(true);
    // Typed text is never added as an item. ConectaLogin only finds a host for text equal to an
    // item.
    ComboREDE->setInsertPolicy(QComboBox::NoInsert);
    ComboREDE->addItems({QStringLiteral("LOCAL"), QStringLiteral("REMOTO")});
    // REMOTO is chosen unless the teacher changes it.
    ComboREDE->setCurrentIndex(1);
    // Upper-cases what is typed and keeps the cursor, so "local" becomes "LOCAL" and the
    // case-sensitive findText can match it.
    connect(ComboREDE->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& texto) {
        const int cursor = ComboREDE->lineEdit()->cursorPosition();
        ComboREDE->lineEdit()->setText(texto.toUpper());
        ComboREDE->lineEdit()->setCursorPosition(cursor);
    });
    campos->addWidget(Texto(QStringLiteral("Rede:"), this), 2, 0);
    campos->addWidget(ComboREDE, 2, 1);
    layout->addLayout(campos);

    ChSalvarUsuario = new QCheckBox(QStringLiteral("Salvar meu usuário neste computador"), this);
    ChSalvarUsuario->setObjectName(QStringLiteral("ChSalvarUsuario"));
    ChSalvarUsuario->installEventFilter(this);
    layout->addWidget(ChSalvarUsuario);

    indicador =
        ServerIndicator::make(this, QStringLiteral("Imagem_Verde"), QStringLiteral("Imagem_Vermelha"));
    // Neither light shows until the first connection attempt.
    indicador.green->hide();
    indicador.red->hide();
    layout->addLayout(indicador.inRow());

    BitBtn1 = new QPushButton(QStringLiteral("Conectar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Sair"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BitBtn1);
    botoes->addWidget(BitBtn2);
    layout->addLayout(botoes);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmSenha::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFrmSenha::BitBtn2Click);

    ActConfiguracao = new QAction(QStringLiteral("Chamar Configuração"), this);
    ActConfiguracao->setObjectName(QStringLiteral("ActConfiguracao"));
    ActConfiguracao->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F10));
    addAction(ActConfiguracao);
    connect(ActConfiguracao, &QAction::triggered, this, &TFrmSenha::ActConfiguracaoExecute);

    // Chains the tab order through each pair of neighbours, from EditESCOLA to BitBtn2.
    QWidget* ordem[] = {EditESCOLA, EditANO,         EditLOGIN, EditSENHA,
                        ComboREDE,  ChSalvarUsuario, BitBtn1,   BitBtn2};
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
}

void TFrmSenha::LeUsuarioSalvo() {
    QSettings& settings = *ambiente_.settings;
    // A stored choice overrides the default; without one the box stays unchecked.
    if (settings.contains(ChaveUsuario + "UsuarioSalvar"))
        ChSalvarUsuario->setChecked(settings.value(ChaveUsuario + "UsuarioSalvar").toBool());
    // Unchecked means the boxes stay empty.
    if (!ChSalvarUsuario->isChecked())
        return;
    EditESCOLA->setText(settings.value(ChaveUsuario + "Escola").toString());
    EditANO->setText(settings.value(ChaveUsuario + "Ano Letivo").toString());
    EditLOGIN->setText(settings.value(ChaveUsuario + "Usuario1").toString());
}

void TFrmSenha::GravaUsuario() {
    const bool salvar = ChSalvarUsuario->isChecked();
    QSettings& settings = *ambiente_.settings;
    settings.setValue(ChaveUsuario + "UsuarioSalvar", salvar);
    // Unchecking overwrites the stored school, year and teacher with empty text rather than
    // leaving the old values.
    settings.setValue(ChaveUsuario + "Escola", salvar ? EditESCOLA->text() : QString());
    settings.setValue(ChaveUsuario + "Ano Letivo", salvar ? EditANO->text() : QString());
    settings.setValue(ChaveUsuario + "Usuario1", salvar ? EditLOGIN->text() : QString());
    settings.sync();
}

void TFrmSenha::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The machine identity is read on every show, before Conectar can be pressed.
    sSerialHD = ambiente_.machineIdentity();
    FocoInicial();
}

void TFrmSenha::FocoInicial() {
    // A remembered teacher has only the password left to type.
    const bool lembrado =
        !EditESCOLA->text().isEmpty() && !EditANO->text().isEmpty() && !EditLOGIN->text().isEmpty();
    (lembrado ? EditSENHA : EditESCOLA)->setFocus();
}

bool TFrmSenha::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ChSalvarUsuario && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter on the checkbox moves focus on through MoveFocus, and the key is consumed.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            MoveFocus(ChSalvarUsuario, true);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TFrmSenha::ConectaLogin() {
    // The configuration is read again on every attempt, so changes to the file take effect without
    // a restart.
    configuracao_ = LeConfiguracao(ambiente_.folder);
    if (configuracao_.vazia()) {
        // The configuration screen ends the program, and false stops BitBtn1Click before any
        // server check.
        ActConfiguracaoExecute();
        return false;
    }
    AplicaAutenticacao(dm_.CONEXAO_CLIENT, *ambiente_.settings);
    // findText returns -1 for text that matches no item, so escolha_ is 0 for unknown text, 1 for
    // LOCAL and 2 for REMOTO.
    escolha_ = ComboREDE->findText(ComboREDE->currentText()) + 1;
    tentativa_ = ConectaServidor(dm_.CONEXAO_CLIENT, configuracao_, escolha_);
    if (tentativa_)
        indicador.show(true, QStringLiteral("Servidor Ativo !!!..."));
    else
        indicador.show(false, QStringLiteral("Servidor Inativo !!!..."));
    // The tooltip holds the failure detail only when the connection failed, and it is cleared
    // otherwise.
    indicador.message->setToolTip(tentativa_ ? QString() : DetalheFalha({}));
    return true;
}

QString TFrmSenha::DetalheFalha(const QString& motivo) const {
    // After a failed connection step its own reason tells more than the call that followed.
    QString detalhe = DescreveTentativa(tentativa_, tentativa_ ? motivo : QString());
    // The configuration hint and the file path are added only when DicaConfiguracao has something
    // to say.
    const QString dica = DicaConfiguracao(configuracao_, escolha_);
    if (!dica.isEmpty())
        detalhe += u'\n' + dica + QStringLiteral("\nArquivo: ") + ArquivoConfiguracao(ambiente_.folder);
    return detalhe;
}

void TFrmSenha::BitBtn1Click() {
    const DadosLogin dados{EditESCOLA->text(), EditANO->text(), EditLOGIN->text(), EditSENHA->text()};
    // Empty fields are refused before any connection is tried.
    if (!CamposPreenchidos(dados)) {
        Recusa(ResultadoLogin::CamposVazios);
        return;
    }
    if (!ConectaLogin())
        return;
    const ConferenciaLogin conferencia = ConfereLogin(dm_, dados, sSerialHD, Login());
    if (conferencia.resultado == ResultadoLogin::ServidorDesconectado) {
        // Only a lost server gets the connection detail under the message.
        Recusa(conferencia.resultado, DetalheFalha(conferencia.motivo));
        return;
    }
    if (conferencia.resultado != ResultadoLogin::Confirmado) {
        Recusa(conferencia.resultado);
        return;
    }
    // sSairFrm must be set before accept, because done ignores every result while it is 0.
    pConfirmou = 1;
    GravaUsuario();
    sSairFrm = 1;
    accept();
}

void TFrmSenha::Recusa(ResultadoLogin resultado, const QString& detalhe) {
    const QString mensagem = MensagemLogin(resultado);
    Dialogs::instance().warning(QStringLiteral("Cadernal"),
                                detalhe.isEmpty() ? mensagem : mensagem + QStringLiteral("\n\n") + detalhe);
    // Clears and focuses the boxes to match the refusal; a lost server leaves everything as it
    // was.
    switch (resultado) {
    case ResultadoLogin::UsuarioLogado:
    case ResultadoLogin::UsuarioNaoEncontrado:
        EditLOGIN->clear();
        EditSENHA->clear();
        EditESCOLA->setFocus();
        break;
    case ResultadoLogin::AnoNaoEncontrado:
        EditANO->clear();
        EditANO->setFocus();
        break;
    case ResultadoLogin::CamposVazios:
        EditESCOLA->setFocus();
        break;
    case ResultadoLogin::ServidorDesconectado:
    case ResultadoLogin::Confirmado:
        break;
    }
}

// sSairFrm is set first so that done lets reject close the dialog.
void TFrmSenha::Encerra() {
    sSairFrm = 1;
    ambiente_.endProgram();
    reject();
}

void TFrmSenha::BitBtn2Click() {
    Encerra();
}

void TFrmSenha::ActConfiguracaoExecute() {
    {
        const auto configuracao = CriaFormulario<TFrmConfiguracao>(this, dm_, ambiente_);
        configuracao->exec();
    }
    Encerra();
}

void TFrmSenha::closeEvent(QCloseEvent* event) {
    // Before a login or Encerra, closing the window is ignored.
    if (sSairFrm == 0)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

// Swallows accept, reject and Esc until sSairFrm is set.
void TFrmSenha::done(int result) {
    if (sSairFrm != 0)
        QDialog::done(result);
}

} // namespace cadernal
