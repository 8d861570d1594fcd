/*
 * Builds the main window and drives its single start-up run and the teacher's session. The
 * constructor creates the actions from the menu tables first, then the ribbon and body, which look
 * them up by object name. It then makes the pending-saves tracker and a one-second timer. That
 * timer's first tick runs the program update, the login, the school picture, the message check and
 * the screens opened on the teacher's behalf. Each screen opens modally through AbreTela, which
 * closes the screen's datasets afterwards. Closing the window and changing user both release the
 * teacher's stamp through LiberaAcesso; closing also restores a resolution that FormCreate
 * switched.
 */
#include "app/menu_digitacao.h"

#include "app/atualizacao_programa.h"
#include "app/cria_formulario.h"
#include "app/frm_pendentes.h"
#include "app/frm_senha.h"
#include "app/login_rules.h"
#include "app/menu_layout.h"
#include "app/pending_saves.h"
#include "common/formats.h"
#include "info/frm_pendencias.h"
#include "platform/document_opener.h"
#include "platform/internet_check.h"
#include "server/login_context.h"
#include "server/tdm.h"
#include "ui/colours.h"
#include "ui/dialogs.h"
#include "ui/ribbon.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

// The pictures live in this static library, whose resource object the linker keeps
// only when something names it.
static void LoadMenuPictures() {
    // Q_INIT_RESOURCE must be used from the global namespace, which is why this function sits
    // outside cadernal.
    Q_INIT_RESOURCE(resources);
}

namespace cadernal {

namespace {

QIcon ActionIcon(const QString& action) {
    // Each action's picture is named after it: for example, ActSair takes :/imagens/ActSair.png
    // from the resources loaded above.
    return QIcon(QStringLiteral(":/imagens/%1.png").arg(action));
}

} // namespace

TMenuDigitacao::TMenuDigitacao(MenuDigitacaoSetup setup, QWidget* parent)
    : QMainWindow(parent), display_(setup.display ? std::move(setup.display) : SessionDisplayResolution()),
      screens_(std::move(setup.screens)), closeDatasets_(std::move(setup.closeDatasets)), dm_(setup.dm),
      ambiente_(std::move(setup.ambiente)) {
    LoadMenuPictures();
    setObjectName(QStringLiteral("MenuDigitacao"));
    setWindowTitle(QStringLiteral("CADERNAL - BRIVANE"));
    setFont(QFont(QStringLiteral("Arial"), 8, QFont::Bold));
    // The actions come first, because criaRibbon and the later lookups find them by object name.
    criaAcoes();
    criaRibbon();
    criaCorpo();
    // The label is made before PendingSaves, which is handed it to show the count; without a data
    // module it stays hidden.
    LblPendentes = new QLabel(this);
    LblPendentes->setObjectName(QStringLiteral("LblPendentes"));
    LblPendentes->hide();
    statusBar()->addPermanentWidget(LblPendentes);
    if (dm_ != nullptr)
        pendentes_ = new PendingSaves(*dm_, this, LblPendentes);

    TimeCabeca = new QTimer(this);
    TimeCabeca->setObjectName(QStringLiteral("TimeCabeca"));
    // The timer repeats every second, but TimeCabecaTimer stops it at its first tick, so the
    // start-up runs once, a second after the window is built.
    TimeCabeca->setInterval(1000);
    connect(TimeCabeca, &QTimer::timeout, this, &TMenuDigitacao::TimeCabecaTimer);
    TimeCabeca->start();

    FormCreate();
}

TMenuDigitacao::~TMenuDigitacao() = default;

bool TMenuDigitacao::PrecisaTrocarResolucao(QSize screen) {
    // For example, 800×600 switches, while 1024×600 and 1152×768 do not, and neither does any
    // width of 1280 or more.
    return screen.width() < 1280 && screen.width() != 1024 && screen.height() != 768;
}

bool TMenuDigitacao::TrocaResolucao(quint16 X, quint16 Y) {
    return display_->change(X, Y);
}

bool TMenuDigitacao::VoltaResolucao(quint16 a, quint16 b) {
    // Restoring is the same change of resolution, back to the size recorded in a and b.
    return TrocaResolucao(a, b);
}

void TMenuDigitacao::FormCreate() {
    ConfiguraFormato();
    const QSize screen = display_->current();
    // An invalid size, where the display could not tell, switches nothing. a and b are recorded
    // only when a switch is wanted, and closeEvent restores only when they are non-zero; for
    // example, 800×600 records a=800 and b=600.
    if (screen.isValid() && PrecisaTrocarResolucao(screen)) {
        a = static_cast<quint16>(screen.width());
        b = static_cast<quint16>(screen.height());
        // A refused switch leaves the screen as it was; restoring it on close is harmless.
        TrocaResolucao(1024, 768);
    }
}

void TMenuDigitacao::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The update's log panel stays hidden until AtualizaPrograma asks to show it.
    Panel1->hide();
}

void TMenuDigitacao::closeEvent(QCloseEvent* event) {
    // A refusal from the pending saves keeps the window open and leaves the stamp and the
    // resolution untouched.
    if (pendentes_ != nullptr && !pendentes_->podeFechar()) {
        event->ignore();
        return;
    }
    if (dm_ != nullptr)
        LiberaAcesso();
    if (a != 0 && b != 0) {
        // Zeroing a and b keeps a later close from restoring the resolution a second time.
        VoltaResolucao(a, b);
        a = 0;
        b = 0;
    }
    QMainWindow::closeEvent(event);
}

void TMenuDigitacao::TimeCabecaTimer() {
    // The timer is stopped first because the login and the screens below run modal loops, in which
    // it would otherwise tick again and re-enter the start-up.
    TimeCabeca->stop();
    emit startUpDue();
    // An update that ends the program closes the window before any login.
    if (AtualizaPrograma()) {
        close();
        return;
    }
    if (dm_ == nullptr)
        return;
    MostraLogin();
    // Without a school id above zero no school is logged, and the rest of the start-up is skipped.
    if (Login().idEmpresa <= 0)
        return;
    CarregaFotoEscola();
    try {
        if (dm_->Cds_Dados_MensagemNaoVista(Login().idEmpresa, Login().idProfessor, Login().ano))
            trigger("ActCorreioProfessor");
    } catch (const std::exception& e) {
        // A failed message check is reported, and the start-up goes on.
        Dialogs::instance().error(windowTitle(),
                                  QStringLiteral("Não foi possível consultar as mensagens:\n") +
                                      QString::fromStdString(e.what()));
    }
    // This screen opens on every start-up after a login; the missing-records panel opens only when
    // something is owed.
    trigger("ActEntregueProfessor");
    MostraPendencias();
}

// After the login the panel of missing records opens only when something is owed.
void TMenuDigitacao::MostraPendencias() {
    const auto tela = std::find_if(screens_.begin(), screens_.end(),
                                   [](const ScreenAction& s) { return s.action == "ActPendencias"; });
    if (tela == screens_.end())
        return;
    AbreTela(*tela, [](QDialog& form) {
        const auto* painel = qobject_cast<TFrmPendencias*>(&form);
        // A screen that is not the missing-records panel is shown as it is; the panel is shown
        // only with at least one entry.
        return painel == nullptr || !painel->pendencias().empty();
    });
}

bool TMenuDigitacao::AtualizaPrograma() {
    // The menu alone has no program around it to update.
    if (!ambiente_.settings)
        return false;
    // The update settings are read for this executable's file name; unusable ones skip the update
    // with a warning instead of stopping the start-up.
    const auto configuracao = LeConfiguracaoAtualizacao(
        *ambiente_.settings, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    if (!configuracao) {
        qWarning("The update settings are unusable; no update is looked for.");
        return false;
    }
    // This pumps painting and timers but leaves out mouse and keys, so the log redraws during the
    // update without the teacher acting on the window.
    const auto aguarda = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    const auto registra = [this, aguarda](const QString& linha) {
        Memo1->appendPlainText(linha);
        aguarda();
    };
    const auto mostraPainel = [this](bool mostra) { Panel1->setVisible(mostra); };
    // True only when the update answers Encerra; any other end lets the start-up go on to the
    // login.
    return cadernal::AtualizaPrograma({ambiente_.folder, *configuracao, EnderecoInternet(*ambiente_.settings),
                                       windowTitle(), registra, mostraPainel, aguarda}) ==
           FimAtualizacao::Encerra;
}

void TMenuDigitacao::MostraLogin() {
    // A fresh login window is made each time, for the start-up and the change of user alike.
    const auto login = CriaFormulario<TFrmSenha>(this, *dm_, ambiente_);
    // The context is reset before the window opens, so a cancelled login leaves no earlier teacher
    // behind, and pConfirmou still at 0 afterwards means cancel.
    Login().reset();
    login->pConfirmou = 0;
    login->exec();
    if (login->pConfirmou != 0) {
        RbMenuPrincipal->setCaption(QStringLiteral("Menu Principal - Cadernal: ") +
                                    QString::fromStdString(Login().nomeProfessor));
        LblNomedaEscola->setText(QString::fromStdString(Login().nomeEscola));
        // pendentes_ exists here: MostraLogin runs only with a data module, and the constructor
        // makes the tracker whenever there is one. The tracker opens with the settings file's
        // folder and the new login.
        if (ambiente_.settings)
            pendentes_->abre(QFileInfo(ambiente_.settings->fileName()).absolutePath(), Login());
    } else {
        // Cancelling the login closes the program, and closeEvent still asks the pending saves
        // first.
        close();
    }
}

void TMenuDigitacao::CarregaFotoEscola() {
    // For example, school 12 looks for 12.jpg in the environment's folder; with no such file the
    // built-in background stays.
    const QString foto = QDir(ambiente_.folder).filePath(QString::number(Login().idEmpresa) + ".jpg");
    if (!QFileInfo::exists(foto))
        return;
    OpenFoto = foto;
    ImagemFundo->setPixmap(QPixmap(foto));
}

void TMenuDigitacao::trigger(const char* action) {
    // The action is looked up by the object name set in criaAcoes.
    findChild<QAction*>(action)->trigger();
}

void TMenuDigitacao::ActSenhaExecute() {
    // Only after a login has opened the stamp dataset is there a user to change.
    if (dm_ == nullptr || !dm_->Cds_ProfessorLogadoporProf.active())
        return;
    // The stamp is released and the saves are put away before the next teacher logs in.
    LiberaAcesso();
    pendentes_->fecha(); // kept for the teacher's next login
    MostraLogin();
}

void TMenuDigitacao::LiberaAcesso() {
    try {
        LimpaCarimbo(*dm_, Login().idProfessor);
    } catch (const std::exception& e) {
        // The teacher may still leave or change user; the stamp left behind is the office's to clear.
        Dialogs::instance().error(
            windowTitle(),
            QStringLiteral("Não foi possível liberar o acesso do(a) professor(a) no servidor:\n") +
                QString::fromStdString(e.what()) +
                QStringLiteral("\n\nSe outro computador recusar o login, a secretaria da "
                               "escola pode liberá-lo."));
        // The token is dropped here too, so the next login starts without this teacher's token.
        dm_->CONEXAO_CLIENT.setResumeToken({});
    }
}

void TMenuDigitacao::ActSairExecute() {
    close();
}

void TMenuDigitacao::ActHelpExecute() {
    OpenDocument(QStringLiteral("Help_Docentra.pdf"));
}

void TMenuDigitacao::ActPendentesExecute() {
    if (pendentes_ == nullptr)
        return;
    // The panel is modal and lives only for this call.
    TFrmPendentes painel(*pendentes_, this);
    painel.exec();
}

void TMenuDigitacao::AbreTela(const ScreenAction& screen, const std::function<bool(QDialog&)>& mostra) {
    // A screen without a factory opens nothing.
    if (!screen.create)
        return;
    const std::unique_ptr<QDialog> form = screen.create(this);
    const auto closeDatasets = [&] {
        if (closeDatasets_)
            closeDatasets_(screen.datasets);
    };
    try {
        // Without a test the form is always shown; a test answering false skips the form but still
        // closes its datasets.
        if (!mostra || mostra(*form))
            form->exec();
    } catch (...) {
        // The datasets are closed on the failing path too, and then the error goes on. The form is
        // destroyed on leaving, after its datasets are closed.
        closeDatasets();
        throw;
    }
    closeDatasets();
}

void TMenuDigitacao::criaAcoes() {
    // Two holder objects group the actions by button size. Because they are children of the
    // window, findChild reaches every action through them.
    auto* large = new QObject(this);
    large->setObjectName(QStringLiteral("LargeButtonActions"));
    auto* small = new QObject(this);
    small->setObjectName(QStringLiteral("SmallButtonActions"));
    for (const MenuActionDef& def : MenuActions()) {
        auto* action = new QAction(ActionIcon(def.name), QString::fromUtf8(def.caption),
                                   def.list == ActionListKind::Large ? large : small);
        action->setObjectName(def.name);
        action->setProperty("category", QString::fromUtf8(def.category));
        action->setShortcut(QKeySequence(QString::fromLatin1(def.shortcut)));
        // Each action is added to the window too, so its shortcut works while the window is
        // active.
        addAction(action);
    }
    connect(findChild<QAction*>("ActSair"), &QAction::triggered, this, &TMenuDigitacao::ActSairExecute);
    connect(findChild<QAction*>("ActSenha"), &QAction::triggered, this, &TMenuDigitacao::ActSenhaExecute);
    connect(findChild<QAction*>("ActHelp"), &QAction::triggered, this, &TMenuDigitacao::ActHelpExecute);
    connect(findChild<QAction*>("ActPendentes"), &QAction::triggered, this,
            &TMenuDigitacao::ActPendentesExecute);
    connect(findChild<QAction*>("ActEnviarPendentes"), &QAction::triggered, this, [this] {
        if (pendentes_ != nullptr)
            pendentes_->envia(true);
    });
    for (const ScreenAction& screen : screens_) {
        // An entry without a matching action is skipped. The lambda keeps a reference into
        // screens_, which therefore must not grow or be reordered after this point.
        if (auto* action = findChild<QAction*>(screen.action))
            connect(action, &QAction::triggered, this, [this, &screen] { AbreTela(screen); });
    }
}

void TMenuDigitacao::criaRibbon() {
    RbMenuPrincipal = new Ribbon(this);
    RbMenuPrincipal->setObjectName(QStringLiteral("RbMenuPrincipal"));
    RbMenuPrincipal->setCaption(QStringLiteral("Menu Principal - Cadernal"));
    const int tab = RbMenuPrincipal->addTab(QStringLiteral("Digitação"));
    for (const RibbonGroupDef& def : RibbonGroups()) {
        RibbonGroup* group = RbMenuPrincipal->addGroup(tab, QString::fromUtf8(def.caption));
        for (const RibbonItemDef& item : def.items) {
            // Items without an action name are passed a null action.
            QAction* action = item.action != nullptr ? findChild<QAction*>(item.action) : nullptr;
            switch (item.kind) {
            case RibbonGroup::ItemKind::LargeButton:
                group->addLargeButton(action);
                break;
            case RibbonGroup::ItemKind::SmallButton:
                group->addSmallButton(action);
                break;
            case RibbonGroup::ItemKind::Separator:
                group->addSeparator();
                break;
            }
        }
    }
    // The application menu repeats the change of user and the exit.
    RbMenuPrincipal->applicationMenu()->addAction(findChild<QAction*>("ActSenha"));
    RbMenuPrincipal->applicationMenu()->addAction(findChild<QAction*>("ActSair"));
    RbMenuPrincipal->setApplicationKeyTip(QStringLiteral("F"));
    for (const MenuActionDef& def : MenuActions()) {
        // An empty key tip leaves the action without one.
        if (*def.keyTip != '\0')
            RbMenuPrincipal->setKeyTip(findChild<QAction*>(def.name), QString::fromLatin1(def.keyTip));
    }
    RbMenuPrincipal->setHelpAction(findChild<QAction*>("ActHelp"));
    for (const ScreenTipDef& def : MenuScreenTips()) {
        RbMenuPrincipal->setScreenTip(findChild<QAction*>(def.action),
                                      {QString::fromUtf8(def.header), QString::fromUtf8(def.description),
                                       QString::fromUtf8(RodapeDica)});
    }
    // setMenuWidget puts the ribbon where the menu bar would go.
    setMenuWidget(RbMenuPrincipal);
}

void TMenuDigitacao::criaCorpo() {
    auto* body = new QWidget(this);
    auto* layout = new QGridLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);

    ImagemFundo = new QLabel(body);
    ImagemFundo->setObjectName(QStringLiteral("ImagemFundo"));
    ImagemFundo->setPixmap(QPixmap(QStringLiteral(":/imagens/fundo.png")));
    ImagemFundo->setScaledContents(true);
    // The Ignored size policy keeps the picture's own size from setting the window's, and scaled
    // contents stretch it over the cell.
    ImagemFundo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // The picture, the school name and the update panel share cell 0,0: the later widgets sit over
    // the background, with the name at the top and the panel in the centre.
    layout->addWidget(ImagemFundo, 0, 0);

    LblNomedaEscola = new QLabel(QStringLiteral("NOME DA ESCOLA"), body);
    LblNomedaEscola->setObjectName(QStringLiteral("LblNomedaEscola"));
    LblNomedaEscola->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
    QPalette white = LblNomedaEscola->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    LblNomedaEscola->setPalette(white);
    LblNomedaEscola->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    layout->addWidget(LblNomedaEscola, 0, 0, Qt::AlignTop);

    Panel1 = new QFrame(body);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    QPalette green = Panel1->palette();
    green.setColor(QPalette::Window, Cores::Zebra);
    Panel1->setPalette(green);
    Memo1 = new QPlainTextEdit(Panel1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // The log starts with this heading, and AtualizaPrograma appends its lines below it.
    Memo1->setPlainText(QStringLiteral("COMEÇANDO A ATUALIZAÇÃO:\n==================="));
    (new QVBoxLayout(Panel1))->addWidget(Memo1);
    layout->addWidget(Panel1, 0, 0, Qt::AlignCenter);

    setCentralWidget(body);
}

} // namespace cadernal
