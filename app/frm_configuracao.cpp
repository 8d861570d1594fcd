/*
 * The connection configuration dialog. Its F9, F2 and F10 buttons trigger actions found by name
 * and connected in the constructor. Each time it is shown, it reloads the host and port from
 * CLIENTE.INI. Testing points the data module's client connection at the typed host and port, and
 * storing writes them to the file. The CSV decimal-comma checkbox writes its setting on every
 * toggle.
 */
#include "app/frm_configuracao.h"

#include "app/action_button.h"
#include "app/conexao_servidor.h"
#include "classroom/sheet_csv.h"
#include "server/tdm.h"
#include "ui/dialogs.h"
#include "ui/form_routines.h"
#include "ui/input_controls.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>

namespace cadernal {

namespace {

const QString Titulo = QStringLiteral("Configuração Client");

// What the teacher does next: the program ends, and the stored host serves the LOCAL network.
QString AvisoGravacao(const ConfiguracaoConexao& gravada, const QString& arquivo) {
    const QString remoto =
        gravada.hostClient1.trimmed().isEmpty()
            ? QStringLiteral("A Rede REMOTO usa \"Host Client1\", que está vazio: preencha-o no arquivo "
                             "para usá-la.")
            : QStringLiteral("A Rede REMOTO continua usando \"Host Client1\" = %1.")
                  .arg(gravada.hostClient1.trimmed());
    return QStringLiteral("Configuração gravada em %1:\n\"Host Client\" = %2 e \"Porta de Comunicacao\" = "
                          "%3.\n\nO Cadernal será fechado agora. Ao abri-lo de novo, escolha a Rede LOCAL "
                          "no login para usar este servidor.\n%4")
        .arg(arquivo, gravada.hostClient.trimmed(), gravada.porta.trimmed(), remoto);
}

} // namespace

// The action names given to ActionButton here must match the findChild lookups below, or the
// buttons connect to nothing.
TFrmConfiguracao::TFrmConfiguracao(TDM& dm, ProgramEnvironment ambiente, QWidget* owner)
    : QDialog(owner), dm_(dm), ambiente_(std::move(ambiente)) {
    setObjectName(QStringLiteral("FrmConfiguracao"));
    setWindowTitle(Titulo);
    auto* layout = new QGridLayout(this);
    EditMYHOST = new TEdit(this);
    EditMYHOST->setObjectName(QStringLiteral("EditMYHOST"));
    EditMYHOST->setMaxLength(150);
    // Port 211 stays in the field until showEvent reads a non-empty port from the file.
    EditPORTA = new TEdit(QStringLiteral("211"), this);
    EditPORTA->setObjectName(QStringLiteral("EditPORTA"));
    EditPORTA->setMaxLength(6);
    layout->addWidget(new QLabel(QStringLiteral("Host Name:"), this), 0, 0);
    layout->addWidget(EditMYHOST, 0, 1, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("Porta:"), this), 1, 0);
    layout->addWidget(EditPORTA, 1, 1);

    BotaoTestar =
        ActionButton(this, "BotaoTestar", "ActTestar", QStringLiteral("Testar Conexão"), Qt::Key_F9);
    layout->addWidget(BotaoTestar, 1, 2);
    indicador = ServerIndicator::make(this, QStringLiteral("Image_Verde"), QStringLiteral("Imagem_Vermelha"));
    layout->addLayout(indicador.inRow(), 2, 0, 1, 4);
    BotaoGravar =
        ActionButton(this, "BotaoGravar", "ActGravar", QStringLiteral("F2 - Gravar Ini"), Qt::Key_F2);
    BitBtn1 = ActionButton(this, "BitBtn1", "ActSair", QStringLiteral("F10 - &Sair"), Qt::Key_F10);
    layout->addWidget(BotaoGravar, 3, 2);
    layout->addWidget(BitBtn1, 3, 3);
    // A setting of this computer, kept as soon as it is changed (the program goes on).
    BoxVirgulaDecimal = new QCheckBox(QStringLiteral("Planilhas (CSV) com vírgula decimal"), this);
    BoxVirgulaDecimal->setObjectName(QStringLiteral("BoxVirgulaDecimal"));
    // The box starts from the stored setting, and each toggle writes it at once, so closing
    // without storing still keeps it.
    BoxVirgulaDecimal->setChecked(VirgulaDecimal(*ambiente_.settings));
    connect(BoxVirgulaDecimal, &QCheckBox::toggled, this,
            [this](bool virgula) { ambiente_.settings->setValue(kVirgulaDecimalSetting, virgula); });
    layout->addWidget(BoxVirgulaDecimal, 4, 0, 1, 4);

    connect(findChild<QAction*>("ActTestar"), &QAction::triggered, this, &TFrmConfiguracao::ActTestarExecute);
    connect(findChild<QAction*>("ActGravar"), &QAction::triggered, this, &TFrmConfiguracao::ActGravarExecute);
    // Leaving rejects the dialog, so nothing is written to CLIENTE.INI.
    connect(findChild<QAction*>("ActSair"), &QAction::triggered, this, &QDialog::reject);
    ColoreFormulario(this);
}

TFrmConfiguracao::~TFrmConfiguracao() = default;

// On every show the indicator is reset to not connected and the fields are reloaded; an empty port
// in the file keeps the field's current text.
void TFrmConfiguracao::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    indicador.show(false);
    const ConfiguracaoConexao configuracao = LeConfiguracao(ambiente_.folder);
    EditMYHOST->setText(configuracao.hostClient);
    if (!configuracao.porta.isEmpty())
        EditPORTA->setText(configuracao.porta);
    EditMYHOST->setFocus();
}

// The test reuses the data module's connection, so afterwards that connection stays pointed at the
// tested host and port.
void TFrmConfiguracao::ActTestarExecute() {
    Connection& connection = dm_.CONEXAO_CLIENT;
    // Authentication is applied first, so the test opens the connection with the same credentials
    // and protection as the program.
    AplicaAutenticacao(connection, *ambiente_.settings);
    const ConfiguracaoConexao testada{EditMYHOST->text(), {}, EditPORTA->text()};
    // Only the typed values are tried, as the primary host; the secondary host is left empty
    // because the test never uses it.
    TentativaConexao tentativa = ConectaServidor(connection, testada, HostPrimario);
    // The origin is replaced because the host and port came from this screen, not from the file.
    tentativa.origem =
        QStringLiteral("\"Host Name\" e \"Porta\" desta tela, que \"F2 - Gravar Ini\" grava em "
                       "\"Host Client\", o da rede LOCAL, e \"Porta de Comunicacao\"");
    if (!tentativa)
        Dialogs::instance().error(Titulo, QStringLiteral("Servidor Inativo !!!...\n\n") +
                                              DescreveTentativa(tentativa));
    // The indicator follows the connection's real state rather than the attempt's result.
    if (connection.connected())
        indicador.show(true, QStringLiteral("Servidor conectado com Sucesso !!!..."));
    else
        indicador.show(false, QStringLiteral("Servidor não conectado !!!..."));
}

void TFrmConfiguracao::ActGravarExecute() {
    // The file is read first so the stored "Host Client1" reaches the notice about the REMOTO
    // network.
    ConfiguracaoConexao configuracao = LeConfiguracao(ambiente_.folder);
    configuracao.hostClient = EditMYHOST->text();
    configuracao.porta = EditPORTA->text();
    // On a write failure the error is shown and the dialog stays open for another try.
    if (!GravaConfiguracao(ambiente_.folder, configuracao)) {
        Dialogs::instance().error(Titulo, QStringLiteral("Atenção, não foi possível gravar o arquivo ") +
                                              ArquivoConfiguracao(ambiente_.folder) +
                                              QStringLiteral(" !!!..."));
        return;
    }
    Dialogs::instance().information(Titulo,
                                    AvisoGravacao(configuracao, ArquivoConfiguracao(ambiente_.folder)));
    // Accepting closes the dialog only after the notice, which tells the teacher that the program
    // ends next.
    accept();
}

} // namespace cadernal
