/*
 * Drives the grade-entry screen with Qt key events against a live school server. Abre selects a
 * class and subject, builds the stub sheet and shows the form. Busca picks a bimester and presses
 * F2, Chamada opens a call number, and Nota types a grade. The helpers that press a key count the
 * server round trips it caused, so the tests pin what each action costs. Stored values are checked
 * straight in the server's storage, and messages through the scripted dialogs, which answer queued
 * confirmations in order.
 */
#include "grades_fixture.h"

#include "grades/frm_notas_digitacao.h"
#include "grades/grade_sheet_builder.h"
#include "tests/ui/modal_steps.h"
#include "ui/input_controls.h"
#include "ui/scripted_dialogs.h"

#include <QLabel>

#include <memory>

namespace cadernal::testing {
namespace {

struct GradeEntryScreen : GradesTest {
    ScriptedDialogs dialogs;
    std::unique_ptr<TFrmNotasDigitacao> form;

    // The form is destroyed before the shared class selection is reset and the base fixture tears
    // down, so the screen never outlives the data module it was built on.
    void TearDown() override {
        form.reset();
        Selecao() = ClassSelection{};
        GradesTest::TearDown();
    }

    // The screen over the stub of a class and subject, as the stub screen opens it.
    void Abre(int32_t turma, int32_t materia) {
        const ClassContext ctx = Turma(turma, materia);
        Selecao() = ctx.selection;
        // The year's configuration and the concept list are requested together inside
        // fetchTogether, and the sheet is built only after both.
        dm.fetchTogether([&] {
            dm.Cds_Dados_ConfiguracaodoAno(login.idEmpresa, login.idExercicio);
            dm.Cds_Dados_Conceitos(login.idEmpresa, login.idExercicio);
        });
        Monta_NotasdaTurma(dm, ctx);
        form = std::make_unique<TFrmNotasDigitacao>(dm, nullptr);
        form->show();
        // An ASSERT in a void helper returns only from Abre, so the calling test goes on and fails
        // again where it uses the form.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Chooses the bimester item and presses F2; answers its round trips.
    uint64_t Busca(int item, const char* aulasDadas = nullptr) {
        form->ComboBIMESTRE->setCurrentIndex(item);
        // Without aulasDadas, the lessons-given edit keeps what the screen put there.
        if (aulasDadas)
            form->EditAULASDADAS->setText(aulasDadas);
        // Only the F2 press is counted, so anything the combo change itself triggers falls outside
        // the count.
        return roundTripsOf([&] { QTest::keyClick(form.get(), Qt::Key_F2); });
    }

    // The call number typed and Enter.
    void Chamada(const char* chamada) {
        form->EditCHAMADA->setText(chamada);
        QTest::keyClick(form->EditCHAMADA, Qt::Key_Return);
    }

    // The grade typed and Enter (a Yes queued first when `sim`); answers the round trips.
    uint64_t Nota(const char* texto, bool sim = true) {
        // The Yes must be queued before Enter because the confirmation is modal and answers are
        // taken in queue order. Refusals pass sim false so that no answer is left over for a later
        // dialog.
        if (sim)
            dialogs.answer({true});
        // Cleared first so that the typed text replaces the stored grade shown (15.0 for 01)
        // instead of being appended to it.
        form->EditPONTOS->clear();
        QTest::keyClicks(form->EditPONTOS, texto);
        return roundTripsOf([&] { QTest::keyClick(form->EditPONTOS, Qt::Key_Return); });
    }

    std::string Valor(const std::string& sql) {
        const QueryResult r = live.school().storage()->query(sql);
        // Only the first column of the first row is read. No row and a NULL value both give an
        // empty string, so callers cannot tell them apart.
        return r.rows.empty() || r.rows.at(0).at(0).isNull() ? std::string() : r.rows.at(0).at(0).asString();
    }
    // The subject id is fixed at 7, so this reads only the grades of the subject these tests open.
    // The bimester is quoted because BIMESTRE is compared as text.
    std::string Pontos(int32_t turma, int32_t aluno, const char* bimestre) {
        return Valor("SELECT PONTOS FROM notas WHERE ID_TURMA = " + std::to_string(turma) +
                     " AND ID_MATERIA = 7 "
                     "AND ID_ALUNO = " +
                     std::to_string(aluno) + " AND BIMESTRE = '" + bimestre + "'");
    }

    // Gives an empty string when no dialog was shown, so a check on it fails instead of indexing
    // an empty list.
    QString Ultima() const { return dialogs.shown().isEmpty() ? QString() : dialogs.shown().back().text; }
};

// Walks the 3rd bimester of 8A (combo item 2). The maximum 25.0 is accepted but 25.5 is not, and a
// non-number is refused. After each saved grade the next call number still in the class opens at
// once, skipping 03, 06 and 07. Saving 05 disables the panel and sets the bimester's delivered
// flag.
TEST_F(GradeEntryScreen, KeyboardWalkOneActionPerStudentSkipsWhoLeftAndStampsTheLast) {
    Abre(k8A, kHistoria);
    ASSERT_EQ(form->ComboBIMESTRE->count(), 4);
    EXPECT_EQ(form->ComboBIMESTRE->itemText(2), "3º BIMESTRE");
    EXPECT_EQ(Busca(2, "10"), 1u) << "the lessons given written with the entry's reads";
    EXPECT_EQ(Valor("SELECT AULASDADAS3 FROM aulas WHERE ID = 4001"), "10");
    EXPECT_EQ(form->EditNOTA->text(), "25.0");
    EXPECT_EQ(form->EditCHAMADA->text(), "01");
    Chamada("01");
    EXPECT_EQ(form->EditPONTOS->text(), "15.0") << "the stored grade";
    // The refusal is a plain message, not a confirmation, so no Yes is queued and nothing reaches
    // the server.
    EXPECT_EQ(Nota("25.5", false), 0u);
    EXPECT_EQ(Ultima(), "Atenção, Nota não pode ser Maior !!!...");
    EXPECT_EQ(form->EditPONTOS->text(), "");
    EXPECT_EQ(Nota("25"), 1u) << "the maximum itself is accepted, one action";
    EXPECT_EQ(Pontos(k8A, 501, "3"), "25");
    EXPECT_EQ(form->EditCHAMADA->text(), "02") << "the next student opened at once";
    EXPECT_TRUE(form->EditPONTOS->hasFocus());
    EXPECT_EQ(Nota("x", false), 0u);
    EXPECT_EQ(Ultima(), "Atenção, Digite um número (por exemplo 7.5) !!!...");
    EXPECT_EQ(Nota("14"), 1u);
    EXPECT_EQ(form->EditCHAMADA->text(), "05") << "03 moved to another room";
    EXPECT_EQ(Nota("10"), 1u) << "the last student: 06 is vacant, 07 transferred";
    EXPECT_FALSE(form->PainelDigitacao->isEnabled());
    EXPECT_EQ(Pontos(k8A, 502, "3"), "14") << "a new record";
    EXPECT_EQ(Pontos(k8A, 505, "3"), "10");
    // Class 40 is 8A. Students 503 and 507 left, so no 3rd-bimester record may be created for
    // them.
    EXPECT_EQ(
        Valor("SELECT COUNT(*) FROM notas WHERE ID_TURMA = 40 AND BIMESTRE = '3' AND ID_ALUNO IN (503, 507)"),
        "0");
    EXPECT_EQ(Valor("SELECT BIMESTRE3 FROM entregue WHERE ID_TURMA = 40 AND ID_MATERIA = 7"), "1")
        << "every student still in the class has a grade of the 3rd bimester";
    EXPECT_EQ(dialogs.unscripted(), 0);
}

// Runs twice on a freshly opened screen. With item 1 (2nd bimester), one grade leaves the bimester
// undelivered because the class's other grades belong to the 1st. With item 0, 630's grade
// completes the 1st bimester, and the entregue row gets its flag.
TEST_F(GradeEntryScreen, TheStampCountsOnlyThisBimestersGradesAndInsertsTheDeliveryRecord) {
    const struct {
        int item;
        const char* bimestre;
        const char* entregue;
    } casos[] = {{1, "2", ""}, {0, "1", "1"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.bimestre);
        // Abre replaces the form, so the second case starts from what the first one stored.
        Abre(k8C, kHistoria);
        EXPECT_EQ(Busca(c.item, "5"), 1u);
        EXPECT_EQ(form->EditNOTA->text(), "12.25");
        Chamada("30");
        EXPECT_EQ(Nota("12"), 1u);
        EXPECT_EQ(Pontos(k8C, 630, c.bimestre), "12");
        EXPECT_EQ(Valor(std::string("SELECT BIMESTRE") + c.bimestre + " FROM entregue WHERE ID_TURMA = 42"),
                  c.entregue)
            << "29 grades of the 1st bimester and one of the 2nd are not 30 of the 2nd";
    }
    // The maximum shown, 12.25, comes from the aulas row and is only read when grades are saved.
    EXPECT_EQ(Valor("SELECT PONTOS1 FROM aulas WHERE ID = 4201"), "12.25")
        << "the maximum never written back";
}

// The link drops after the server has already applied the save. The screen reports the lost
// connection and keeps 11.5. A second Enter then leaves exactly one record for 630, with no change
// left pending in Cds_Notas.
TEST_F(GradeEntryScreen, AGradeSavedOverACutLinkIsStoredOnceAndTheTypedValueStays) {
    LinkCutter cutter{live.port()};
    AtravesDe(cutter);
    Abre(k8C, kHistoria);
    Busca(0);
    Chamada("30");
    // The next two writes lose their replies after the server has handled them, so storage changes
    // while the screen sees a failure.
    cutter.cutNextWrites(CutPoint::AfterReply, 2);
    Nota("11.5");
    EXPECT_TRUE(Ultima().contains("conexão com o servidor caiu")) << Ultima().toStdString();
    EXPECT_EQ(form->EditPONTOS->text(), "11.5") << "the typed value stays";
    QTest::keyClick(form->EditPONTOS, Qt::Key_Return);
    EXPECT_EQ(cutter.cuts(), 2);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM notas WHERE ID_ALUNO = 630"), "1");
    EXPECT_EQ(Pontos(k8C, 630, "1"), "11.5");
    EXPECT_EQ(dm.Cds_Notas.changeCount(), 0);
    EXPECT_FALSE(form->PainelDigitacao->isEnabled()) << "the last student";
}

} // namespace
} // namespace cadernal::testing
