/*
 * Tests the named text events that BindGetText and BindSetText attach to a field. Get events show
 * integer flags as SIM or NÃO, and what null and other values show depends on the event. Set
 * events turn typed words back into values. EventField builds a one-field local dataset with an
 * appended row, so each case can set a value and read its text. Unknown event names throw, and the
 * data module's fetched datasets come with their events bound.
 */
#include "server/text_events.h"

#include "dataset/data_set.h"
#include "tests/support/data_module_fixture.h"

namespace cadernal::testing {
namespace {

// A one-field local dataset whose field shows and takes text through an event.
struct EventField {
    DataSet ds{"Teste"};
    // The field refers into ds and can be bound in the initializer list only because ds is
    // declared, and therefore built, first.
    Field& field;

    EventField(const std::string& getEvent, const std::string& setEvent = {})
        : field(ds.addField(FieldDef{.name = "FLAG", .type = ValueType::Integer})) {
        BindGetText(field, getEvent);
        if (!setEvent.empty())
            BindSetText(field, setEvent);
        // The events are bound before createDataSet, and a row is appended so that setValue has a
        // record to write.
        ds.createDataSet();
        ds.append();
    }
};

TEST(TextEvents, FlagsShowTheirWords) {
    struct Case {
        const char* event;
        Value value;
        const char* shown;
    };
    // Null shows NÃO for some flags and empty for others. Where tested, 1 shows SIM and values
    // other than 0 and 1 show empty.
    const Case cases[] = {
        {"Cds_AvaliacaoDistribuidaTurmaFECHADOGetText", Value(), "NÃO"},
        {"Cds_AvaliacaoDistribuidaTurmaFECHADOGetText", Value(int32_t(1)), "SIM"},
        {"Cds_MateriaProfessorTRAVADO1GetText", Value(int32_t(0)), "NÃO"},
        {"Cds_MateriaProfessorTRAVADO1GetText", Value(int32_t(7)), ""},
        {"Cds_EntregueProfessorBIMESTRE1GetText", Value(), "NÃO"},
        {"Cds_EnturmacaoAlunoDESATIVADOGetText", Value(int32_t(1)), "SIM"},
        {"Cds_PresencaDataFEITOGetText", Value(), ""},
        {"Cds_PresencaDataFEITOGetText", Value(int32_t(0)), "NÃO"},
        {"Cds_MensagemProfRESOLVIDOGetText", Value(), ""},
        {"Cds_MensagemProfRESOLVIDOGetText", Value(int32_t(1)), "SIM"},
        {"Cds_MensagemProfRESOLVIDOGetText", Value(int32_t(2)), ""},
    };
    for (const Case& c : cases) {
        EventField f(c.event);
        f.field.setValue(c.value);
        EXPECT_EQ(f.field.text(), c.shown) << c.event << " of " << c.value.asString();
    }
}

TEST(TextEvents, TypedWordsSetOrClearFlags) {
    struct Case {
        const char* setEvent;
        Value before;
        const char* typed;
        Value after;
    };
    const Value zero(int32_t(0)), one(int32_t(1));
    const Case cases[] = {
        {"Cds_EnturmacaoAlunoDESATIVADOSetText", zero, "SIM", one},
        {"Cds_EnturmacaoAlunoDESATIVADOSetText", one, "NÃO", zero},
        {"Cds_EnturmacaoAlunoDESATIVADOSetText", one, "sim", Value()}, // anything else clears
        {"Cds_MensagemProfRESOLVIDOSetText", zero, "SIM", one},
        {"Cds_MensagemProfRESOLVIDOSetText", one, "sim", one}, // anything else keeps the value
        {"Cds_MensagemProfRESOLVIDOSetText", one, "", Value()},
    };
    for (const Case& c : cases) {
        // Every case uses the same get event, so only the set event decides the result.
        EventField f("Cds_MensagemProfRESOLVIDOGetText", c.setEvent);
        f.field.setValue(c.before);
        f.field.setText(c.typed);
        EXPECT_EQ(f.field.value(), c.after) << c.setEvent << " typed '" << c.typed << "'";
    }
}

TEST(TextEvents, UnknownEventNamesFailLoudly) {
    DataSet ds("Teste");
    Field& field = ds.addField(FieldDef{.name = "X", .type = ValueType::Integer});
    // Binding checks the name at once and throws, rather than waiting for the text to be read.
    EXPECT_THROW(BindGetText(field, "Cds_NaoExisteGetText"), std::invalid_argument);
}

TEST_F(DataModuleTest, CatalogueEventsAreBoundToTheFetchedFields) {
    ASSERT_TRUE(dm.Cds_Dados_Conceitos(1, 1));
    // Both fields show words, which proves the fetch bound their catalogue events.
    EXPECT_EQ(dm.Cds_Conceitos.FieldByName("TIPO").text(), "NORMAL");
    ASSERT_TRUE(dm.Cds_Dados_PresencaData(1, 1, 10, 1, "1"));
    EXPECT_EQ(dm.Cds_PresencaData.FieldByName("FEITO").text(), "SIM");
}

} // namespace
} // namespace cadernal::testing
