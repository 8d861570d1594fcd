#pragma once

#include "evaluation_fixture.h"

#include "tests/support/link_cutter.h"
#include "ui/scripted_dialogs.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

namespace cadernal::testing {

// Runs f on the modal dialog that the next step opens, once it is up.
inline void NoModal(std::function<void(QWidget*)> f) {
    QTimer::singleShot(0, [f] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            QApplication::setActiveWindow(w);
            if (QTest::qWaitForWindowActive(w))
                f(w);
            else
                ADD_FAILURE() << "the dialog never became active";
        }
    });
}

// Runs f once on the modal dialog when `pronta` says it finished opening: a screen that waits on
// the server while it opens runs the event loop before its own (timers fire inside its opening).
inline void QuandoPronta(std::function<bool(QWidget*)> pronta, std::function<void(QWidget*)> f) {
    auto* espera = new QTimer;
    QObject::connect(espera, &QTimer::timeout, [espera, pronta, f] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !pronta(w))
            return;
        espera->stop();
        espera->deleteLater();
        f(w);
    });
    espera->start(10);
}

// The evaluation screens on a live school with the fixtures given, the message boxes scripted.
struct EvaluationScreenTest : EvaluationTest {
    ScriptedDialogs dialogs;

    // Loads the fixtures over evaluation_school.sql before the login.
    void SetUpWith(std::initializer_list<const char*> fixtures) {
        live.school().loadFixture("evaluation_school.sql");
        for (const char* f : fixtures)
            live.school().loadFixture(f);
        DataModuleTest::SetUp();
    }
    void TearDown() override {
        Selecao() = ClassSelection{};
        DataModuleTest::TearDown();
    }

    QString Ultima() const { return dialogs.shown().isEmpty() ? QString() : dialogs.shown().back().text; }

    // One number read straight from the database.
    int64_t Conta(const std::string& sql) {
        const QueryResult r = live.school().storage()->query(sql);
        return r.rows.at(0).at(0).isNull() ? 0 : r.rows.at(0).at(0).asInteger();
    }
    // One value read straight from the database, as text ("" for null).
    std::string Valor(const std::string& sql) {
        const QueryResult r = live.school().storage()->query(sql);
        return r.rows.empty() || r.rows.at(0).at(0).isNull() ? std::string() : r.rows.at(0).at(0).asString();
    }

    // From here on the data module reaches the server through `cutter`, and a lost link
    // resumes the login, as it does after the program's login.
    void AtravesDe(LinkCutter& cutter) {
        ServerAction token = dm.beginAction();
        const size_t passo = token.call<TSM::Abre_Retomada>(login.idEmpresa, login.idExercicio);
        token.send();
        dm.CONEXAO_CLIENT.setResumeToken(token.result<TSM::Abre_Retomada>(passo));
        dm.CONEXAO_CLIENT.close();
        dm.CONEXAO_CLIENT.setParam("Port", std::to_string(cutter.port()));
    }
};

} // namespace cadernal::testing
