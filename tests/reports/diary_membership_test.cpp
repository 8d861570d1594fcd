/*
 * Parameterized test of SituacaoNoDiario, which decides how the diary row of call number 07 in
 * class 30 prints for a period ending 03/07: listed, struck with a banner, or empty. Each Caso
 * fills an in-memory Cds_Remanejamento dataset with its relocation records, passes it with the
 * sheet row's result and enrolment date, and compares the returned tipo and faixa. The cases pin
 * the rules. An enrolment up to 03/07 lists the row. A leaving record for this class and call
 * number dated by 03/07 strikes it, with a text chosen by the record's result. Records dated
 * later, or for another call number, leave the row listed. A move into the class is judged by that
 * move's date.
 */
#include "reports/diary_membership.h"

#include <gtest/gtest.h>

namespace cadernal {
namespace {

// One relocation record: the class and call number left, the ones entered, the day, the result.
struct Remanejamento {
    int32_t turma;
    std::string chamada;
    int32_t turma1;
    std::string chamada1;
    // sala1 is the class name the relocation banner shows, as 5B in "Rem. p/ 5B - Ch. 05 em
    // 03/07".
    std::string sala1;
    DateTime data;
    std::string resultado;
};

// nome becomes the test's name through the last argument of INSTANTIATE_TEST_SUITE_P, so each must
// be a unique identifier.
struct Caso {
    const char* nome;
    std::vector<Remanejamento> remanejamentos;
    std::string resultado; // the sheet row's
    // A null Value stands for a row with no enrolment date, which is still listed.
    Value matricula;
    LinhaDoDiario::Tipo tipo;
    // Empty when the row is listed or empty, and also when it is struck for a result with no
    // banner, as FALECIDO.
    std::string faixa;
};

// Every date is in 2026, day first: Dia(3, 7) is 03/07.
DateTime Dia(int d, int m) {
    return DateTime::fromDate(2026, m, d);
}

class DiaryMembershipTest : public ::testing::TestWithParam<Caso> {};

TEST_P(DiaryMembershipTest, ListsStrikesOrLeavesEmpty) {
    const Caso& c = GetParam();
    DataSet r("Cds_Remanejamento");
    r.addField({.name = "ID_TURMA", .type = ValueType::Integer});
    r.addField({.name = "CHAMADA", .type = ValueType::Text, .size = 2});
    r.addField({.name = "ID_TURMA1", .type = ValueType::Integer});
    r.addField({.name = "CHAMADA1", .type = ValueType::Text, .size = 2});
    r.addField({.name = "SALA1", .type = ValueType::Text, .size = 5});
    r.addField({.name = "DATAREM", .type = ValueType::Date});
    r.addField({.name = "RESULTADO", .type = ValueType::Text, .size = 11});
    r.createDataSet();
    // With no records the dataset stays created but empty, as in the cases that depend only on the
    // enrolment date and result.
    for (const Remanejamento& x : c.remanejamentos) {
        r.append();
        r.FieldByName("ID_TURMA").setValue(x.turma);
        r.FieldByName("CHAMADA").setValue(x.chamada);
        r.FieldByName("ID_TURMA1").setValue(x.turma1);
        r.FieldByName("CHAMADA1").setValue(x.chamada1);
        r.FieldByName("SALA1").setValue(x.sala1);
        r.FieldByName("DATAREM").setValue(Value::date(x.data));
        r.FieldByName("RESULTADO").setValue(x.resultado);
        r.post();
    }
    // The 2nd bimester ends on 03/07; the row is call number 07 of class 30.
    const LinhaDoDiario linha = SituacaoNoDiario(r, 30, "07", c.resultado, c.matricula, Dia(3, 7));
    EXPECT_EQ(linha.tipo, c.tipo);
    EXPECT_EQ(linha.faixa, c.faixa);
}

// 01/02 falls before the period end and 10/07 after it; EnrolledOnTheLastDay shows that 03/07
// itself still counts as inside.
const Value kAntes = Value::date(Dia(1, 2));
const Value kDepois = Value::date(Dia(10, 7));
using T = LinhaDoDiario::Tipo;

// Notable outcomes: MarkedTransferredWithoutRecord stays listed despite a later enrolment, since
// the result alone decides nothing. BroughtInDuringThePeriod is listed though enrolled after
// 03/07, while BroughtInAfterThePeriod is empty though enrolled before.
INSTANTIATE_TEST_SUITE_P(
    Cases, DiaryMembershipTest,
    ::testing::Values(Caso{"EnrolledInTime", {}, "", kAntes, T::Aluno, ""},
                      Caso{"EnrolledOnTheLastDay", {}, "", Value::date(Dia(3, 7)), T::Aluno, ""},
                      Caso{"EnrolledAfterThePeriod", {}, "", kDepois, T::Vazia, ""},
                      Caso{"GapRowWithoutEnrolment", {}, "", Value(), T::Aluno, ""},
                      Caso{"TransferredInThePeriod",
                           {{30, "07", 0, "", "", Dia(10, 5), "TRANSFERIDO"}},
                           "TRANSFERIDO",
                           kAntes,
                           T::Riscada,
                           "Transf. em 10/05"},
                      Caso{"DroppedOutInThePeriod",
                           {{30, "07", 0, "", "", Dia(15, 6), "DESISTENTE"}},
                           "",
                           kAntes,
                           T::Riscada,
                           "Desist. em 15/06"},
                      Caso{"MovedOnTheLastDay",
                           {{30, "07", 11, "05", "5B", Dia(3, 7), "REMANEJADO"}},
                           "REMANEJADO",
                           kAntes,
                           T::Riscada,
                           "Rem. p/ 5B - Ch. 05 em 03/07"},
                      Caso{"WronglyEnrolled",
                           {{30, "07", 0, "", "", Dia(20, 5), "INDEVIDA"}},
                           "",
                           kAntes,
                           T::Riscada,
                           "Matr. Indevida"},
                      Caso{"LeftForAnotherReason",
                           {{30, "07", 0, "", "", Dia(20, 5), "FALECIDO"}},
                           "",
                           kAntes,
                           T::Riscada,
                           ""},
                      Caso{"LeftAfterThePeriod",
                           {{30, "07", 0, "", "", Dia(4, 7), "TRANSFERIDO"}},
                           "TRANSFERIDO",
                           kAntes,
                           T::Aluno,
                           ""},
                      Caso{"EnrolledAndLeftAfterThePeriod",
                           {{30, "07", 0, "", "", Dia(4, 8), "TRANSFERIDO"}},
                           "TRANSFERIDO",
                           kDepois,
                           T::Vazia,
                           ""},
                      Caso{"MarkedTransferredWithoutRecord", {}, "TRANSFERIDO", kDepois, T::Aluno, ""},
                      Caso{"BroughtInDuringThePeriod",
                           {{10, "09", 30, "07", "7E", Dia(20, 5), "REMANEJADO"}},
                           "",
                           kDepois,
                           T::Aluno,
                           ""},
                      Caso{"BroughtInAfterThePeriod",
                           {{10, "09", 30, "07", "7E", Dia(20, 7), "REMANEJADO"}},
                           "",
                           kAntes,
                           T::Vazia,
                           ""},
                      Caso{"AnotherCallNumbersRecord",
                           {{30, "08", 0, "", "", Dia(10, 5), "TRANSFERIDO"}},
                           "",
                           kAntes,
                           T::Aluno,
                           ""}),
    [](const ::testing::TestParamInfo<Caso>& info) { return std::string(info.param.nome); });

} // namespace
} // namespace cadernal
