#include "tests/support/data_module_fixture.h"

#include "dataset/data_set_error.h"

namespace cadernal::testing {
namespace {

TEST_F(DataModuleTest, NewPresenceRowGetsOnlyAFreshId) {
    dm.Cds_Dados_Presenca(1, 1, 10, 1, "1", Day(2026, 3, 2));
    dm.Cds_Presenca.append();
    const int32_t first = dm.Cds_Presenca.FieldByName("ID").asInteger();
    EXPECT_GT(first, 12);
    for (size_t i = 0; i < dm.Cds_Presenca.fieldCount(); ++i) {
        const Field& field = dm.Cds_Presenca.field(i);
        if (field.fieldName() != "ID") {
            EXPECT_TRUE(field.isNull()) << field.fieldName();
        }
    }
    dm.Cds_Presenca.cancel();
    dm.Cds_Presenca.append();
    EXPECT_NE(dm.Cds_Presenca.FieldByName("ID").asInteger(), first) << "a key is never handed out twice";
    EXPECT_EQ(dm.SC, nullptr);
}

TEST_F(DataModuleTest, NewGradeRowGetsIdSchoolYearAndStatus) {
    dm.Cds_Dados_Notas(1, 1, 10, 1);
    dm.Cds_Notas.append();
    EXPECT_GT(dm.Cds_Notas.FieldByName("ID").asInteger(), 0);
    EXPECT_EQ(dm.Cds_Notas.FieldByName("ID_EMPRESA").asInteger(), 1);
    EXPECT_EQ(dm.Cds_Notas.FieldByName("ID_EXERCICIO").asInteger(), 1);
    EXPECT_EQ(dm.Cds_Notas.FieldByName("STATUS").value(), Value(int32_t(0)));
    EXPECT_TRUE(dm.Cds_Notas.FieldByName("PONTOS").isNull());
}

TEST_F(DataModuleTest, PostCutsLongTextsAndRefusesNullRequiredFieldsBeforeAsking) {
    DataSet& carimbo = dm.Cds_ProfessorLogadoporProf;
    ASSERT_TRUE(dm.Cds_Dados_ProfessorLogadoporProf(101));
    const std::string serial(31, 'A');
    carimbo.edit();
    carimbo.FieldByName("SERIALHD").setAsString(serial);
    carimbo.post();
    EXPECT_EQ(carimbo.FieldByName("SERIALHD").asString(), serial.substr(0, 30));
    dm.Aplica(carimbo);
    ASSERT_TRUE(dm.Cds_Dados_ProfessorLogadoporProf(101));
    EXPECT_EQ(carimbo.FieldByName("SERIALHD").asString(), serial.substr(0, 30));

    carimbo.edit();
    carimbo.FieldByName("ID_PESSOA").clear();
    EXPECT_EQ(roundTripsOf([&] { EXPECT_THROW(carimbo.post(), DataSetError); }), 0u);
    EXPECT_EQ(carimbo.changeCount(), 0);
}

TEST_F(DataModuleTest, AppliedChangesAreStoredAndARefusalIsRaised) {
    ASSERT_TRUE(dm.Cds_Dados_Presenca(1, 1, 10, 1, "1", Day(2026, 3, 4)));
    ASSERT_TRUE(dm.Cds_Presenca.locate("CHAMADA", {Value("01")}));
    dm.Cds_Presenca.edit();
    dm.Cds_Presenca.FieldByName("PRESENTE").setAsInteger(2);
    dm.Cds_Presenca.post();
    dm.Aplica(dm.Cds_Presenca);
    EXPECT_EQ(dm.Cds_Presenca.changeCount(), 0);

    dm.Cds_Dados_Presenca(1, 1, 10, 1, "1", Day(2026, 3, 4));
    ASSERT_TRUE(dm.Cds_Presenca.locate("CHAMADA", {Value("01")}));
    EXPECT_EQ(dm.Cds_Presenca.FieldByName("PRESENTE").asInteger(), 2);

    // Another client deletes the row meanwhile: the edit cannot be stored and says so.
    auto other = live.school().session();
    Delta removal;
    removal.rows.push_back({DeltaRow::Kind::Delete, {}, {{"ID", dm.Cds_Presenca.FieldByName("ID").value()}}});
    ASSERT_TRUE(other->applyUpdates("Dsp_Presenca", removal, 0).empty());
    dm.Cds_Presenca.edit();
    dm.Cds_Presenca.FieldByName("PRESENTE").setAsInteger(0);
    dm.Cds_Presenca.post();
    EXPECT_THROW(dm.Aplica(dm.Cds_Presenca), ServerError);
    EXPECT_EQ(dm.Cds_Presenca.changeCount(), 1) << "the refused row waits for another try";
}

} // namespace
} // namespace cadernal::testing
