#include "app/login_rules.h"
#include "app/menu_digitacao.h"
#include "app/wait_feedback.h"
#include "server/login_context.h"
#include "server/tdm.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Brivane"));
    QApplication::setApplicationName(QStringLiteral("Cadernal"));

    cadernal::TDM dm; // created first: the providers are named, nothing is connected yet
    dm.CONEXAO_CLIENT.setWaitHook(cadernal::ShowWaiting);
    // A login the server lost with a dropped link is renewed in place: nothing typed is lost.
    dm.renewLogin = [&dm] { return cadernal::RenovaLogin(dm, cadernal::Login()); };
    cadernal::MenuDigitacaoSetup setup;
    setup.screens = cadernal::ScreenActions(dm);
    setup.closeDatasets = [&dm](const QStringList& datasets) { cadernal::FechaDatasets(dm, datasets); };
    setup.dm = &dm;
    setup.ambiente = cadernal::DefaultEnvironment();
    cadernal::TMenuDigitacao menu(std::move(setup));
    menu.showMaximized();
    return QApplication::exec();
}
