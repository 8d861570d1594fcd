#pragma once

#include "app/program_environment.h"
#include "app/screen_actions.h"
#include "platform/display_resolution.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QTimer;

namespace cadernal {

class PendingSaves;
class Ribbon;
class TDM;

// Closes data-module datasets by name once a screen that used them has closed.
using DatasetCloser = std::function<void(const QStringList& datasets)>;

// What the main window takes from outside: the display, what the actions open and
// the data module the login connects.
struct MenuDigitacaoSetup {
    std::unique_ptr<DisplayResolution> display; // null: the session's display
    std::vector<ScreenAction> screens;          // what each screen-opening action opens
    DatasetCloser closeDatasets;                // empty while no data module is attached
    TDM* dm = nullptr;                          // null: no login runs (the menu alone)
    ProgramEnvironment ambiente;                // the login's outside world (with dm only)
};

// The main window: the ribbon menu over the school's background picture. It runs
// the start-up steps once, a second after creation, opens each entry screen
// modally from its action and restores the screen resolution on close.
class TMenuDigitacao : public QMainWindow {
    Q_OBJECT
public:
    explicit TMenuDigitacao(MenuDigitacaoSetup setup = {}, QWidget* parent = nullptr);
    ~TMenuDigitacao() override;

    // The rule of FormCreate: switch to 1024×768 when the screen is narrower than
    // 1280 pixels and neither 1024 wide nor 768 high.
    static bool PrecisaTrocarResolucao(QSize screen);

    bool TrocaResolucao(quint16 X, quint16 Y);
    bool VoltaResolucao(quint16 a, quint16 b);

    Ribbon* RbMenuPrincipal; // the menu; its caption names the teacher after login
    QLabel* LblNomedaEscola; // the school's name over the background
    QLabel* ImagemFundo;     // the background: built in until the school's picture replaces it
    QFrame* Panel1;          // holds the program update's log; hidden on show
    QPlainTextEdit* Memo1;   // the program update's log
    QTimer* TimeCabeca;      // the one-shot start-up timer
    QLabel* LblPendentes;    // the status bar's count of pending saves, hidden when none
    QString OpenFoto;        // the school picture's file name, once loaded

signals:
    // The start-up timer fired (once); the program update and the login follow.
    void startUpDue();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void TimeCabecaTimer();
    // The program update before the login; true when the program ends for it.
    bool AtualizaPrograma();
    void ActSairExecute();
    void ActSenhaExecute();
    // Steps of the login shared by the start-up and the change of user: show the
    // login window, then name the teacher and school or close the program.
    void MostraLogin();
    void CarregaFotoEscola();
    // Clears the teacher's single-login stamp and resume token; a failure is reported and the
    // teacher goes on (leaving or changing user) without them.
    void LiberaAcesso();
    void trigger(const char* action);
    void ActHelpExecute();
    void ActPendentesExecute();
    // Opens a screen of the table; `mostra`, when given, says whether the fresh screen has
    // anything to show (a screen opened by the program itself).
    void AbreTela(const ScreenAction& screen, const std::function<bool(QDialog&)>& mostra = {});
    void MostraPendencias();
    void criaAcoes();
    void criaRibbon();
    void criaCorpo();

    std::unique_ptr<DisplayResolution> display_; // the display whose resolution may be switched
    std::vector<ScreenAction> screens_;          // what each screen-opening action opens
    DatasetCloser closeDatasets_;                // closes a screen's datasets after it
    TDM* dm_;                                    // the data module of the login, null for the menu alone
    ProgramEnvironment ambiente_;                // the login's outside world
    PendingSaves* pendentes_ = nullptr;          // the teacher's pending saves (with dm_ only)
    quint16 a = 0;                               // screen width before the switch (0: no switch was made)
    quint16 b = 0;                               // screen height before the switch (0: no switch was made)
};

} // namespace cadernal
