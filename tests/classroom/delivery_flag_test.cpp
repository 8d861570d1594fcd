/*
 * Checks that MarcaEntregue sets one bimester's delivery flag in the cached entregue dataset
 * without any server round trip, adding a record when the class and subject have none. It also
 * checks that applying that dataset through a server action stores the flag. Entregas reads the
 * stored flags straight from storage, so each expected string reads bimesters 1 to 4 from left to
 * right. A bimester out of range is expected to throw.
 */
#include "classroom/delivery_flag.h"

#include "tests/support/data_module_fixture.h"

#include <stdexcept>

namespace cadernal::testing {
namespace {

struct DeliveryFlagTest : DataModuleTest {
    // BIMESTRE1..4 of the class and subject's stored delivery records, one text a record.
    std::vector<std::string> Entregas(int32_t turma, int32_t materia) {
        // Concatenating the four columns gives one text per row, e.g. "1100" with bimesters 1 and
        // 2 set; a class without a record gives an empty vector.
        const QueryResult r = live.school().storage()->query(
            "SELECT BIMESTRE1 || BIMESTRE2 || BIMESTRE3 || BIMESTRE4 FROM entregue "
            "WHERE ID_TURMA = :t AND ID_MATERIA = :m",
            {{"t", Value(turma)}, {"m", Value(materia)}});
        std::vector<std::string> flags;
        for (const Row& row : r.rows)
            flags.push_back(row.at(0).asString());
        return flags;
    }
};

TEST_F(DeliveryFlagTest, SetsTheBimesterInTheCallersActionInsertingAMissingRecord) {
    const struct {
        const char* name;
        int32_t turma, materia;
        int bimestre;
        int32_t valor;
        std::vector<std::string> entregas;
    } casos[] = {
        {"a class without a record gets one", 11, 2, 3, 1, {"0010"}},
        {"the record's other bimesters stay", 10, 1, 2, 1, {"1100"}},
        {"a release clears the flag", 10, 1, 2, 0, {"1000"}},
    };
    // The cases run in order on the same storage, so the third case clears the flag that the
    // second one set, which leaves "1000".
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        const ClassContext ctx{login, ClassSelection{c.turma, c.materia, 4, "", "", ""}};
        // The record is fetched before marking, so the mark either edits it or appends a new one.
        // Each case then holds exactly one pending change.
        dm.Cds_Dados_Entregue(1, 1, c.turma, c.materia);
        // No round trips are expected: the mark only changes the local dataset, and the server
        // sees it when the action below is sent.
        EXPECT_EQ(roundTripsOf([&] { MarcaEntregue(dm.Cds_Entregue, ctx, c.bimestre, c.valor); }), 0u);
        EXPECT_EQ(dm.Cds_Entregue.changeCount(), 1);
        ServerAction action = dm.beginAction();
        action.apply(dm.Cds_Entregue);
        action.send();
        EXPECT_EQ(Entregas(c.turma, c.materia), c.entregas);
    }
    EXPECT_THROW(
        MarcaEntregue(dm.Cds_Entregue, ClassContext{login, ClassSelection{10, 1, 4, "", "", ""}}, 5, 1),
        std::invalid_argument);
}

} // namespace
} // namespace cadernal::testing
