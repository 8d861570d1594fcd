/*
 * Drives the evaluation entry screen through key presses on class 33, geography. It checks what
 * the screen shows, the messages it gives, how many server round trips each step costs and what
 * the server stores. Abre rebuilds the form for a class, subject and bimester and counts the round
 * trips of its opening. Define and Nota type as a teacher does: they choose an evaluation, then
 * enter a roll number and a mark, and queue a Yes for the confirmation before the mark's Enter.
 * Stored values are read back by SQL. Failures come from an SQL trigger that aborts updates, from
 * a stopped server with a journal file, or from a LinkCutter on the connection.
 */
#include "screen_fixture.h"

#include "evaluation/entry_rules.h"
#include "evaluation/frm_digitacao_avaliacao.h"
#include "evaluation/marks_list.h"
#include "journal/journal.h"
#include "journal/journal_sender.h"
#include "tests/support/temp_path.h"
#include "ui/input_controls.h"

#include <QCheckBox>
#include <QLabel>

namespace cadernal::testing {
namespace {

inline constexpr int32_t kEntrada = 33; // the entry cases' class (geography)

// Wraps a parsed value in an optional so it compares directly with what Pontos answers.
std::optional<Currency> M(const char* text) {
    return Currency::parse(text);
}

// The entry screen opened for a class, subject and bimester, as the overview opens it.
struct EntryScreen : EvaluationScreenTest {
    std::unique_ptr<TFrmDigitacaoAvaliacao> form;

    // The entry fixture is loaded on top of the base school.
    void SetUp() override { SetUpWith({"evaluation_entry.sql"}); }
    void TearDown() override {
        form.reset();
        EvaluationScreenTest::TearDown();
    }

    // Opens the screen; answers the round trips of its opening.
    uint64_t Abre(int32_t turma = kEntrada, int32_t materia = kGeografia, const char* bimestre = "1") {
        // Written before the new form is built. The previous form is destroyed first, so only one
        // entry screen exists at a time.
        Selecao() = ClassSelection{turma, materia, 4, "7º ANO", "ENSINO FUNDAMENTAL", "GEOGRAFIA"};
        form.reset();
        form = std::make_unique<TFrmDigitacaoAvaliacao>(dm, nullptr);
        form->aFatorTurma = Currency::parse("1");
        form->aBIMESTRE = bimestre;
        // Only showing the form is counted, so the result is the round trips of its opening.
        const uint64_t idas = roundTripsOf([&] {
            form->show();
            EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        });
        return idas;
    }

    // Types into the focused box and presses Enter.
    void Digita(const QString& text) {
        // ASSERT in a void helper returns early when nothing has focus.
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        // selectAll makes the typed text replace the box's content. A focused widget that is no
        // line edit, such as a combo or check box, gets only the Enter.
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            edit->selectAll();
            QTest::keyClicks(edit, text);
        }
        QTest::keyClick(w, Qt::Key_Return);
    }

    // Chooses evaluation n and defines it (value, name) with Enter; answers F2's round trips.
    uint64_t Define(int n, const QString& valor, const QString& nome) {
        // Evaluation n is index n-1 of the combo.
        form->ComboBIMESTRE->setCurrentIndex(n - 1);
        form->ComboBIMESTRE->setFocus();
        QTest::keyClick(form->ComboBIMESTRE, Qt::Key_Return);
        // Focus stays off the value box when the evaluation is already defined and locked. Then
        // nothing is typed and 0 is answered.
        if (!form->EditPONTOSAD->hasFocus())
            return 0;
        Digita(valor);
        // The value's Enter is checked on the screen alone; only the name's Enter, which stores
        // the evaluation, is counted.
        return roundTripsOf([&] { Digita(nome); });
    }

    // Enter on the roll number in the box (or another one typed), then the mark and Enter with
    // Yes to the question; answers the round trips of the mark.
    uint64_t Nota(const QString& nota, const QString& chamada = {}) {
        if (!chamada.isEmpty())
            form->EditCHAMADA->setText(chamada);
        // Enter on the roll box moves to the student's mark box, or skips, or tells why not.
        QTest::keyClick(form->EditCHAMADA, Qt::Key_Return);
        // Queued before the mark's Enter, which asks "Confirma os dados ?".
        dialogs.answer({true});
        return roundTripsOf([&] { Digita(nota); });
    }

    QWidget* Foco() const { return QApplication::focusWidget(); }

    // A field of the student's marks record as stored; none when empty.
    std::optional<Currency> Pontos(const char* campo, int32_t aluno, const char* bimestre = "1") {
        const std::string v =
            Valor(std::string("SELECT ") + campo +
                  " FROM notas_avaliacao WHERE ID_TURMA = 33 AND ID_ALUNO = " + std::to_string(aluno) +
                  " AND BIMESTRE = '" + bimestre + "'");
        // NULL reads as an empty string, answered as no value.
        return v.empty() ? std::nullopt : std::optional<Currency>(Currency::parse(v));
    }
    int64_t FechadoDaAvaliacao(const char* bimestre = "1") {
        // Conta reads the single value of FECHADO for the class's evaluation of that bimester.
        return Conta(
            std::string("SELECT FECHADO FROM avaliacao_distribuida WHERE ID_TURMA = 33 AND BIMESTRE = '") +
            bimestre + "'");
    }
};

TEST_F(EntryScreen, OpensInOneReadWithThePointsAndTheFirstEvaluationLocked) {
    // One read opens the screen.
    EXPECT_EQ(Abre(), 1u);
    EXPECT_EQ(form->windowTitle(), "Digitação de Avaliação");
    // 10 points in the bimester, 7 distributed: 4 for P1 and 3 for the second evaluation.
    EXPECT_EQ(form->EditPONTOST->text(), "10.00");
    EXPECT_EQ(form->EditPONTOSD->text(), "7.0");
    EXPECT_TRUE(form->BoxSomar->isHidden()) << "the school enters no extras";
    EXPECT_TRUE(form->ComboBIMESTRE->hasFocus());
    EXPECT_EQ(form->ComboBIMESTRE->count(), 8);
    EXPECT_EQ(form->ComboBIMESTRE->itemText(7), "8ª Avaliação");
    // The entry panel stays off until Enter on the combo starts a pass.
    EXPECT_FALSE(form->PainelDigitacao->isEnabled());
    // A defined evaluation shows its name and value and locks them; F2 then stores nothing.
    EXPECT_EQ(form->EditPONTOSAD->text(), "4.0");
    EXPECT_EQ(form->EditNOMECLATURA->text(), "P1");
    EXPECT_FALSE(form->EditPONTOSAD->isEnabled());
    EXPECT_FALSE(form->EditNOMECLATURA->isEnabled());
    // Enter on a defined evaluation stores nothing.
    EXPECT_EQ(roundTripsOf([&] { QTest::keyClick(form->ComboBIMESTRE, Qt::Key_Return); }), 0u);
    EXPECT_TRUE(form->PainelDigitacao->isEnabled());
    EXPECT_EQ(form->GradeNotas->mark("01"), "3.5") << "the class's marks of P1";
    // Six students listed. The broken rows are named in the opening message.
    EXPECT_EQ(form->GradeNotas->rowCount(), 6) << "01 to 06, the broken rows left out";
    EXPECT_TRUE(Ultima().contains("Chamada \"\" SEM NUMERO")) << Ultima().toStdString();
    EXPECT_TRUE(Ultima().contains("Chamada \"2\" FORA OITO"));
    EXPECT_EQ(form->EditCHAMADA->text(), "01");
    EXPECT_TRUE(form->EditCHAMADA->hasFocus());
    EXPECT_EQ(dialogs.unscripted(), 0);
}

TEST_F(EntryScreen, TheValueOfANewEvaluationMustFitThePointsOfTheBimester) {
    // 10 points, 4 + 3 summed: the third evaluation takes 3 at most.
    const struct {
        const char* valor;
        const char* aviso; // empty: accepted as the text kept
        const char* texto;
    } casos[] = {
        {"3.5", AvisoDigitacao::TotalDistribuido, ""},
        {"0", AvisoDigitacao::TotalDistribuido, ""},
        {"abc", AvisoDigitacao::ValorInvalido, ""},
        {"-1", AvisoDigitacao::ValorInvalido, ""},
        {"1.2.3", AvisoDigitacao::ValorInvalido, ""},
        {"2,5", "", "2.50"},
        {"3", "", "3.00"},
    };
    Abre();
    form->ComboBIMESTRE->setCurrentIndex(2);
    EXPECT_TRUE(form->EditPONTOSAD->isEnabled()) << "not defined yet";
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        const int antes = dialogs.shown().size();
        // Focus is put back each time, since an accepted value moves it on to the name.
        form->EditPONTOSAD->setFocus();
        Digita(c.valor);
        if (*c.aviso) {
            EXPECT_EQ(Ultima(), c.aviso);
            EXPECT_TRUE(form->EditPONTOSAD->text().isEmpty());
            EXPECT_TRUE(form->EditPONTOSAD->hasFocus());
        } else {
            EXPECT_EQ(dialogs.shown().size(), antes) << "no message";
            EXPECT_EQ(form->EditPONTOSAD->text(), c.texto);
            EXPECT_TRUE(form->EditNOMECLATURA->hasFocus());
        }
    }
    // The name is stored upper case as TR, summed (SOMA3 = 1), and the first evaluation is left as
    // it was.
    EXPECT_EQ(roundTripsOf([&] { Digita("tr"); }), 1u) << "F2 is one action";
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM avaliacao_distribuida WHERE ID = 3301 AND AVALIACAO3 = 3 AND "
                    "NOMECLATURAAV3 = 'TR' AND SOMA3 = 1 AND AVALIACAO1 = 4"),
              1);
    // 7 + 3: all 10 points distributed.
    EXPECT_EQ(form->EditPONTOSD->text(), "10.0");
    EXPECT_FALSE(form->EditPONTOSAD->isEnabled()) << "defined: locked";
    EXPECT_TRUE(form->EditCHAMADA->hasFocus());
}

TEST_F(EntryScreen, AnExtraTakesAnyValueWhileTheSummedOnesStayWithinThePoints) {
    // The school now enters extras, so the box shows, and checking it turns the label from NÃO to
    // SIM.
    live.school().execute("UPDATE configuracao SET LANCASEMSOMAR = 1 WHERE ID = 1;");
    Abre();
    ASSERT_FALSE(form->BoxSomar->isHidden());
    EXPECT_EQ(form->LblEXTRASN->text(), "NÃO");
    form->ComboBIMESTRE->setCurrentIndex(2);
    form->BoxSomar->setChecked(true);
    EXPECT_EQ(form->LblEXTRASN->text(), "SIM");
    form->EditPONTOSAD->setFocus();
    // 5 is above the 3 points left, but an extra is not held to them.
    Digita("5");
    EXPECT_EQ(form->EditPONTOSAD->text(), "5.00") << "7 summed and an extra of 5";
    Digita("ex");
    // With extras shown, Enter on the name goes to the extra box, and Enter there stores the
    // evaluation.
    ASSERT_TRUE(form->BoxSomar->hasFocus()) << "Enter goes on to the extra box";
    EXPECT_EQ(roundTripsOf([&] { QTest::keyClick(form->BoxSomar, Qt::Key_Return); }), 1u);
    EXPECT_EQ(
        Conta("SELECT COUNT(*) FROM avaliacao_distribuida WHERE ID = 3301 AND AVALIACAO3 = 5 AND SOMA3 = 0"),
        1);
    // An extra is not summed (SOMA3 = 0), so 7 stays distributed.
    EXPECT_EQ(form->EditPONTOSD->text(), "7.0") << "an extra is given on top";

    // Nothing summed at all: a total of 0 is refused, also for an extra.
    live.school().execute(
        "UPDATE avaliacao_distribuida SET AVALIACAO1 = NULL, AVALIACAO2 = NULL WHERE ID = 3302;");
    Abre(kEntrada, kGeografia, "2");
    form->BoxSomar->setChecked(true);
    form->EditPONTOSAD->setFocus();
    Digita("2");
    EXPECT_EQ(Ultima(), AvisoDigitacao::TotalDistribuido);
}

TEST_F(EntryScreen, MarksAreRoundedToTheYearsDecimalsBeforeTheirMaximumIsChecked) {
    // The 2nd bimester: A1 is worth 4.25, A2 5.
    const struct {
        int digito;
        int avaliacao;
        const char* nota;
        const char* guardada; // empty: refused with the message
        const char* aviso;
    } casos[] = {
        {1, 2, "4.35", "4.4", ""},
        {0, 2, "4.35", "4.35", ""},
        {2, 2, "4.35", "4.35", ""},
        {1, 1, "4.25", "",
         "Atenção, Nota não pode ser maior que [[ 4.25 ]]\rTecle [ Enter ] para continuar !!!..."},
        {2, 1, "4.25", "4.25", ""},
        {1, 2, "5.1", "",
         "Atenção, Nota não pode ser maior que [[ 5.0 ]]\rTecle [ Enter ] para continuar !!!..."},
        {1, 2, "sete", "", AvisoDigitacao::NotaInvalida},
        {1, 2, "", "", AvisoDigitacao::NotaInvalida},
        {1, 2, "-1", "", AvisoDigitacao::NotaInvalida},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.nota) + " at " + std::to_string(c.digito));
        live.school().execute("DELETE FROM notas_avaliacao WHERE ID_TURMA = 33 AND BIMESTRE = '2';"
                              "UPDATE configuracao SET DIGITOAVALIACAO = " +
                              std::to_string(c.digito) + " WHERE ID = 1;");
        Abre(kEntrada, kGeografia, "2");
        form->ComboBIMESTRE->setCurrentIndex(c.avaliacao - 1);
        EXPECT_EQ(form->EditPONTOSAD->text(), c.avaliacao == 1 ? "4.25" : "5.0");
        // F2 on the combo starts the pass; Enter on the roll box then focuses the chosen
        // evaluation's mark box.
        QTest::keyClick(form->ComboBIMESTRE, Qt::Key_F2);
        QTest::keyClick(form->EditCHAMADA, Qt::Key_Return);
        TEdit* caixa = form->EditPONTOS[c.avaliacao - 1];
        ASSERT_TRUE(caixa->hasFocus());
        for (TEdit* outra : form->EditPONTOS)
            EXPECT_EQ(outra->isEnabled(), outra == caixa) << "only the chosen evaluation's box";
        const int antes = dialogs.shown().size();
        // Refused marks are told before any question is asked, the box is cleared and nothing is
        // stored.
        if (!*c.guardada) {
            Digita(c.nota);
            EXPECT_EQ(Ultima(), c.aviso);
            EXPECT_EQ(dialogs.unscripted(), 0) << "refused before any question";
            EXPECT_TRUE(caixa->text().isEmpty());
            EXPECT_TRUE(caixa->hasFocus());
            EXPECT_EQ(Conta("SELECT COUNT(*) FROM notas_avaliacao WHERE ID_TURMA = 33 AND BIMESTRE = '2'"),
                      0);
            continue;
        }
        dialogs.answer({true});
        // An accepted mark costs one round trip, and the only dialog is the confirmation.
        EXPECT_EQ(roundTripsOf([&] { Digita(c.nota); }), 1u);
        ASSERT_EQ(dialogs.shown().size(), antes + 1);
        EXPECT_EQ(Ultima(), "Confirma os dados ? ");
        const std::string campo = "PONTOS" + std::to_string(c.avaliacao);
        // 441 is the student at roll 01; the mark lands in the column of the chosen evaluation.
        EXPECT_EQ(Pontos(campo.c_str(), 441, "2"), M(c.guardada));
        EXPECT_EQ(form->GradeNotas->mark("01").toStdString(), c.guardada) << "shown at once";
        EXPECT_EQ(form->EditCHAMADA->text(), "02") << "the next student";
    }
}

TEST_F(EntryScreen, APassWalksTheRollSkipsWhoLeftAndClosesOnlyWhenEveryoneHasAClosedRecord) {
    Abre();
    // The third evaluation defined at 3: one round trip, as F2's.
    ASSERT_EQ(Define(3, "3", "TR"), 1u);
    EXPECT_EQ(Nota("2.5"), 1u) << "one mark, one round trip";
    EXPECT_EQ(Pontos("PONTOS3", 441), M("2.5"));
    EXPECT_EQ(Pontos("AVALIACAO3", 441), M("3.0"));
    // The record closes since 4 + 3 + 3 reach the 10 points.
    EXPECT_EQ(Pontos("FECHADO", 441), M("1")) << "4 + 3 + 3 of 10";
    EXPECT_EQ(form->GradeNotas->mark("01"), "2.5");
    EXPECT_EQ(Nota("3"), 1u);
    EXPECT_EQ(form->LblSituacao->text(), "Nota gravada: 02 BRUNO OITO = 3.0");

    // 03 left before the bimester: skipped without a word.
    const int antes = dialogs.shown().size();
    EXPECT_EQ(form->EditCHAMADA->text(), "03");
    // 03 left before the bimester: no message, and the roll box moves on to 04.
    QTest::keyClick(form->EditCHAMADA, Qt::Key_Return);
    EXPECT_EQ(dialogs.shown().size(), antes);
    EXPECT_EQ(form->EditCHAMADA->text(), "04");
    // 04 left after it started: entered; F6 skips and stores nothing for the student.
    QTest::keyClick(form->EditCHAMADA, Qt::Key_Return);
    EXPECT_TRUE(form->EditPONTOS[2]->hasFocus());
    EXPECT_EQ(form->LabelObs->text(), "Transf. - 10/03");
    // F6 stores nothing and creates no empty record for the student.
    EXPECT_EQ(roundTripsOf([&] { QTest::keyClick(form.get(), Qt::Key_F6); }), 0u);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM notas_avaliacao WHERE ID_ALUNO = 444"), 0) << "no empty record";
    // 05 was enrolled after the diary date.
    QTest::keyClick(form->EditCHAMADA, Qt::Key_Return);
    EXPECT_EQ(Ultima(), AvisoDigitacao::NaoMatriculado);
    // A number nobody holds is told; the box waits.
    form->EditCHAMADA->setText("99");
    QTest::keyClick(form->EditCHAMADA, Qt::Key_Return);
    EXPECT_EQ(Ultima(), AvisoDigitacao::ChamadaInexistente);
    EXPECT_TRUE(form->EditCHAMADA->hasFocus());
    form->EditCHAMADA->setText("06");
    // 06 has no marks record: skipping the last student leaves the evaluation open.
    QTest::keyClick(form->EditCHAMADA, Qt::Key_Return);
    ASSERT_TRUE(form->EditPONTOS[2]->hasFocus()) << form->EditCHAMADA->text().toStdString();
    EXPECT_EQ(roundTripsOf([&] { QTest::keyClick(form.get(), Qt::Key_F6); }), 0u);
    EXPECT_EQ(FechadoDaAvaliacao(), 0) << "06 without a record keeps it open";
    EXPECT_FALSE(form->PainelDigitacao->isEnabled()) << "the pass is over";
    // The pass over, the combo is cleared and focused for the next choice.
    EXPECT_EQ(form->ComboBIMESTRE->currentIndex(), -1);
    EXPECT_TRUE(form->ComboBIMESTRE->hasFocus());

    // Another pass straight to 06: its mark and the closing travel together.
    form->ComboBIMESTRE->setCurrentIndex(2);
    EXPECT_EQ(form->EditNOMECLATURA->text(), "TR");
    // TR is already defined, so Enter stores nothing.
    EXPECT_EQ(roundTripsOf([&] { QTest::keyClick(form->ComboBIMESTRE, Qt::Key_Return); }), 0u);
    // "6" is typed and taken as 06.
    EXPECT_EQ(Nota("1", "6"), 1u);
    // A new record for 06 holds only the third evaluation: 3 of 10, so it stays open and keeps the
    // evaluation open.
    EXPECT_EQ(Pontos("FECHADO", 446), M("0")) << "only the third evaluation: 3 of 10";
    EXPECT_EQ(FechadoDaAvaliacao(), 0) << "a record that is open keeps it open too";
    EXPECT_FALSE(form->PainelDigitacao->isEnabled());

    // 06's record is made complete and closed on the server, and the screen is opened again to
    // read it.
    live.school().execute(
        "UPDATE notas_avaliacao SET AVALIACAO1 = 4, AVALIACAO2 = 3, FECHADO = 1 WHERE ID_ALUNO = 446;");
    Abre();
    form->ComboBIMESTRE->setCurrentIndex(2);
    QTest::keyClick(form->ComboBIMESTRE, Qt::Key_Return);
    // 06's mark and the evaluation's closing share one round trip.
    EXPECT_EQ(Nota("2", "06"), 1u) << "the last mark and the closing in one action";
    EXPECT_EQ(FechadoDaAvaliacao(), 1);
    // Still one record for 06: the mark updated it.
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM notas_avaliacao WHERE ID_ALUNO = 446"), 1);
    EXPECT_EQ(dialogs.unscripted(), 0);
}

TEST_F(EntryScreen, F5ClearsTheMarkAndKeepsTheEvaluationsValue) {
    Abre();
    QTest::keyClick(form->ComboBIMESTRE, Qt::Key_Return);
    // Enter on 01 shows the stored mark.
    QTest::keyClick(form->EditCHAMADA, Qt::Key_Return);
    EXPECT_EQ(form->EditPONTOS[0]->text(), "3.5") << "the stored mark";
    // F5 stores the empty mark in one round trip and moves to 02.
    EXPECT_EQ(roundTripsOf([&] { QTest::keyClick(form.get(), Qt::Key_F5); }), 1u);
    EXPECT_EQ(Pontos("PONTOS1", 441), std::nullopt);
    // The record keeps the evaluation's value, 4.0.
    EXPECT_EQ(Pontos("AVALIACAO1", 441), M("4.0"));
    EXPECT_EQ(form->GradeNotas->mark("01"), "");
    EXPECT_EQ(form->EditCHAMADA->text(), "02");
}

TEST_F(EntryScreen, ConceptsAreLettersOfTheTable) {
    Abre(kConceitos, kArte);
    // The subject takes concepts, so the value box shows a letter.
    EXPECT_EQ(form->EditPONTOSAD->text(), "A") << "AV1's concept";
    QTest::keyClick(form->ComboBIMESTRE, Qt::Key_Return);
    QTest::keyClick(form->EditCHAMADA, Qt::Key_Return);
    ASSERT_TRUE(form->EditPONTOS[0]->hasFocus());
    EXPECT_EQ(form->EditPONTOS[0]->text(), "B");
    // A letter outside the table is refused before any question.
    Digita("Z");
    EXPECT_EQ(Ultima(), AvisoDigitacao::ConceitoInvalido);
    dialogs.answer({true});
    // Typed lower case and stored upper case, after the queued Yes.
    Digita("c");
    EXPECT_EQ(Valor("SELECT PONTOC1 FROM notas_avaliacao WHERE ID = 3021"), "C");
    EXPECT_EQ(form->GradeNotas->mark("01"), "C");
}

TEST_F(EntryScreen, AFailedSaveKeepsTheMarkUntilF3SendsItOrF6DropsIt) {
    Abre();
    QTest::keyClick(form->ComboBIMESTRE, Qt::Key_Return);
    // From here every update of notas_avaliacao aborts on the server.
    live.school().execute("CREATE TRIGGER falha BEFORE UPDATE ON notas_avaliacao "
                          "BEGIN SELECT RAISE(ABORT, 'falha no disco'); END;");
    Nota("3.75");
    EXPECT_EQ(dialogs.shown().back().kind, DialogKind::Error);
    EXPECT_TRUE(Ultima().contains("tecle F3 para enviar de novo")) << Ultima().toStdString();
    // The mark stays typed and focused. The list keeps the stored 3.5, and the change waits in the
    // client dataset.
    EXPECT_EQ(form->EditPONTOS[0]->text(), "3.75") << "the typed mark stays";
    EXPECT_TRUE(form->EditPONTOS[0]->hasFocus());
    EXPECT_EQ(form->GradeNotas->mark("01"), "3.5") << "the list shows what is stored";
    EXPECT_EQ(dm.Cds_NotasAvaliacao.changeCount(), 1);
    // F10 is refused while a change waits unsent.
    QTest::keyClick(form.get(), Qt::Key_F10);
    EXPECT_EQ(Ultima(), "Atenção, [[ Gravar ou CANCELAR ]] antes de sair do Formulário !!!...");
    EXPECT_TRUE(form->isVisible());

    live.school().execute("DROP TRIGGER falha;");
    // Trigger gone: Enter on the mark box asks again and resends, costing one round trip.
    dialogs.answer({true});
    EXPECT_EQ(roundTripsOf([&] { QTest::keyClick(form->EditPONTOS[0], Qt::Key_Return); }), 1u);
    // 3.75 is stored with one decimal: 3.8.
    EXPECT_EQ(Pontos("PONTOS1", 441), M("3.8")) << "rounded to one decimal";
    EXPECT_EQ(dm.Cds_NotasAvaliacao.changeCount(), 0);

    // A failed save dropped with F6: the records again as stored, and the screen may close.
    live.school().execute("CREATE TRIGGER falha BEFORE UPDATE ON notas_avaliacao "
                          "BEGIN SELECT RAISE(ABORT, 'falha no disco'); END;");
    Nota("1");
    EXPECT_EQ(dm.Cds_NotasAvaliacao.changeCount(), 1);
    // F6 drops the failed change: the list shows 02's stored 4.0 again and the roll box moves on
    // to 03.
    QTest::keyClick(form.get(), Qt::Key_F6);
    EXPECT_EQ(dm.Cds_NotasAvaliacao.changeCount(), 0);
    EXPECT_EQ(form->GradeNotas->mark("02"), "4.0");
    EXPECT_EQ(form->EditCHAMADA->text(), "03");
    // Nothing waits any more, so F10 closes the screen.
    QTest::keyClick(form.get(), Qt::Key_F10);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Pontos("PONTOS1", 442), M("4.0"));
}

// A failed save left behind: the teacher skips to the next student with Enter on an empty roll
// box, and F3 there sends the kept mark; over a dropped link it waits in the journal instead.
TEST_F(EntryScreen, AFailedSaveLeftForTheNextStudentIsSentByF3FromTheRollBox) {
    const std::filesystem::path pasta = NewTempDir("cadernal_entry_resend");
    Journal journal((pasta / "pendentes.db").string());
    dm.journal = &journal;
    TakeResumeToken();
    // Stores a mark with the trigger on, then drops the trigger so a resend can succeed. It clears
    // the roll box and presses Enter, and the failed change stays kept while focus waits there.
    const auto falhaESegue = [&](const QString& nota, const QString& chamada) {
        live.school().execute("CREATE TRIGGER falha BEFORE UPDATE ON notas_avaliacao "
                              "BEGIN SELECT RAISE(ABORT, 'falha no disco'); END;");
        Nota(nota, chamada);
        live.school().execute("DROP TRIGGER falha;");
        form->EditCHAMADA->setFocus();
        form->EditCHAMADA->clear();
        QTest::keyClick(form->EditCHAMADA, Qt::Key_Return);
        ASSERT_EQ(dm.Cds_NotasAvaliacao.changeCount(), 1) << "the failed mark is kept";
        ASSERT_TRUE(form->EditCHAMADA->hasFocus());
    };
    Abre();
    QTest::keyClick(form->ComboBIMESTRE, Qt::Key_Return);

    falhaESegue("3.75", "01");
    EXPECT_EQ(form->EditCHAMADA->text(), "02");
    // F3 from the roll box sends the kept mark in one round trip.
    EXPECT_EQ(roundTripsOf([&] { QTest::keyClick(form.get(), Qt::Key_F3); }), 1u);
    EXPECT_EQ(form->LblSituacao->text(), "Gravado.");
    EXPECT_EQ(Pontos("PONTOS1", 441), M("3.8"));
    EXPECT_EQ(dm.Cds_NotasAvaliacao.changeCount(), 0);

    falhaESegue("1", "02");
    live.stop();
    // With the server stopped, F3 moves the kept change into the journal instead.
    QTest::keyClick(form.get(), Qt::Key_F3);
    EXPECT_EQ(form->LblSituacao->text(), "Pendente: sem conexão, será enviado ao servidor.");
    EXPECT_EQ(dm.Cds_NotasAvaliacao.changeCount(), 0) << "kept in the journal";
    ASSERT_EQ(journal.count(JournalEntry::Estado::Pendente), 1);
    // A new server over the same data; the journal sends the one mark.
    const std::unique_ptr<TcpServer> denovo = LiveSchool::serve(live.school().school());
    ReconnectTo(denovo->port());
    EXPECT_EQ(JournalSender(dm, journal).sendAll().gravadas, 1);
    EXPECT_EQ(Pontos("PONTOS1", 442), M("1.0"));
    dm.journal = nullptr;
    std::filesystem::remove_all(pasta);
}

TEST_F(EntryScreen, MarksTypedWhileTheServerIsGoneWaitInTheJournalShownPendingAndAreStoredWhenItIsBack) {
    const std::filesystem::path pasta = NewTempDir("cadernal_entry_journal");
    Journal journal((pasta / "pendentes.db").string());
    dm.journal = &journal;
    TakeResumeToken();
    Abre();
    QTest::keyClick(form->ComboBIMESTRE, Qt::Key_Return);
    // Stopped before the first mark, so it goes straight to the journal.
    live.stop();

    Nota("3.75");
    EXPECT_TRUE(form->LblSituacao->text().startsWith("Nota pendente (sem conexão): 01 "))
        << form->LblSituacao->text().toStdString();
    EXPECT_EQ(form->EditCHAMADA->text(), "02") << "the pass goes on";
    // The list shows the typed mark as it will be stored, 3.8, before the server has it.
    EXPECT_EQ(form->GradeNotas->mark("01"), "3.8") << "the list shows the mark typed";
    EXPECT_EQ(dm.Cds_NotasAvaliacao.changeCount(), 0) << "kept: nothing left for F3";
    EXPECT_EQ(journal.count(JournalEntry::Estado::Pendente), 1);

    // The server is back, the journal not sent yet: the next mark goes behind the kept one,
    // the server not asked, and the screen does not blame the link.
    const std::unique_ptr<TcpServer> denovo = LiveSchool::serve(live.school().school());
    ReconnectTo(denovo->port());
    const std::optional<Currency> guardada = Pontos("PONTOS1", 442);
    // No round trip: with a mark still in the journal, the next one queues behind it and the
    // server is not asked.
    EXPECT_EQ(Nota("2"), 0u);
    EXPECT_TRUE(form->LblSituacao->text().startsWith(
        "Nota pendente (aguarda gravações anteriores que ainda não chegaram ao servidor): 02 "))
        << form->LblSituacao->text().toStdString();
    EXPECT_EQ(Pontos("PONTOS1", 442), guardada);
    EXPECT_EQ(journal.count(JournalEntry::Estado::Pendente), 2);
    // Journaled marks hold nothing on the screen, so F10 closes it.
    QTest::keyClick(form.get(), Qt::Key_F10);
    EXPECT_FALSE(form->isVisible()) << "nothing unsent holds the screen";

    // Both marks stored, in the order typed.
    EXPECT_EQ(JournalSender(dm, journal).sendAll().gravadas, 2);
    EXPECT_EQ(Pontos("PONTOS1", 441), M("3.8"));
    EXPECT_EQ(Pontos("PONTOS1", 442), M("2"));
    EXPECT_EQ(journal.count(JournalEntry::Estado::Pendente), 0);
    dm.journal = nullptr;
    std::filesystem::remove_all(pasta);
}

// A cut link while a mark is saved: the connection's own resend, or the teacher's F3 when the
// resend is cut too; the mark is stored once either way.
TEST_F(EntryScreen, AMarkSavedOverACutLinkIsStoredOnce) {
    const struct {
        CutPoint ponto;
        int cortes;
    } casos[] = {{CutPoint::AfterReply, 1},
                 {CutPoint::AfterReply, 2},
                 {CutPoint::BeforeRequest, 2},
                 {CutPoint::MidReply, 2}};
    // The client is routed through the cutter, which sits in front of the live server's port.
    LinkCutter cutter{live.port()};
    AtravesDe(cutter);
    Abre();
    // Defined once; each case then deletes 06's record and reopens the screen.
    ASSERT_EQ(Define(3, "3", "TR"), 1u);
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(NameOf(c.ponto)) + " x" + std::to_string(c.cortes));
        live.school().execute("DELETE FROM notas_avaliacao WHERE ID_ALUNO = 446;");
        Abre();
        form->ComboBIMESTRE->setCurrentIndex(2);
        QTest::keyClick(form->ComboBIMESTRE, Qt::Key_Return);
        form->EditCHAMADA->setText("06");
        // Cuts are counted from here, so each case checks only its own.
        const int antes = cutter.cuts();
        cutter.cutNextWrites(c.ponto, c.cortes);
        Nota("2");
        // With two cuts the screen reports the lost link and keeps the typed mark; Enter on its
        // box, with Yes, sends it again.
        if (c.cortes > 1) {
            EXPECT_TRUE(Ultima().contains("conexão com o servidor caiu")) << Ultima().toStdString();
            EXPECT_EQ(form->EditPONTOS[2]->text(), "2") << "the typed mark stays";
            dialogs.answer({true});
            QTest::keyClick(form->EditPONTOS[2], Qt::Key_Return);
        }
        EXPECT_EQ(cutter.cuts() - antes, c.cortes);
        // One record and one stored value whatever the cut: the mark is never stored twice.
        EXPECT_EQ(Conta("SELECT COUNT(*) FROM notas_avaliacao WHERE ID_ALUNO = 446"), 1);
        EXPECT_EQ(Pontos("PONTOS3", 446), M("2.0"));
        EXPECT_EQ(form->GradeNotas->mark("06"), "2.0");
        EXPECT_EQ(dm.Cds_NotasAvaliacao.changeCount(), 0);
    }
}

} // namespace
} // namespace cadernal::testing
