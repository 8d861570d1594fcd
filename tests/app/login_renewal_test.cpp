/*
 * Checks that a change made while the link drops, and the server has forgotten the login, waits in
 * the presence dataset until the teacher types the password again, and is then stored. The fixture
 * makes the data module renew through RenovaLogin and gives the connection a resume token from
 * Abre_Retomada. markAndDrop edits one presence mark, deletes the server's resume rows and closes
 * the link, so the next Aplica must renew the login. Scripted dialogs answer the password boxes,
 * with nullopt cancelling one; a cancelled renewal throws LoginLost and leaves the change pending.
 */
#include "app/login_rules.h"
#include "journal/journal.h"
#include "journal/journal_sender.h"
#include "server/remote/transport_error.h"
#include "tests/support/data_module_fixture.h"
#include "tests/support/empty_save.h"
#include "tests/support/temp_path.h"
#include "ui/scripted_dialogs.h"

#include <QCoreApplication>

#include <filesystem>
#include <optional>

namespace cadernal::testing {
namespace {

// A link dropped while the server forgot the login (its resume tokens revoked): the teacher's
// change waits in the change log while the program asks the password again, and is stored once
// the login is renewed.
struct LoginRenewal : DataModuleTest {
    ScriptedDialogs dialogs;

    void SetUp() override {
        DataModuleTest::SetUp();
        // The renewal hook is set before any action, so a drop at any point can ask for the
        // password.
        dm.renewLogin = [this] { return RenovaLogin(dm, login); };
        // Queues Abre_Retomada in one action, sends it, then reads its result by the returned
        // token.
        ServerAction acao = dm.beginAction();
        const size_t token = acao.call<TSM::Abre_Retomada>(1, 1);
        acao.send();
        dm.CONEXAO_CLIENT.setResumeToken(acao.result<TSM::Abre_Retomada>(token));
    }

    // Marks student 01 absent on 04/03 and loses the link with the login forgotten.
    void markAndDrop() {
        // Loads the class's presences for that day; presente() reads presenca row 9, which the
        // tests treat as this mark.
        ASSERT_TRUE(dm.Cds_Dados_Presenca(1, 1, 10, 1, "1", Day(2026, 3, 4)));
        ASSERT_TRUE(dm.Cds_Presenca.locate("CHAMADA", {Value("01")}));
        dm.Cds_Presenca.edit();
        dm.Cds_Presenca.FieldByName("PRESENTE").setAsInteger(0);
        dm.Cds_Presenca.post();
        // Emptying retomada revokes the token, so reconnecting needs a new login.
        live.school().execute("DELETE FROM retomada;");
        // Closing the link forces the next Aplica to reconnect.
        dm.CONEXAO_CLIENT.close();
    }

    int64_t presente() {
        return live.school()
            .storage()
            ->query("SELECT PRESENTE FROM presenca WHERE ID = 9")
            .rows.at(0)
            .at(0)
            .asInteger();
    }
};

TEST_F(LoginRenewal, TheChangeIsStoredOnceThePasswordIsTypedAgain) {
    const struct {
        const char* name;
        std::initializer_list<std::optional<QString>> typed;
        bool stored;
    } cases[] = {
        {"right password", {QString("abc123")}, true},
        {"wrong, then right", {QString("errada"), QString("abc123")}, true},
        {"cancelled", {std::nullopt}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case first restores the mark to 1, so a 0 afterwards can only come from this case's
        // save.
        live.school().execute("UPDATE presenca SET PRESENTE = 1 WHERE ID = 9;");
        markAndDrop();
        // Answers are used in order: in "wrong, then right", the first is refused and the box asks
        // again.
        dialogs.typePasswords(c.typed);
        const int boxes = dialogs.shown().size();
        if (c.stored) {
            dm.Aplica(dm.Cds_Presenca);
            EXPECT_EQ(presente(), 0);
            EXPECT_EQ(dm.Cds_Presenca.changeCount(), 0);
            // A successful renewal opens a new resume token.
            EXPECT_FALSE(dm.CONEXAO_CLIENT.resumeToken().empty()) << "a new token for the next drop";
        } else {
            // A cancel leaves the server row at 1 and one change waiting in the dataset.
            EXPECT_THROW(dm.Aplica(dm.Cds_Presenca), LoginLost);
            EXPECT_EQ(presente(), 1);
            EXPECT_EQ(dm.Cds_Presenca.changeCount(), 1) << "the mark waits for another try";
            // The teacher tries again at a later key and types the password this time.
            QCoreApplication::processEvents();
            dialogs.typePasswords({QString("abc123")});
            dm.Aplica(dm.Cds_Presenca);
            EXPECT_EQ(presente(), 0);
        }
        EXPECT_EQ(dialogs.unscripted(), 0);
        // At least one box per scripted answer; renewal may raise more than that.
        EXPECT_GE(dialogs.shown().size() - boxes, static_cast<int>(c.typed.size()));
        EXPECT_EQ(dialogs.shown().back().kind, DialogKind::Password);
    }
}

TEST_F(LoginRenewal, ATeacherWhoCancelsIsAskedOnceThoughTheSavesPendingWentFirst) {
    // The journal lives in its own folder, removed at the end of the test.
    const std::filesystem::path pasta = NewTempDir("cadernal_renewal_journal");
    {
        // The inner scope destroys the journal before its folder is removed.
        Journal journal((pasta / "pendentes.db").string());
        // One save is already pending before the mark is made.
        journal.keep(EmptySave("acao-pendente", "Presença da aula 1"));
        live.school().execute("UPDATE presenca SET PRESENTE = 1 WHERE ID = 9;");
        markAndDrop();
        // Before each server action the pending journal is sent, so it needs the login first and
        // is the first to meet the drop.
        dm.beforeAction = [&] { JournalSender(dm, journal).sendAll(); };
        dialogs.typePasswords({std::nullopt});
        const int boxes = dialogs.shown().size();
        EXPECT_THROW(dm.Aplica(dm.Cds_Presenca), LoginLost);
        EXPECT_EQ(dm.Cds_Presenca.changeCount(), 1) << "the mark waits for another try";
        // Only one password box appears, even though the journal's send and the screen's own save
        // both needed the login.
        EXPECT_EQ(dialogs.shown().size() - boxes, 1) << "the screen's own request asks nothing more";
        // The cancelled renewal also leaves the journal entry pending.
        EXPECT_EQ(journal.count(JournalEntry::Estado::Pendente), 1);

        QCoreApplication::processEvents(); // the teacher's next key asks again
        dialogs.typePasswords({QString("abc123")});
        dm.Aplica(dm.Cds_Presenca);
        EXPECT_EQ(presente(), 0);
        EXPECT_EQ(journal.count(JournalEntry::Estado::Pendente), 0) << "the pending save went first";
        EXPECT_EQ(dialogs.unscripted(), 0);
        // Clears the hook while the journal it references still exists.
        dm.beforeAction = nullptr;
    }
    std::filesystem::remove_all(pasta);
}

} // namespace
} // namespace cadernal::testing
