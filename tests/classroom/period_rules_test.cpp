/*
 * Tests the period helpers. ListaPeriodos names the terms of a year, and with four bimesters and
 * the flag set it interleaves the semester closings. Period names map to one-character codes and
 * back to list positions. Other tests cover weekday and typed-date checks and, against an
 * in-memory configuration with a pinned clock, whether a class date lies inside its bimester and
 * not after today. The last test covers PeriodoAberto, which reads the LANCADO flag of a subject's
 * distribution row.
 */
#include "classroom/period_rules.h"

#include <gtest/gtest.h>

namespace cadernal {
namespace {

DateTime Day(int y, int m, int d) {
    return DateTime::fromDate(y, m, d);
}

TEST(PeriodRules, ListsByTermsAndSemesterClosing) {
    using L = std::vector<std::string>;
    EXPECT_EQ(ListaPeriodos(1, true), L({"1º BIMESTRE"}));
    EXPECT_EQ(ListaPeriodos(2, false), L({"1º BIMESTRE", "2º BIMESTRE"}));
    // Three periods are named trimesters even with the flag set, and 1 with the flag stays a
    // single bimester. Only four periods interleave semesters.
    EXPECT_EQ(ListaPeriodos(3, true), L({"1º TRIMESTRE", "2º TRIMESTRE", "3º TRIMESTRE"}));
    EXPECT_EQ(ListaPeriodos(4, false), L({"1º BIMESTRE", "2º BIMESTRE", "3º BIMESTRE", "4º BIMESTRE"}));
    const L semestral = ListaPeriodos(4, true);
    EXPECT_EQ(semestral,
              L({"1º BIMESTRE", "2º BIMESTRE", "1º SEMESTRE", "3º BIMESTRE", "4º BIMESTRE", "2º SEMESTRE"}));
    EXPECT_TRUE(ListaPeriodos(5, false).empty());
    // The semester closings get the codes R and F, so with semesters a code's index is its place
    // in the six-entry list: R is 2 and "3" is 3. Without semesters, "4" is 3.
    const char* codigos[] = {"1", "2", "R", "3", "4", "F"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(CodigoPeriodo(semestral[i]), codigos[i]);
        EXPECT_EQ(IndicePeriodo(codigos[i], true), i) << codigos[i];
    }
    EXPECT_EQ(CodigoPeriodo("3º TRIMESTRE"), "3");
    // A name outside the listed periods gets an empty code.
    EXPECT_EQ(CodigoPeriodo("3º semestre"), "");
    EXPECT_EQ(IndicePeriodo("4", false), 3);
    EXPECT_EQ(DiaDaSemana(Day(2026, 3, 6)), "Sexta_Feira");
    // A blank mask and an impossible day both count as not typed.
    EXPECT_FALSE(DataDigitada("  /  /    "));
    EXPECT_FALSE(DataDigitada("31/02/2026"));
}

// The school year's configuration with the first two bimesters set and the others not.
struct ConfiguredYear : ::testing::Test {
    // Only the start and end fields of bimesters 1 to 4 exist. Bimesters 3 and 4 stay null after
    // the post.
    DataSet config{"Cds_Configuracao"};

    void SetUp() override {
        for (int n = 1; n <= 4; ++n)
            for (const char* edge : {"DATAINI_", "DATAFIN_"})
                config.addField({edge + std::to_string(n) + "B", ValueType::DateTime});
        config.createDataSet();
        config.append();
        config.FieldByName("DATAINI_1B").setAsDateTime(Day(2026, 2, 2));
        config.FieldByName("DATAFIN_1B").setAsDateTime(Day(2026, 4, 17));
        config.FieldByName("DATAINI_2B").setAsDateTime(Day(2026, 4, 27));
        config.FieldByName("DATAFIN_2B").setAsDateTime(Day(2026, 7, 3));
        config.post();
        // Pinning the clock makes the DepoisDeHoje case repeatable. TearDown releases it so other
        // tests see the real day.
        Clock::fix(Day(2026, 5, 10));
    }
    void TearDown() override { Clock::release(); }
};

TEST_F(ConfiguredYear, DateChecksOfTheBimester) {
    const struct {
        const char* bimestre;
        DateTime data;
        ChecagemData esperada;
    } casos[] = {
        {"1", Day(2026, 4, 17), ChecagemData::Aceita},
        {"1", Day(2026, 4, 18), ChecagemData::ForaDoBimestre},
        {"1", Day(2026, 2, 1), ChecagemData::ForaDoBimestre},
        {"2", Day(2026, 5, 10), ChecagemData::Aceita},
        {"2", Day(2026, 5, 11), ChecagemData::DepoisDeHoje},
        {"R", Day(2026, 12, 1), ChecagemData::Aceita},
    };
    // The bimester bounds are inclusive: the last day of bimester 1 is accepted, while the day
    // after it and the day before its start are outside. R accepts even a date after the pinned
    // today.
    for (const auto& c : casos)
        EXPECT_EQ(ChecaDataAula(config, c.bimestre, c.data), c.esperada)
            << c.bimestre << " " << c.data.dateText();
    EXPECT_EQ(TextoPeriodo(*PeriodoDoBimestre(config, "1")), "[[ 02/02/2026 até 17/04/2026 ]]");
    // R has no bimester range of its own. Its content range runs from bimester 1's start to
    // bimester 2's end, the last bimester set here.
    EXPECT_FALSE(PeriodoDoBimestre(config, "R"));
    EXPECT_FALSE(PeriodoDoBimestre(config, "3")) << "a bimester the school has not set has no range";
    EXPECT_EQ(TextoPeriodo(*PeriodoDoConteudo(config, "R")), "[[ 02/02/2026 até 03/07/2026 ]]");
}

TEST(PeriodRules, APeriodIsOpenUntilItsDistributionRowIsLaunched) {
    DataSet av("Cds_AvaliacaoDistribuidaTurma");
    av.addField({"ID_MATERIA", ValueType::Integer});
    av.addField({"LANCADO", ValueType::Integer});
    // Before createDataSet the dataset holds nothing, and the period counts as open.
    EXPECT_TRUE(PeriodoAberto(av, 3)) << "nothing fetched";
    av.createDataSet();
    // Subject 5 gets a null LANCADO, not 0.
    for (const auto& [materia, lancado] : {std::pair{3, Value(0)}, {4, Value(1)}, {5, Value()}}) {
        av.append();
        av.FieldByName("ID_MATERIA").setAsInteger(materia);
        av.FieldByName("LANCADO").setValue(lancado);
        av.post();
    }
    EXPECT_TRUE(PeriodoAberto(av, 3));
    EXPECT_FALSE(PeriodoAberto(av, 4));
    // The check moves the cursor and leaves it on the matched row.
    EXPECT_EQ(av.FieldByName("ID_MATERIA").asInteger(), 4) << "left on the subject's row";
    EXPECT_TRUE(PeriodoAberto(av, 5)) << "LANCADO never set";
    EXPECT_TRUE(PeriodoAberto(av, 9)) << "no row for the subject";
}

} // namespace
} // namespace cadernal
