/*
 * Drives the recovery entry screen TFrmNotasDigitacaoRec with key clicks over 8A's HISTÓRIA,
 * answers its message boxes from a script, and checks what reaches the notas table. Abre writes
 * the year's recovery settings, builds the class grade sheet and opens the form. Busca picks a
 * bimester or opportunity and presses F2. Chamada opens a roll number. Digita types a value and
 * Enter and returns the round trips Enter caused. Campo reads a stored field back by query.
 */
#include "grades_fixture.h"

#include "grades/frm_notas_digitacao_rec.h"
#include "grades/grade_sheet_builder.h"
#include "ui/input_controls.h"
#include "ui/scripted_dialogs.h"

#include <QLabel>
#include <QTest>

#include <memory>

namespace cadernal::testing {
namespace {

struct RecoveryScreen : GradesTest {
    ScriptedDialogs dialogs;
    std::unique_ptr<TFrmNotasDigitacaoRec> form;

    // The form, built over dm, is destroyed before the selection reset and the base teardown.
    void TearDown() override {
        form.reset();
        Selecao() = ClassSelection{};
        GradesTest::TearDown();
    }

    // The screen over the stub of 8A's HISTÓRIA with the year's recovery settings given.
    void Abre(const std::string& configuracao) {
        // The settings text is spliced into the SQL exactly as the test gives it.
        live.school().execute("UPDATE configuracao SET " + configuracao + " WHERE ID = 1;");
        const ClassContext ctx = Turma(k8A, kHistoria);
        Selecao() = ctx.selection;
        Monta_NotasdaTurma(dm, ctx);
        form = std::make_unique<TFrmNotasDigitacaoRec>(dm, nullptr);
        form->show();
        // Waits until the form is active, so the key clicks that follow reach it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    void Busca(int item) {
        form->ComboBIMESTRE->setCurrentIndex(item);
        QTest::keyClick(form.get(), Qt::Key_F2);
    }
    void Chamada(const char* chamada) {
        form->EditCHAMADA->setText(chamada);
        QTest::keyClick(form->EditCHAMADA, Qt::Key_Return);
    }
    // The value typed in the box that has the focus and Enter, a Yes queued; its round trips.
    uint64_t Digita(TEdit* caixa, const char* texto, bool sim = true) {
        EXPECT_TRUE(caixa->hasFocus()) << caixa->objectName().toStdString();
        if (sim)
            dialogs.answer({true});
        caixa->clear();
        QTest::keyClicks(caixa, texto);
        return roundTripsOf([&] { QTest::keyClick(caixa, Qt::Key_Return); });
    }

    std::string Campo(const char* campo, int32_t aluno, const char* bimestre) {
        // Filters on the fixed class and subject ids 40 and 7, plus the student and bimester. It
        // expects at least one row, and at(0) throws if there is none.
        const QueryResult r =
            live.school().storage()->query(std::string("SELECT ") + campo +
                                           " FROM notas WHERE ID_TURMA = 40 AND ID_MATERIA = 7 AND "
                                           "ID_ALUNO = " +
                                           std::to_string(aluno) + " AND BIMESTRE = '" + bimestre + "'");
        return r.rows.at(0).at(0).isNull() ? std::string() : r.rows.at(0).at(0).asString();
    }
    QString Ultima() const { return dialogs.shown().isEmpty() ? QString() : dialogs.shown().back().text; }
};

TEST_F(RecoveryScreen, OnlyStudentsBelowThePassMarkAndATypedRecoveryClippedAtIt) {
    Abre("ARREDONDAR = 1, ARREDONDAR15 = 0, REGRARECUPERACAO = 0");
    ASSERT_EQ(form->ComboBIMESTRE->count(), 6);
    EXPECT_EQ(form->ComboBIMESTRE->itemText(4), "1ª OPORTUNIDADE");
    EXPECT_EQ(form->ComboBIMESTRE->itemText(5), "2ª OPORTUNIDADE");
    Busca(0);
    EXPECT_EQ(form->EditNOTA->text(), "25.0");
    EXPECT_EQ(form->LblPercentual->text(), "15") << "60 % of 25";
    Chamada("01");
    EXPECT_EQ(form->EditCHAMADA->text(), "02") << "01 has 20; 14.9 is below 15";
    EXPECT_EQ(Digita(form->EditPONTOS1, "x", false), 0u);
    EXPECT_EQ(Ultima(), "Atenção, Digite um número (por exemplo 7.5) !!!...");
    EXPECT_EQ(Digita(form->EditPONTOS1, "25.5", false), 0u);
    EXPECT_EQ(Ultima(),
              "Atenção, Nota não pode ser maior que [[ 25.0 ]]\nTecle [ Enter ] para continuar !!!...");
    EXPECT_EQ(Digita(form->EditPONTOS1, "18.3"), 1u);
    EXPECT_EQ(Campo("PONTREC", 502, "1"), "15") << "clipped at the pass mark under ARREDONDAR";
    EXPECT_FALSE(form->PainelDigitacao->isEnabled()) << "05 has 15.0; 03, 06 and 07 are not typed";
    EXPECT_EQ(dialogs.unscripted(), 0);
}

// Item 3 is the 4th bimester. Under rule 1 the exam counts twice and the grade once: (18 + 9 + 18)
// / 3 = 15.
TEST_F(RecoveryScreen, TheExamRuleGivesTwoPartsExamAndOnePartGrade) {
    Abre("ARREDONDAR = 0, ARREDONDAR15 = 0, REGRARECUPERACAO = 1");
    Busca(3);
    Chamada("01");
    EXPECT_EQ(form->EditCHAMADA->text(), "02");
    EXPECT_TRUE(form->DBEditNOTAREGRA->isVisible());
    EXPECT_EQ(Digita(form->DBEditNOTAREGRA, "18"), 1u);
    EXPECT_EQ(Campo("NOTAREGRA", 502, "4"), "18");
    EXPECT_EQ(Campo("PONTREC", 502, "4"), "15") << "(18 + 9 + 18) / 3";
    EXPECT_EQ(Ultima(),
              "Atenção, Favor pedir para fazer o fechamento para o Lançamento da Recuperação !!!...")
        << "05 has no grade of the 4th bimester: the entry stops";
    EXPECT_FALSE(form->PainelDigitacao->isEnabled());
}

// Item 5 is the 2nd opportunity, marked out of 100.0. F5 with no student open shows nothing. With
// 05 open and a Yes queued, it clears only PONTREC1 in one round trip.
TEST_F(RecoveryScreen, F5ClearsOnlyTheOpenedStudentsChosenOpportunity) {
    Abre("ARREDONDAR = 0, ARREDONDAR15 = 0, REGRARECUPERACAO = 0");
    Busca(5);
    EXPECT_EQ(form->EditNOTA->text(), "100.0");
    QTest::keyClick(form.get(), Qt::Key_F5);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "no student opened: nothing to delete";
    Chamada("05");
    EXPECT_EQ(form->EditPONTOS2->text(), "58.0");
    EXPECT_TRUE(form->EditPONTOS2->hasFocus());
    dialogs.answer({true});
    EXPECT_EQ(roundTripsOf([&] { QTest::keyClick(form.get(), Qt::Key_F5); }), 1u);
    EXPECT_EQ(Ultima(), "Confirma a Exclusão da Recuperação ? ");
    EXPECT_EQ(Campo("PONTREC1", 505, "O"), "");
    EXPECT_EQ(Campo("PONTREC", 505, "O"), "55") << "the 1st opportunity stays";
    EXPECT_EQ(Campo("PONTREC1", 502, "O"), "80") << "another student's stays";
}

// The link cutter drops the replies to the next two writes, so the save and the connection's retry
// both fail. The form keeps the student and the typed 14.0. A second Enter then stores it once,
// leaving no pending changes.
TEST_F(RecoveryScreen, ARecoverySavedOverACutLinkIsStoredOnceAndTheTypedValueStays) {
    LinkCutter cutter{live.port()};
    AtravesDe(cutter);
    Abre("ARREDONDAR = 0, ARREDONDAR15 = 0, REGRARECUPERACAO = 0");
    Busca(0);
    Chamada("01");
    cutter.cutNextWrites(CutPoint::AfterReply, 2); // the connection's own retry is cut too
    Digita(form->EditPONTOS1, "14");
    EXPECT_TRUE(Ultima().contains("conexão com o servidor caiu")) << Ultima().toStdString();
    EXPECT_EQ(form->EditPONTOS1->text(), "14.0") << "the typed value stays";
    EXPECT_EQ(form->EditCHAMADA->text(), "02") << "the student stays opened";
    QTest::keyClick(form->EditPONTOS1, Qt::Key_Return);
    EXPECT_EQ(cutter.cuts(), 2);
    EXPECT_EQ(Campo("PONTREC", 502, "1"), "14");
    EXPECT_EQ(dm.Cds_Notas.changeCount(), 0);
    EXPECT_FALSE(form->PainelDigitacao->isEnabled()) << "the only other student below 15 was 02";
}

} // namespace
} // namespace cadernal::testing
