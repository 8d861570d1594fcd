/*
 * Exercises the rules for opening, saving, copying, deleting, moving and synchronising one
 * lesson's attendance of class 20, subject 3, against the fixture's school database. Each test
 * opens the lesson with Abre, which loads the year configuration and the class's lessons into dm
 * before AbreAula. It then marks absences on the open sheet with Faltas and acts through a
 * LessonWriter built over the same dm. Faltas needs a successful opening, since it locates rows on
 * Cds_DigitacaoPresenca. Results are read back with SQL counts, and roundTripsOf bounds each
 * action's server exchanges.
 */
#include "attendance_fixture.h"

#include "attendance/lesson_opening.h"
#include "attendance/lesson_writer.h"
#include "attendance/presence_sheet.h"

namespace cadernal::testing {
namespace {

struct LessonRules : AttendanceTest {
    // Every writer here targets class 20, subject 3, bimester "1", so its rows are the ones
    // Presencas counts; only the date and the lesson number vary.
    Aula Ciencias(DateTime data, int32_t germinada) { return Aula{20, 3, "1", data, germinada, "", ""}; }

    // The class goes in twice, as a number to Turma and as text in PedidoAula. The lesson number
    // defaults to "1", so most callers name only the date.
    AberturaAula Abre(int32_t turma, int32_t materia, const std::string& bimestre, const std::string& data,
                      const std::string& germinada = "1") {
        // Both loads precede every opening; the round-trip test repeats them outside its measured
        // block so that only AbreAula is counted.
        dm.Cds_Dados_ConfiguracaodoAno(1, 1);
        dm.Cds_Dados_AulasTurma(1, 1, turma);
        return AbreAula(dm, Turma(turma, materia),
                        PedidoAula{std::to_string(turma), bimestre, data, germinada});
    }

    // Marks call numbers absent on the open sheet.
    void Faltas(std::initializer_list<const char*> chamadas) {
        // A call number missing from the sheet fails the test, but ASSERT only leaves this helper,
        // so the calling test goes on with the marks set so far.
        DataSet& f = dm.Cds_DigitacaoPresenca;
        for (const char* c : chamadas) {
            ASSERT_TRUE(f.locate("CHAMADA", {Value(c)}));
            // Each row is edited and posted on its own, so every mark is a posted change before
            // the next locate moves the cursor.
            f.edit();
            f.FieldByName("PRESENTE").setAsInteger(Presente::Falta);
            f.post();
        }
    }

    // The where text is appended after AND, so it must be a complete condition; the class is fixed
    // to 20.
    int64_t Presencas(const std::string& where) {
        return Conta("SELECT COUNT(*) FROM presenca WHERE ID_TURMA = 20 AND " + where);
    }
};

// Each case must fail to open with its message and focus field. The first two rows fix the order
// of checks: with the header all blank the date is reported first, and only once the date is
// filled does the blank lesson get the focus.
TEST_F(LessonRules, OpeningChecksInOrder) {
    const struct {
        const char* name;
        int32_t turma, materia;
        const char* bimestre;
        const char* data;
        const char* germinada;
        const char* mensagem;
        CampoAula foco;
    } casos[] = {
        {"cabeçalho vazio: a data antes da aula", 20, 3, "1", "  /  /    ", "",
         "Atenção, Campo em BRANCO !!!...", CampoAula::Data},
        {"só falta a aula", 20, 3, "1", "16/03/2026", "", "Atenção, Campo em BRANCO !!!...",
         CampoAula::Germinada},
        {"data impossível", 20, 3, "1", "31/02/2026", "1", "Atenção, Data inválida: 31/02/2026 !!!...",
         CampoAula::Data},
        {"aula 6", 20, 3, "1", "16/03/2026", "6", "Atenção, Aula Geminada Inválida !!!...",
         CampoAula::Germinada},
        {"faltou sem substituto", 20, 3, "1", "10/03/2026", "1",
         "Atenção, Dia travado por FALTA e sem Substituto !!!...", CampoAula::Turma},
        {"data em branco", 20, 3, "1", "  /  /    ", "1", "Atenção, Campo em BRANCO !!!...", CampoAula::Data},
        {"sem aulas previstas", 20, 3, "2", "04/05/2026", "1",
         "Atenção, Presença somente será lançada na Matéria Principal ou \nEncontrou Aulas Previstas Zerada "
         "!!!...",
         CampoAula::Nenhum},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        const AberturaAula a = Abre(c.turma, c.materia, c.bimestre, c.data, c.germinada);
        EXPECT_FALSE(a.aberta);
        EXPECT_EQ(a.mensagem, c.mensagem);
        EXPECT_EQ(a.foco, c.foco);
    }
    const AberturaAula outraAula = Abre(20, 3, "1", "10/03/2026", "2");
    EXPECT_TRUE(outraAula.aberta) << "lesson 2 of that day has no record of its own: not locked";
    // 04/03 lesson 1 is the made-up absence: it opens with stored presences, and its deletion is
    // refused later in this file.
    const AberturaAula feita = Abre(20, 3, "1", "04/03/2026", "1");
    EXPECT_TRUE(feita.aberta) << "missed and made up";
    EXPECT_TRUE(feita.temPresencas);
}

// Class 21, subject 4 across three periods: "R" opens for typing without counters, period 1 opens
// read-only because it is launched, and period 2 opens for typing with 20 planned lessons.
TEST_F(LessonRules, SemesterOpensWithoutPlannedLessonsAndALaunchedPeriodIsReadOnly) {
    const AberturaAula semestre = Abre(21, 4, "R", "04/05/2026");
    EXPECT_TRUE(semestre.aberta);
    EXPECT_EQ(semestre.aLiberadoDig, 1);
    EXPECT_FALSE(semestre.contadores);
    const AberturaAula lancado = Abre(21, 4, "1", "02/03/2026");
    EXPECT_TRUE(lancado.aberta);
    EXPECT_EQ(lancado.aLiberadoDig, 0);
    EXPECT_TRUE(lancado.lancado);
    const AberturaAula aberto = Abre(21, 4, "2", "04/05/2026");
    EXPECT_EQ(aberto.aLiberadoDig, 1);
    EXPECT_EQ(aberto.contadores->previstas, 20);
}

// The class 20 sheet has 30 rows, two of them gap rows without a lesson date, so the save stores
// 28 presences. Marking 03 and 04 leaves 2 with PRESENTE = 0, and AULASDADAS1 of row 1001 goes
// from 4 to 5.
TEST_F(LessonRules, SavingALessonOfThirtyWithTwoGaps) {
    ASSERT_TRUE(Abre(20, 3, "1", "16/03/2026").aberta);
    Faltas({"03", "04"});
    const Gravacao g = LessonWriter(dm, login, Ciencias(Day(2026, 3, 16), 1)).save();
    EXPECT_TRUE(g.completa()) << g.erro;
    EXPECT_EQ(Presencas("DATAAULA LIKE '2026-03-16%' AND GERMINADA = 1"), 28);
    EXPECT_EQ(Presencas("DATAAULA LIKE '2026-03-16%' AND PRESENTE = 0"), 2);
    EXPECT_EQ(Conta("SELECT FEITO FROM presenca_data WHERE ID_TURMA = 20 AND DATAAULA LIKE '2026-03-16%'"),
              1);
    EXPECT_EQ(Conta("SELECT AULASDADAS1 FROM aulas WHERE ID = 1001"), 5)
        << "four stored lessons and this one";
    EXPECT_EQ(Conta("SELECT FECHADO FROM avaliacao_distribuida WHERE ID_TURMA = 20 AND BIMESTRE = '1'"), 1)
        << "attendance-only subject gets its distribution row";

    // The repeat save is measured over the unchanged sheet; it must cost no trip and leave the
    // count at 28.
    const uint64_t idas =
        roundTripsOf([&] { LessonWriter(dm, login, Ciencias(Day(2026, 3, 16), 1)).save(); });
    EXPECT_EQ(Presencas("DATAAULA LIKE '2026-03-16%'"), 28) << "saving again adds nothing";
    EXPECT_EQ(idas, 0u) << "unchanged marks are not sent again";
}

// Lesson 2 of 16/03 is saved, then copy writes lesson 3 with the same marks, so 05 is absent in
// both; AULASDADAS1 goes from 4 to 5 with the save and to 6 with the copy.
TEST_F(LessonRules, CopyWritesTheNextLessonWithTheSameMarks) {
    ASSERT_TRUE(Abre(20, 3, "1", "16/03/2026", "2").aberta);
    Faltas({"05"});
    LessonWriter escrita(dm, login, Ciencias(Day(2026, 3, 16), 2));
    ASSERT_TRUE(escrita.save().completa());
    const Gravacao copia = escrita.copy();
    EXPECT_TRUE(copia.completa()) << copia.erro;
    EXPECT_EQ(Presencas("DATAAULA LIKE '2026-03-16%' AND GERMINADA = 3"), 28);
    EXPECT_EQ(Presencas("DATAAULA LIKE '2026-03-16%' AND GERMINADA = 3 AND PRESENTE = 0 AND CHAMADA = '05'"),
              1);
    EXPECT_EQ(Conta("SELECT FEITO FROM presenca_data WHERE ID_TURMA = 20 AND DATAAULA LIKE '2026-03-16%' "
                    "AND GEMINADA = 3"),
              1);
    EXPECT_EQ(Conta("SELECT AULASDADAS1 FROM aulas WHERE ID = 1001"), 6);
}

// Lesson 2 of 02/03 goes with its presences, record 1002 and one given lesson (4 to 3), while
// content 1001 stays for lesson 1. The only lesson of 06/03 takes content 1003 along. Lesson 1 of
// 04/03, made up, is refused and keeps its presence.
TEST_F(LessonRules, DeletingKeepsTheContentWhileAnotherLessonOfTheDateIsLeft) {
    ASSERT_TRUE(Abre(20, 3, "1", "02/03/2026", "2").aberta);
    EXPECT_EQ(LessonWriter(dm, login, Ciencias(Day(2026, 3, 2), 2)).remove(), Exclusao::Excluida);
    EXPECT_EQ(Presencas("DATAAULA LIKE '2026-03-02%' AND GERMINADA = 2"), 0);
    EXPECT_EQ(Presencas("DATAAULA LIKE '2026-03-02%' AND GERMINADA = 1"), 2);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM presenca_data WHERE ID = 1002"), 0);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM conteudo WHERE ID = 1001"), 1);
    EXPECT_EQ(Conta("SELECT AULASDADAS1 FROM aulas WHERE ID = 1001"), 3);

    ASSERT_TRUE(Abre(20, 3, "1", "06/03/2026", "1").aberta);
    EXPECT_EQ(LessonWriter(dm, login, Ciencias(Day(2026, 3, 6), 1)).remove(), Exclusao::Excluida);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM conteudo WHERE ID = 1003"), 0)
        << "the date's only lesson took its content";

    ASSERT_TRUE(Abre(20, 3, "1", "04/03/2026", "1").aberta);
    EXPECT_EQ(LessonWriter(dm, login, Ciencias(Day(2026, 3, 4), 1)).remove(), Exclusao::RecusadaPorReposicao);
    EXPECT_EQ(Presencas("DATAAULA LIKE '2026-03-04%'"), 1);
}

// Moving 06/03 lesson 1 to the free date 09/03 carries its single presence, its FEITO record and
// content 1003; nothing is left on 06/03.
TEST_F(LessonRules, MovingTakesPresencesRecordAndContentToTheNewDate) {
    ASSERT_TRUE(Abre(20, 3, "1", "06/03/2026", "1").aberta);
    LessonWriter(dm, login, Ciencias(Day(2026, 3, 6), 1)).move(Day(2026, 3, 9));
    EXPECT_EQ(Presencas("DATAAULA LIKE '2026-03-06%'"), 0);
    EXPECT_EQ(Presencas("DATAAULA LIKE '2026-03-09%'"), 1);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM presenca_data WHERE ID_TURMA = 20 AND DATAAULA LIKE '2026-03-06%'"),
              0);
    EXPECT_EQ(Conta("SELECT FEITO FROM presenca_data WHERE ID_TURMA = 20 AND DATAAULA LIKE '2026-03-09%'"),
              1);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM conteudo WHERE ID = 1003 AND DATAAULA LIKE '2026-03-09%'"), 1);
}

// 02/03 already holds lesson 1, so moving 06/03's lesson 1 there returns DestinoOcupado and
// changes nothing. Lesson 2 of 02/03 moves to 04/03, and each date keeps one content row.
TEST_F(LessonRules, MovingNeverDoublesALessonOrADatesContent) {
    ASSERT_TRUE(Abre(20, 3, "1", "06/03/2026", "1").aberta);
    EXPECT_EQ(LessonWriter(dm, login, Ciencias(Day(2026, 3, 6), 1)).move(Day(2026, 3, 2)),
              Mudanca::DestinoOcupado);
    EXPECT_EQ(Presencas("DATAAULA LIKE '2026-03-06%'"), 1) << "refused: nothing moved";
    EXPECT_EQ(Presencas("DATAAULA LIKE '2026-03-02%' AND GERMINADA = 1"), 2);

    ASSERT_TRUE(Abre(20, 3, "1", "02/03/2026", "2").aberta);
    EXPECT_EQ(LessonWriter(dm, login, Ciencias(Day(2026, 3, 2), 2)).move(Day(2026, 3, 4)), Mudanca::Mudada);
    EXPECT_EQ(Presencas("DATAAULA LIKE '2026-03-04%' AND GERMINADA = 2"), 2);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM conteudo WHERE ID_TURMA = 20 AND DATAAULA LIKE '2026-03-02%'"), 1)
        << "lesson 1 stays on 02/03 with its content";
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM conteudo WHERE ID_TURMA = 20 AND DATAAULA LIKE '2026-03-04%'"), 1)
        << "04/03 keeps its own content only";
}

// 06/03 lesson 1 has a stored mark for 01 only, so the warning lists the other students; 07 is a
// gap row and is left out.
TEST_F(LessonRules, AHalfStoredLessonNamesTheStudentsWithoutAStoredMark) {
    const AberturaAula metade = Abre(20, 3, "1", "06/03/2026", "1");
    ASSERT_TRUE(metade.aberta);
    EXPECT_NE(metade.aviso.find("gravada pela metade"), std::string::npos) << metade.aviso;
    EXPECT_NE(metade.aviso.find("chamada(s) 02, 03, 04, 05, 06, 08"), std::string::npos) << metade.aviso;
    EXPECT_EQ(metade.aviso.find(" 01,"), std::string::npos) << "01 has its mark";
    EXPECT_EQ(metade.aviso.find("07"), std::string::npos) << "07 left the class: a gap row";
    EXPECT_EQ(Abre(20, 3, "1", "16/03/2026", "1").aviso, "") << "a new lesson is not half stored";
}

TEST_F(LessonRules, SynchronisingGivesEveryStoredLessonARecord) {
    // One lesson's record is deleted straight from storage; syncLessonRecords must recreate it
    // with FEITO = 1 and add none for lessons that still have one.
    live.school().execute("DELETE FROM presenca_data WHERE ID = 1004;");
    LessonWriter(dm, login, Ciencias(Day(2026, 3, 6), 1)).syncLessonRecords();
    EXPECT_EQ(Conta("SELECT FEITO FROM presenca_data WHERE ID_TURMA = 20 AND DATAAULA LIKE '2026-03-06%'"),
              1);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM presenca_data WHERE ID_TURMA = 20"), 5) << "no record twice";
}

// A trigger refuses only the insert of call 12, so rows sent before it in the same save would
// remain unless the whole save is undone. The zero counts and the unchanged AULASDADAS1 check
// that.
TEST_F(LessonRules, ASaveThatFailsStoresNothingAndARepeatStoresItAll) {
    ASSERT_TRUE(Abre(20, 3, "1", "16/03/2026").aberta);
    Faltas({"20"});
    const int64_t dadasAntes = Conta("SELECT AULASDADAS1 FROM aulas WHERE ID = 1001");
    live.school().execute("CREATE TRIGGER falha BEFORE INSERT ON presenca WHEN NEW.CHAMADA = '12' "
                          "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END;");
    LessonWriter escrita(dm, login, Ciencias(Day(2026, 3, 16), 1));
    const Gravacao falha = escrita.save();
    ASSERT_FALSE(falha.completa());
    EXPECT_NE(falha.mensagem().find("NÃO foi gravada"), std::string::npos) << falha.mensagem();
    EXPECT_NE(falha.mensagem().find("O registro viola uma regra do banco de dados"), std::string::npos)
        << "the server's words, never the database's own text";
    EXPECT_EQ(Presencas("DATAAULA LIKE '2026-03-16%'"), 0);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM presenca_data WHERE ID_TURMA = 20 AND DATAAULA LIKE '2026-03-16%'"),
              0)
        << "nothing of the lesson is stored";
    EXPECT_EQ(Conta("SELECT AULASDADAS1 FROM aulas WHERE ID = 1001"), dadasAntes);

    live.school().execute("DROP TRIGGER falha;");
    // The failed writer is reused with the sheet as typed, so once the trigger is gone the same 28
    // rows are stored, with 20 absent.
    const Gravacao completa = escrita.save();
    EXPECT_TRUE(completa.completa()) << completa.erro;
    EXPECT_EQ(Presencas("DATAAULA LIKE '2026-03-16%'"), 28);
    EXPECT_EQ(Presencas("DATAAULA LIKE '2026-03-16%' AND PRESENTE = 0 AND CHAMADA = '20'"), 1);
    EXPECT_EQ(Conta("SELECT FEITO FROM presenca_data WHERE ID_TURMA = 20 AND DATAAULA LIKE '2026-03-16%'"),
              1);
    EXPECT_EQ(Conta("SELECT AULASDADAS1 FROM aulas WHERE ID = 1001"), 5);
}

// Whatever the class size, each of the lesson's actions costs at most two round trips once the
// lesson is open: its reads together, then its writes together.
TEST_F(LessonRules, EachLessonActionIsAtMostTwoRoundTrips) {
    dm.Cds_Dados_ConfiguracaodoAno(1, 1);
    dm.Cds_Dados_AulasTurma(1, 1, 20);
    const uint64_t abre = roundTripsOf([&] {
        EXPECT_TRUE(AbreAula(dm, Turma(20, 3), PedidoAula{"20", "1", "16/03/2026", "1"}).aberta);
    });
    EXPECT_LE(abre, 2u) << "F2";
    // A new lesson saves in one trip, and so does the next save after three marks change; those
    // three are then stored as absences.
    EXPECT_EQ(roundTripsOf([&] { LessonWriter(dm, login, Ciencias(Day(2026, 3, 16), 1)).save(); }), 1u)
        << "F3 of a new lesson";
    Faltas({"03", "05", "09"});
    EXPECT_EQ(roundTripsOf([&] { LessonWriter(dm, login, Ciencias(Day(2026, 3, 16), 1)).save(); }), 1u)
        << "F3 again with three marks changed";
    EXPECT_EQ(Presencas("DATAAULA LIKE '2026-03-16%' AND PRESENTE = 0"), 3);
    // The copy writes lesson 2 of 16/03, the remove deletes that lesson 2, and the move takes
    // lesson 1 to 17/03. The last two counts show all 28 rows on 17/03 and none left on 16/03.
    EXPECT_LE(roundTripsOf([&] { LessonWriter(dm, login, Ciencias(Day(2026, 3, 16), 1)).copy(); }), 2u)
        << "F8";
    EXPECT_LE(roundTripsOf([&] { LessonWriter(dm, login, Ciencias(Day(2026, 3, 16), 2)).remove(); }), 2u)
        << "F5";
    EXPECT_LE(
        roundTripsOf([&] { LessonWriter(dm, login, Ciencias(Day(2026, 3, 16), 1)).move(Day(2026, 3, 17)); }),
        2u)
        << "Ctrl+F2";
    EXPECT_EQ(Presencas("DATAAULA LIKE '2026-03-17%' AND GERMINADA = 1"), 28);
    EXPECT_EQ(Presencas("DATAAULA LIKE '2026-03-16%'"), 0);
}

} // namespace
} // namespace cadernal::testing
