/*
 * Tests how the data module creates and stores rows. Rows appended locally get a negative
 * placeholder key without a round trip, and one Aplica sends them and swaps in the server's keys.
 * Post cuts text to the field size and refuses a null required field before any request. An
 * applied edit is stored, while one the server refuses raises ServerError and stays pending.
 */
#include "tests/support/data_module_fixture.h"

#include "dataset/data_set_error.h"

#include <set>

namespace cadernal::testing {
namespace {

// A new row's key is a placeholder, made without asking the server; storing the row gives it
// the server's key, which the dataset then holds.
TEST_F(DataModuleTest, NewRowsTakeAPlaceholderKeyAndTheServersKeyWhenStored) {
    dm.Cds_Dados_Presenca(1, 1, 10, 1, "1", Day(2026, 3, 2));
    DataSet& p = dm.Cds_Presenca;
    // Each placeholder is read right after append, before any field is set, so it is the key the
    // dataset assigns on its own.
    int32_t placeholders[2] = {};
    EXPECT_EQ(roundTripsOf([&] {
                  for (int32_t& placeholder : placeholders) {
                      p.append();
                      placeholder = p.FieldByName("ID").asInteger();
                      p.FieldByName("ID_EMPRESA").setAsInteger(1);
                      p.FieldByName("ID_EXERCICIO").setAsInteger(1);
                      p.FieldByName("ID_TURMA").setAsInteger(10);
                      p.FieldByName("ID_MATERIA").setAsInteger(1);
                      // The first pass compares equal to its own placeholder and gets student 1
                      // with call 01; the second pass gets student 2 with call 02.
                      p.FieldByName("ID_ALUNO").setAsInteger(placeholder == placeholders[0] ? 1 : 2);
                      p.FieldByName("CHAMADA").setAsString(placeholder == placeholders[0] ? "01" : "02");
                      p.FieldByName("BIMESTRE").setAsString("1");
                      p.FieldByName("DATAAULA").setAsDateTime(Day(2026, 3, 2));
                      for (const char* flag : {"PRESENTE", "FECHADO", "LANCADO", "STATUS"})
                          p.FieldByName(flag).setAsInteger(0);
                      // GERMINADA 3 marks the two new rows, so they can still be told from the
                      // fixture's rows after their keys change.
                      p.FieldByName("GERMINADA").setAsInteger(3);
                      p.post();
                  }
              }),
              0u);
    EXPECT_LT(placeholders[0], 0);
    EXPECT_NE(placeholders[0], placeholders[1]);

    EXPECT_EQ(roundTripsOf([&] { dm.Aplica(p); }), 1u);
    std::set<int32_t> keys;
    for (const int32_t placeholder : placeholders) {
        // After the apply no row keeps a placeholder key.
        EXPECT_FALSE(p.locate("ID", {Value(placeholder)}));
    }
    for (p.first(); !p.eof(); p.next())
        if (p.FieldByName("GERMINADA").asInteger() == 3)
            keys.insert(p.FieldByName("ID").asInteger());
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_GT(*keys.begin(), 12) << "above every stored key";

    // A fresh fetch finds both keys, so they are the stored keys and not only local ones.
    dm.Cds_Dados_Presenca(1, 1, 10, 1, "1", Day(2026, 3, 2));
    for (const int32_t key : keys)
        EXPECT_TRUE(p.locate("ID", {Value(key)})) << key;
}

TEST_F(DataModuleTest, PostCutsLongTextsAndRefusesNullRequiredFieldsBeforeAsking) {
    DataSet& carimbo = dm.Cds_ProfessorLogadoporProf;
    ASSERT_TRUE(dm.Cds_Dados_ProfessorLogadoporProf(101));
    // A 31-character text is expected to come back cut to 30 on post, and the cut value is what
    // gets stored.
    const std::string serial(31, 'A');
    carimbo.edit();
    carimbo.FieldByName("SERIALHD").setAsString(serial);
    carimbo.post();
    EXPECT_EQ(carimbo.FieldByName("SERIALHD").asString(), serial.substr(0, 30));
    dm.Aplica(carimbo);
    ASSERT_TRUE(dm.Cds_Dados_ProfessorLogadoporProf(101));
    EXPECT_EQ(carimbo.FieldByName("SERIALHD").asString(), serial.substr(0, 30));

    carimbo.edit();
    // ID_PESSOA is required. The post fails locally, sends nothing and leaves no pending change.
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
    // A second session deletes the row by ID through the same provider; the empty result means it
    // reported no errors.
    Delta removal;
    removal.rows.push_back({DeltaRow::Kind::Delete, {}, {{"ID", dm.Cds_Presenca.FieldByName("ID").value()}}});
    ASSERT_TRUE(other->applyUpdates("Dsp_Presenca", removal, 0).empty());
    dm.Cds_Presenca.edit();
    dm.Cds_Presenca.FieldByName("PRESENTE").setAsInteger(0);
    dm.Cds_Presenca.post();
    // The update no longer finds its row, so the server refuses it.
    EXPECT_THROW(dm.Aplica(dm.Cds_Presenca), ServerError);
    EXPECT_EQ(dm.Cds_Presenca.changeCount(), 1) << "the refused row waits for another try";
}

} // namespace
} // namespace cadernal::testing
