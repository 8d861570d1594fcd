/*
 * Tests the main typing menu window, TMenuDigitacao, by building it through MenuDigitacaoSetup
 * with a fake display and a callback that records which datasets get closed. They check the
 * ribbon's tab, groups and action metadata, its screen tips and application menu, the start-up
 * captions, resolution switching and the one-shot start-up timer. Screen actions are checked to
 * open a fresh modal dialog each time, then release it and close its datasets. The
 * ActiveMainWindow fixture shows and activates the window first, so shortcuts and the Alt key tips
 * reach it.
 */
#include "app/menu_digitacao.h"
#include "app/menu_layout.h"
#include "server/tdm.h"
#include "tests/ui/opened_urls.h"
#include "ui/key_tips.h"
#include "ui/ribbon.h"
#include "ui/ribbon_group.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace cadernal {
namespace {

// A display that takes every change and remembers them.
class FakeDisplay final : public DisplayResolution {
public:
    FakeDisplay(QSize size, QList<QSize>* changes) : size_(size), changes_(changes) {}
    QSize current() const override { return size_; }
    bool change(int width, int height) override {
        size_ = {width, height};
        changes_->append(size_);
        return true;
    }

private:
    // Starts at the size passed in and follows every accepted change.
    QSize size_;            // the display's present mode
    QList<QSize>* changes_; // every change asked, in order (owned by the test)
};

// A main window on a 1366×768 display that no test switches, with no screens unless a test adds them.
class MainWindow : public ::testing::Test {
protected:
    std::unique_ptr<TMenuDigitacao> create(QSize screen = {1366, 768},
                                           std::vector<ScreenAction> screens = {}) {
        MenuDigitacaoSetup setup;
        setup.display = std::make_unique<FakeDisplay>(screen, &displayChanges);
        setup.screens = std::move(screens);
        // Each dataset list the window asks to close is appended as one entry, so two closes of
        // the same screen give two equal entries.
        setup.closeDatasets = [this](const QStringList& datasets) { closed.append(datasets); };
        return std::make_unique<TMenuDigitacao>(std::move(setup));
    }

    // Searches every descendant of the window by object name and returns null when none matches.
    static QAction* action(const QWidget& window, const char* name) {
        return window.findChild<QAction*>(name);
    }

    QList<QSize> displayChanges;
    QList<QStringList> closed;
};

// Encodes a group item as "L name" for a large button, "S name" for a small one, or "|".
// Separators and any kind the switch does not return for fall through to "|".
QString Describe(const RibbonGroup::Item& item) {
    switch (item.kind) {
    case RibbonGroup::ItemKind::LargeButton:
        return "L " + item.action->objectName();
    case RibbonGroup::ItemKind::SmallButton:
        return "S " + item.action->objectName();
    case RibbonGroup::ItemKind::Separator:
        break;
    }
    return "|";
}

TEST_F(MainWindow, RibbonHasOneTabWithTheSevenGroupsInOrder) {
    const auto window = create();
    const std::pair<QString, QStringList> expected[] = {
        {"Senha",
         {"L ActEntregueProfessor", "|", "L ActPendencias", "|", "L ActCorreioProfessor", "|", "L ActSenha",
          "|", "L ActRedefinirSenha"}},
        {"Conceitos", {"S ActConceitos16", "S ActTurmadoProfessor", "S ActHorario16"}},
        {"Digitação", {"L ActDigitacaodePresenca", "L ActConteudo", "|", "L ActNotaAvaliacao"}},
        {"Fechamento", {"L ActFechamento"}},
        {"Nota Final", {"L ActNotaFinal", "|", "L ActRelatorioDigitacao"}},
        {"Pendentes", {"L ActEnviarPendentes", "|", "L ActPendentes"}},
        {"Finalizar", {"L ActSair"}},
    };
    Ribbon* ribbon = window->RbMenuPrincipal;
    ASSERT_EQ(ribbon->tabCount(), 1);
    EXPECT_EQ(ribbon->tabCaption(0), "Digitação");
    const QList<RibbonGroup*> groups = ribbon->groups(0);
    // Asserting the count first stops the loop from indexing expected past its seven entries.
    ASSERT_EQ(groups.size(), std::size(expected));
    for (qsizetype g = 0; g < groups.size(); ++g) {
        QStringList items;
        for (const RibbonGroup::Item& item : groups[g]->items())
            items.append(Describe(item));
        EXPECT_EQ(groups[g]->caption(), expected[g].first);
        // Streams the group caption so a failure names the group whose items differ.
        EXPECT_EQ(items, expected[g].second) << expected[g].first.toStdString();
    }
}

TEST_F(MainWindow, ActionsWithTheirListsCategoriesCaptionsAndShortcuts) {
    const auto window = create();
    struct Expected {
        const char* name;
        const char* list;
        const char* category;
        const char* caption;
        const char* shortcut;
    };
    // The list is the object name of the action's parent. The category is read from a dynamic
    // "category" property. An empty shortcut string gives an empty QKeySequence, so those entries
    // require the action to have no shortcut. ActHelp has no ribbon button in the layout test
    // above, yet must still exist with F1.
    const Expected expected[] = {
        {"ActSenha", "LargeButtonActions", "Senha", "Mudar de Usuário", ""},
        {"ActRedefinirSenha", "LargeButtonActions", "Senha", "Redefinir a Senha", ""},
        {"ActCorreioProfessor", "LargeButtonActions", "Senha", "Correio de Mensagem", ""},
        {"ActEntregueProfessor", "LargeButtonActions", "Senha", "Matérias do(a) Professor(a)", "Ctrl+E"},
        {"ActPendencias", "LargeButtonActions", "Senha", "O que falta lançar", "Ctrl+L"},
        {"ActDigitacaodePresenca", "LargeButtonActions", "Digitacao", "Digitação de Presença", ""},
        {"ActConteudo", "LargeButtonActions", "Digitacao", "Conteúdo da Matéria", ""},
        {"ActNotaAvaliacao", "LargeButtonActions", "Digitacao", "Digitação de Nota de Avaliação", ""},
        {"ActFechamento", "LargeButtonActions", "Fechamento", "Fechar Notas e Faltas para Canhoto", ""},
        {"ActNotaFinal", "LargeButtonActions", "NotaFinal",
         "Canhoto de Nota e Falta e Lançamento de Recuperação", ""},
        {"ActRelatorioDigitacao", "LargeButtonActions", "NotaFinal", "Impressão de Diário", ""},
        {"ActEnviarPendentes", "LargeButtonActions", "Pendentes", "Enviar pendentes", "Ctrl+F3"},
        {"ActPendentes", "LargeButtonActions", "Pendentes", "Lançamentos pendentes", ""},
        {"ActSair", "LargeButtonActions", "Finalizar", "Sair", ""},
        {"ActConceitos16", "SmallButtonActions", "Conceitos", "Conceitos da Escola", ""},
        {"ActTurmadoProfessor", "SmallButtonActions", "Conceitos", "Turma do(a) Professor(a)", ""},
        {"ActHorario16", "SmallButtonActions", "Conceitos", "Horário do(a) Professor(a)", ""},
        {"ActHelp", "SmallButtonActions", "Conceitos", "", "F1"},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        QAction* a = action(*window, e.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->parent()->objectName(), e.list);
        EXPECT_EQ(a->property("category").toString(), e.category);
        EXPECT_EQ(a->text(), e.caption);
        EXPECT_EQ(a->shortcut(), QKeySequence(e.shortcut));
    }
    // Counts every descendant action whose name starts with "Act". Any action beyond the 18
    // listed, or a duplicate, fails the test even if all listed ones match.
    EXPECT_EQ(window->findChildren<QAction*>(QRegularExpression("^Act")).size(), std::size(expected));
}

TEST_F(MainWindow, ScreenTipsShowHeaderDescriptionAndTheHelpFooter) {
    const auto window = create();
    const char* const expected[][3] = {
        {"ActSenha", "Senha de Acesso", "Senha para Acessar o Sistema."},
        {"ActDigitacaodePresenca", "Digitação de Presença",
         "Digitação de Presença e Conteúdo Aplicado no dia."},
        {"ActNotaAvaliacao", "Nota de Avaliação",
         "Lançamento de Notas de Avaliação, podendo ser lançado até 6 avaliações por Etapa."},
        {"ActFechamento", "Notas e Faltas",
         "Faz a totalização da quantidade de Aulas dadas e notas lançadas e cria o taleta final."},
        {"ActNotaFinal", "Taleta de Nota e Falta", "Taleta das Notas digitadas."},
        // Not only saves made without a link: also those queued behind them with the link up.
        {"ActEnviarPendentes", "Enviar pendentes",
         "Envia os lançamentos guardados neste computador que ainda não chegaram ao servidor, na ordem em "
         "que foram digitados."},
        {"ActSair", "Sair", "Finaliza o sistema."},
    };
    for (const auto& [name, header, description] : expected) {
        SCOPED_TRACE(name);
        // The ribbon's tip is compared exactly. The button's tooltip, found as "Botao" plus the
        // action name, only has to contain the description and the footer.
        const ScreenTip tip = window->RbMenuPrincipal->screenTip(action(*window, name));
        EXPECT_EQ(tip.header, header);
        EXPECT_EQ(tip.description, description);
        EXPECT_EQ(tip.footer, "Precione F1 Para Obter Ajuda.");
        auto* button = window->findChild<QToolButton*>(QStringLiteral("Botao") + name);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->toolTip().contains(description));
        EXPECT_TRUE(button->toolTip().contains("Precione F1 Para Obter Ajuda."));
    }
}

TEST_F(MainWindow, ApplicationMenuHoldsChangeOfUserAndExitUnderKeyTipF) {
    const auto window = create();
    const QList<QAction*> items = window->RbMenuPrincipal->applicationMenu()->actions();
    // Exactly two entries, Senha then Sair. The arrow-key test below relies on this order.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->objectName(), "ActSenha");
    EXPECT_EQ(items[1]->objectName(), "ActSair");
    EXPECT_EQ(window->RbMenuPrincipal->applicationKeyTip(), "F");
}

TEST_F(MainWindow, ShowsTheCaptionsAndTheBackgroundAndHidesTheUpdateLog) {
    const auto window = create();
    // Shown first because isVisible is false for every child of a hidden window, so the check that
    // Panel1 is hidden would pass for the wrong reason.
    window->show();
    EXPECT_EQ(window->windowTitle(), "CADERNAL - BRIVANE");
    EXPECT_EQ(window->RbMenuPrincipal->caption(), "Menu Principal - Cadernal");
    EXPECT_EQ(window->LblNomedaEscola->text(), "NOME DA ESCOLA");
    EXPECT_FALSE(window->ImagemFundo->pixmap().isNull());
    EXPECT_FALSE(window->Panel1->isVisible());
    // Compared as std::string so a mismatch prints readable text.
    EXPECT_EQ(window->Memo1->toPlainText().toStdString(), "COMEÇANDO A ATUALIZAÇÃO:\n===================");
}

TEST_F(MainWindow, ResolutionSwitchesOnlyNarrowScreensAndRestoresThemOnClose) {
    // Only 800×600 and 1152×864 expect a switch. 1024×600 and 1200×768 stay as they are. A
    // switched case traces as follows: 800×600 gives [1024×768] after creation and [1024×768,
    // 800×600] after close.
    const std::pair<QSize, bool> cases[] = {
        {{1366, 768}, false}, {{1280, 1024}, false}, {{1024, 768}, false}, {{1024, 600}, false},
        {{1200, 768}, false}, {{800, 600}, true},    {{1152, 864}, true},
    };
    for (const auto& [screen, switched] : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()).toStdString());
        // displayChanges outlives each iteration's window, so it is emptied before the next screen
        // is tried.
        displayChanges.clear();
        const auto window = create(screen);
        const QList<QSize> atStart = switched ? QList<QSize>{{1024, 768}} : QList<QSize>{};
        EXPECT_EQ(displayChanges, atStart);
        window->close();
        const QList<QSize> atClose = switched ? QList<QSize>{{1024, 768}, screen} : QList<QSize>{};
        EXPECT_EQ(displayChanges, atClose);
    }
}

TEST_F(MainWindow, StartUpTimerFiresOnceAfterASecondAndStopsItself) {
    const auto window = create();
    EXPECT_EQ(window->TimeCabeca->interval(), 1000);
    EXPECT_TRUE(window->TimeCabeca->isActive());
    QSignalSpy fired(window.get(), &TMenuDigitacao::startUpDue);
    // wait returns on the first emission or gives up after ten seconds.
    ASSERT_TRUE(fired.wait(10000));
    // Stopped by its own first shot, it cannot fire again.
    EXPECT_FALSE(window->TimeCabeca->isActive());
    EXPECT_EQ(fired.count(), 1);
}

TEST_F(MainWindow, AScreenActionOpensAFreshModalScreenThenClosesItsDatasetsAndReleasesIt) {
    QList<QPointer<QDialog>> opened;
    const ScreenFactory factory = [&](QWidget* owner) {
        auto form = std::make_unique<QDialog>(owner);
        opened.append(form.get());
        QTimer::singleShot(0, form.get(), [dialog = form.get()] {
            EXPECT_TRUE(dialog->isModal() && dialog->isVisible());
            dialog->reject();
        });
        return form;
    };
    const auto window =
        create({1366, 768}, {{"ActConceitos16", "TFrmConceitos", factory, {"Cds_Conceitos"}}});
    window->show();
    action(*window, "ActConceitos16")->trigger();
    // A second trigger must build a second dialog rather than reuse the first, giving two entries
    // in opened and two closes.
    action(*window, "ActConceitos16")->trigger();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened[0].isNull() && opened[1].isNull());
    EXPECT_EQ(closed, (QList<QStringList>{{"Cds_Conceitos"}, {"Cds_Conceitos"}}));
}

TEST_F(MainWindow, ActionsWhoseScreensDoNotExistYetDoNothing) {
    TDM dm;
    // The real screen list. With each factory set to null, every action has a screen entry but
    // nothing to build.
    std::vector<ScreenAction> screens = ScreenActions(dm);
    for (ScreenAction& screen : screens)
        screen.create = nullptr;
    const auto window = create({1366, 768}, screens);
    window->show();
    for (const ScreenAction& screen : screens)
        action(*window, screen.action.toLatin1().constData())->trigger();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(closed.isEmpty());
}

// The main window shown and active, so that its shortcuts work.
class ActiveMainWindow : public MainWindow {
protected:
    void SetUp() override {
        window = create();
        window->show();
        window->activateWindow();
        // Shortcuts only fire in the active window. An ASSERT failing in SetUp skips the test
        // body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    std::unique_ptr<TMenuDigitacao> window;
};

TEST_F(ActiveMainWindow, CtrlKeysRunTheSubjectsAndTheMissingRecordsActions) {
    const std::pair<Qt::Key, const char*> cases[] = {{Qt::Key_E, "ActEntregueProfessor"},
                                                     {Qt::Key_L, "ActPendencias"}};
    for (const auto& [key, name] : cases) {
        QSignalSpy triggered(action(*window, name), &QAction::triggered);
        // Each key must fire its action exactly once: a double count would mean the shortcut is
        // bound twice.
        QTest::keyClick(window.get(), key, Qt::ControlModifier);
        EXPECT_EQ(triggered.count(), 1) << name;
    }
}

TEST_F(ActiveMainWindow, F1OpensTheHelpDocumentFromTheWorkingDirectory) {
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    // F1 looks for the help document in the current directory, so the test moves there and leaves
    // an empty Help_Docentra.pdf.
    QDir::setCurrent(dir.path());
    QFile help(dir.filePath("Help_Docentra.pdf"));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.close();
    testing::OpenedUrls viewer;
    QTest::keyClick(window.get(), Qt::Key_F1);
    // Restored before any assertion, so a failing one cannot leave the process inside the
    // temporary directory.
    QDir::setCurrent(previous);
    ASSERT_EQ(viewer.urls.size(), 1);
    EXPECT_TRUE(viewer.urls[0].toLocalFile().endsWith("/Help_Docentra.pdf"));
}

// Teachers type with both hands on the keyboard: every action of the menu answers a key.
TEST_F(ActiveMainWindow, EveryMenuActionIsReachedFromTheKeyboard) {
    testing::OpenedUrls viewer; // F1's help document
    QSet<QString> keyTips;
    // Every action defined for the menu, not only those with ribbon buttons, so ActHelp and its F1
    // are covered too.
    std::vector<const MenuActionDef*> defs;
    for (const MenuActionDef& def : MenuActions())
        defs.push_back(&def);
    // Sair closes the window, so it goes last.
    std::stable_partition(defs.begin(), defs.end(),
                          [](const MenuActionDef* d) { return d->name != QString("ActSair"); });
    for (const MenuActionDef* def : defs) {
        SCOPED_TRACE(def->name);
        QAction* a = action(*window, def->name);
        QSignalSpy triggered(a, &QAction::triggered);
        // Empty when the action has no access key. Only its first character is typed below.
        const QString tip = window->RbMenuPrincipal->keyTip(a);
        if (!a->shortcut().isEmpty()) {
            QTest::keySequence(window.get(), a->shortcut());
            EXPECT_EQ(triggered.count(), 1) << "its shortcut";
        }
        if (tip.isEmpty()) {
            EXPECT_FALSE(a->shortcut().isEmpty()) << "neither a shortcut nor an access key";
            continue;
        }
        // Each access key may belong to one action only.
        EXPECT_FALSE(keyTips.contains(tip)) << "access key " << tip.toStdString() << " taken twice";
        keyTips.insert(tip);
        // Taken after the shortcut press, so the key-tip checks count only their own triggers.
        const int before = triggered.count();
        // Alt pressed and released alone shows the keys; the key alone then runs the button.
        QTest::keyClick(window.get(), Qt::Key_Alt);
        ASSERT_TRUE(window->RbMenuPrincipal->keyTips()->shown());
        QTest::keyClick(window.get(), tip.at(0).toLatin1());
        EXPECT_FALSE(window->RbMenuPrincipal->keyTips()->shown());
        EXPECT_EQ(triggered.count(), before + 1) << "Alt, then " << tip.toStdString();
        // Alt plus the letter is skipped for Sair, because Alt then the letter already closed the
        // window.
        if (def->name != QString("ActSair")) {
            QTest::keyClick(window.get(), tip.at(0).toLatin1(), Qt::AltModifier);
            EXPECT_EQ(triggered.count(), before + 2) << "Alt+" << tip.toStdString();
        }
    }
    // The application menu's key, "F" per the earlier test, must not collide with any action's
    // key.
    EXPECT_FALSE(keyTips.contains(window->RbMenuPrincipal->applicationKeyTip()));
    EXPECT_FALSE(window->isVisible()) << "Sair ran last";
}

TEST_F(ActiveMainWindow, TheShownKeysGoAwayWithEscOrAnotherKeyAndRunNothing) {
    QSignalSpy presenca(action(*window, "ActDigitacaodePresenca"), &QAction::triggered);
    const KeyTips* keys = window->RbMenuPrincipal->keyTips();
    // Badges are labels named "DicaTecla" followed by the letter.
    auto* badge = window->RbMenuPrincipal->findChild<QLabel*>("DicaTeclaP");
    ASSERT_NE(badge, nullptr);
    QTest::keyClick(window.get(), Qt::Key_Alt);
    ASSERT_TRUE(keys->shown());
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(badge->text(), "P");
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(keys->shown());
    EXPECT_FALSE(badge->isVisible());
    // With the badges gone, a plain P must not run Presença.
    QTest::keyClick(window.get(), Qt::Key_P);
    QTest::keyClick(window.get(), Qt::Key_Alt);
    // A key that belongs to no tip hides the badges without running anything.
    QTest::keyClick(window.get(), Qt::Key_9);
    EXPECT_FALSE(keys->shown());
    EXPECT_EQ(presenca.count(), 0);
}

TEST_F(ActiveMainWindow, AltFOpensTheApplicationMenuWhoseItemsAreChosenWithArrowsAndEnter) {
    QSignalSpy senha(action(*window, "ActSenha"), &QAction::triggered);
    QMenu* menu = window->RbMenuPrincipal->applicationMenu();
    bool opened = false;
    // Runs inside the menu's own loop, once it is up.
    QTimer::singleShot(0, menu, [&] {
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
        opened = true;
        // With no item active, Down lands on the first item, ActSenha. Return then runs it.
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QTest::keyClick(window.get(), Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(opened);
    EXPECT_EQ(senha.count(), 1);
}

TEST_F(ActiveMainWindow, SairClosesTheWindow) {
    action(*window, "ActSair")->trigger();
    // Triggering Sair is enough: no close() call from the test.
    EXPECT_FALSE(window->isVisible());
}

} // namespace
} // namespace cadernal
