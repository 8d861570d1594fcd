/*
 * Exercises a DataSet bound to a remote provider. The fixture opens a three-column table through
 * MemoryProvider, and the tests post inserts, edits and deletes. They then check the change log
 * that delta() and pendingChanges() expose and what applyUpdates hands to the provider.
 * MemoryProvider keeps every delta it receives and the name and parameters it was opened with, so
 * a test can check both sides of the exchange. Later tests cover refresh, binding declared fields
 * to provider columns by name, taking the provider's fields when none are declared, parameters,
 * and an open that fails.
 */
#include "dataset/data_set.h"
#include "dataset/data_set_error.h"
#include "dataset/names.h"
#include "sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace cadernal;
using Strings = std::vector<std::string>;

namespace {

// A provider over one table in memory: opens it whole, applies a delta row by row
// (locating rows by ID), refuses the rows a test names, and stops after more than
// maxErrors refusals as the school server does.
class MemoryProvider : public Provider {
public:
    // Returns whatever the test put in announced, for any provider name; the parameters test reads
    // these back through fetchParams.
    ParamList parameters(const std::string&) override { return announced; }

    // Records the provider name and parameters so a test can check what open sent, then returns
    // the table by value, so later changes to table only show after another open or refresh.
    ResultSet open(const std::string& provider, const ParamList& params) override {
        openedWith = {provider, params};
        return table;
    }

    // Applies the rows in delta order. A refused row is reported with its index in the delta and
    // is not applied. With maxErrors 0 the first refusal already exceeds the limit and ends the
    // loop, so later rows are neither applied nor reported; a negative maxErrors never stops it.
    // Example: Eva, Erro, Gil with maxErrors 0 gives one error at index 1 and Gil is left out.
    std::vector<ApplyError> applyUpdates(const std::string&, const Delta& delta, int maxErrors) override {
        received.push_back(delta);
        std::vector<ApplyError> errors;
        for (size_t i = 0; i < delta.rows.size(); ++i) {
            // A null refuse callback accepts every row, and so does an empty returned message.
            const std::string refusal = refuse ? refuse(delta.rows[i]) : std::string();
            if (!refusal.empty()) {
                errors.push_back({i, refusal});
                if (maxErrors >= 0 && errors.size() > size_t(maxErrors))
                    break;
                continue;
            }
            apply(delta.rows[i]);
        }
        return errors;
    }

    // Index of the first column that SameName matches; yields fields.size() when none does.
    size_t column(const std::string& name) const {
        return size_t(std::find_if(table.fields.begin(), table.fields.end(),
                                   [&](const FieldDef& f) { return SameName(f.name, name); }) -
                      table.fields.begin());
    }

    ResultSet table;
    ParamList announced;
    // Returns a non-empty message for each row to refuse; that message becomes the row's error.
    std::function<std::string(const DeltaRow&)> refuse;
    // Every delta passed to applyUpdates, in call order, so a test can tell whether anything was
    // sent at all.
    std::vector<Delta> received;
    std::pair<std::string, ParamList> openedWith;

private:
    // Value of the first pair whose name equals name exactly, or a null Value when there is none.
    static Value named(const NamedValues& values, const std::string& name) {
        for (const auto& [n, v] : values)
            if (n == name)
                return v;
        return Value();
    }

    // An insert fills only the columns the row names and leaves the rest null, so a field left out
    // of the delta arrives empty. Modify and delete find the stored row by the ID in the row's
    // originals, not in its new values.
    void apply(const DeltaRow& row) {
        const size_t id = column("ID");
        if (row.kind == DeltaRow::Kind::Insert) {
            Row stored(table.fields.size());
            for (const auto& [name, v] : row.values)
                stored[column(name)] = v;
            table.rows.push_back(stored);
            return;
        }
        auto it = std::find_if(table.rows.begin(), table.rows.end(),
                               [&](const Row& r) { return r[id] == named(row.original, "ID"); });
        if (row.kind == DeltaRow::Kind::Delete)
            table.rows.erase(it);
        else
            for (const auto& [name, v] : row.values)
                (*it)[column(name)] = v;
    }
};

// Cds_Senha-like: a key, a name, a not-written room copied from another table.
class RemoteTest : public ::testing::Test {
public:
    // Declares the same three fields as the provider's table, with ID required and SALA not
    // written, then opens against Dsp_Senha. Each test therefore starts with Ana and Bia loaded
    // and an empty change log.
    void SetUp() override {
        provider.table.fields = {
            {.name = "ID", .type = ValueType::Integer, .key = true},
            {.name = "NOME", .type = ValueType::Text, .size = 100},
            {.name = "SALA", .type = ValueType::Text, .size = 5, .notWritten = true},
        };
        provider.table.rows = {{Value(1), Value("Ana"), Value("8B")}, {Value(2), Value("Bia"), Value("8B")}};
        ds.addField({.name = "ID", .type = ValueType::Integer, .key = true, .required = true});
        ds.addField({.name = "NOME", .type = ValueType::Text, .size = 100});
        ds.addField({.name = "SALA", .type = ValueType::Text, .size = 5, .notWritten = true});
        ds.setProvider(&provider, "Dsp_Senha");
        ds.open();
    }
    // Also sets SALA, so the tests can show that a not-written field stays out of the delta.
    void insertRow(int id, const char* nome) {
        ds.append();
        ds.FieldByName("ID").setValue(id);
        ds.FieldByName("NOME").setValue(nome);
        ds.FieldByName("SALA").setValue("9A");
        ds.post();
    }
    void editName(const char* nome) {
        ds.edit();
        ds.FieldByName("NOME").setValue(nome);
        ds.post();
    }
    // Reads column 1 (NOME) straight from the provider's table, that is, what has been stored
    // rather than what the dataset shows.
    Strings names() {
        Strings out;
        for (const Row& r : provider.table.rows)
            out.push_back(r[1].asString());
        return out;
    }
    MemoryProvider provider;
    DataSet ds{"Cds_Senha"};
};

using Kind = DeltaRow::Kind;

// The NOME carried in the row's values, or empty when there is none, as in a delete.
std::string nomeOf(const DeltaRow& row) {
    for (const auto& [name, v] : row.values)
        if (name == "NOME")
            return v.asString();
    return {};
}

} // namespace

// Each case closes and reopens the dataset first, so the delta holds only that case's changes. The
// expected rows give the kind, the values and the originals as name and value pairs.
TEST_F(RemoteTest, ChangeLogContents) {
    struct Case {
        const char* name;
        std::function<void(RemoteTest&)> act;
        std::vector<DeltaRow> expected;
    };
    const Case cases[] = {
        {"insert sends every written field",
         [](RemoteTest& t) { t.insertRow(3, "Eva"); },
         {{Kind::Insert, {{"ID", Value(3)}, {"NOME", Value("Eva")}}, {}}}},
        {"edit of an insert stays an insert",
         [](RemoteTest& t) {
             t.insertRow(3, "Eva");
             t.editName("Eva Lima");
         },
         {{Kind::Insert, {{"ID", Value(3)}, {"NOME", Value("Eva Lima")}}, {}}}},
        {"delete of an insert vanishes",
         [](RemoteTest& t) {
             t.insertRow(3, "Eva");
             t.ds.remove();
         },
         {}},
        {"editing twice keeps the first originals",
         [](RemoteTest& t) {
             t.ds.first();
             t.editName("Ana Maria");
             // The second edit replaces the sent NOME with Ana Lima, while the originals still
             // hold Ana from before the first edit.
             t.editName("Ana Lima");
         },
         {{Kind::Modify, {{"NOME", Value("Ana Lima")}}, {{"ID", Value(1)}, {"NOME", Value("Ana")}}}}},
        {"an edit of a not-written field sends nothing",
         [](RemoteTest& t) {
             // SALA is not written, so editing only SALA leaves no Modify row.
             t.ds.first();
             t.ds.edit();
             t.ds.FieldByName("SALA").setValue("9A");
             t.ds.post();
         },
         {}},
        {"delete after an edit locates by the original key",
         [](RemoteTest& t) {
             // The key itself changes to 7 before the delete, yet the Delete row carries ID 2 in
             // its originals so the provider can find the stored row.
             t.ds.last();
             t.ds.edit();
             t.ds.FieldByName("ID").setValue(7);
             t.ds.post();
             t.ds.remove();
         },
         {{Kind::Delete, {}, {{"ID", Value(2)}}}}},
    };
    for (const Case& c : cases) {
        ds.close();
        ds.open();
        c.act(*this);
        EXPECT_EQ(ds.delta().rows, c.expected) << c.name;
    }
}

// A modify, an insert and a delete go out in one delta with maxErrors 0. None is refused, so
// applyUpdates reports 0 errors and the log empties.
TEST_F(RemoteTest, ApplyUpdatesStoresTheChangesAndEmptiesTheLog) {
    ds.first();
    editName("Ana Lima");
    insertRow(3, "Eva");
    ds.locate("ID", {Value(2)});
    ds.remove();
    EXPECT_EQ(ds.changeCount(), 3);
    EXPECT_EQ(ds.applyUpdates(0), 0);
    EXPECT_EQ(ds.changeCount(), 0);
    EXPECT_EQ(names(), (Strings{"Ana Lima", "Eva"}));
    // After Bia's delete, Eva's row is the second row. Its SALA is null because the insert carried
    // no SALA.
    EXPECT_EQ(provider.table.rows[1][2], Value()); // the room was not written
    // An empty log sends no delta at all, so received still holds a single delta.
    EXPECT_EQ(ds.applyUpdates(0), 0);
    EXPECT_EQ(provider.received.size(), 1u); // nothing left to send
    // Reopening reads the provider again and finds the two stored rows.
    ds.close();
    ds.open();
    EXPECT_EQ(ds.recordCount(), 2);
}

// With maxErrors -1 the provider keeps going after refusing Erro, so Eva is stored and
// applyUpdates returns the number of refused rows, 1.
TEST_F(RemoteTest, ARefusedRowStaysInTheLogWithItsError) {
    provider.refuse = [](const DeltaRow& row) {
        return nomeOf(row) == "Erro" ? std::string("violação de chave") : std::string();
    };
    insertRow(3, "Erro");
    insertRow(4, "Eva");
    EXPECT_EQ(ds.applyUpdates(-1), 1);
    EXPECT_EQ(names(), (Strings{"Ana", "Bia", "Eva"}));
    const std::vector<PendingChange> pending = ds.pendingChanges();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].kind, Kind::Insert);
    EXPECT_EQ(pending[0].error, "violação de chave");
    // The bookmark leads back to the refused row, which is still an unsent insert. Renaming it
    // keeps it an insert, so the next apply adds Eva Maria as a fourth row.
    ds.gotoBookmark(pending[0].bookmark);
    editName("Eva Maria");
    provider.refuse = nullptr;
    EXPECT_EQ(ds.applyUpdates(0), 0);
    EXPECT_EQ(names(), (Strings{"Ana", "Bia", "Eva", "Eva Maria"}));
}

// With maxErrors 0 the provider stops at Erro and Gil is never applied. Both stay pending: Erro
// with its message, Gil with an empty error.
TEST_F(RemoteTest, RowsAfterTheProviderStoppedAreKeptForTheNextApply) {
    provider.refuse = [](const DeltaRow& row) {
        return nomeOf(row) == "Erro" ? std::string("recusado") : std::string();
    };
    insertRow(3, "Eva");
    insertRow(4, "Erro");
    insertRow(5, "Gil");
    EXPECT_EQ(ds.applyUpdates(0), 1);
    EXPECT_EQ(names(), (Strings{"Ana", "Bia", "Eva"}));
    const std::vector<PendingChange> pending = ds.pendingChanges();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].error, "recusado");
    EXPECT_EQ(pending[1].error, "");
}

// post throws while the required ID is null, cancel drops the append, and the following
// applyUpdates sends no delta.
TEST_F(RemoteTest, PostRefusesANullRequiredFieldBeforeAnythingIsSent) {
    ds.append();
    ds.FieldByName("NOME").setValue("Eva");
    EXPECT_THROW(ds.post(), DataSetError);
    ds.cancel();
    EXPECT_EQ(ds.applyUpdates(0), 0);
    EXPECT_TRUE(provider.received.empty());
}

// With nothing pending, refresh reloads and keeps the cursor on row 2. Once an edit is pending,
// refresh throws and the edited value stays.
TEST_F(RemoteTest, RefreshReadsTheProviderAgainOnlyWithNothingPending) {
    ds.last();
    provider.table.rows[1][1] = Value("Bia Lima");
    ds.refresh();
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(ds.FieldByName("NOME").asString(), "Bia Lima");
    editName("Bia Souza");
    EXPECT_THROW(ds.refresh(), DataSetError);
    EXPECT_EQ(ds.FieldByName("NOME").asString(), "Bia Souza");
}

// Provider columns may come in another order, in another case, with extra columns and with other
// types. Each declared field binds by name, EXTRA gets no field, and ID's text 12 becomes the
// declared integer.
TEST_F(RemoteTest, DeclaredFieldsBindTheProvidersColumnsByName) {
    ds.close();
    provider.table.fields = {
        {.name = "SALA", .type = ValueType::Text},
        {.name = "EXTRA", .type = ValueType::Integer},
        {.name = "nome", .type = ValueType::Text},
        {.name = "ID", .type = ValueType::Text},
    };
    provider.table.rows = {{Value("8B"), Value(5), Value("Ana"), Value("12")}};
    ds.open();
    EXPECT_EQ(ds.FieldByName("ID").value(), Value(12)); // converted to the declared type
    EXPECT_EQ(ds.FieldByName("NOME").asString(), "Ana");
    EXPECT_EQ(ds.FieldByName("SALA").asString(), "8B");
    EXPECT_EQ(ds.FindField("EXTRA"), nullptr);

    ds.close();
    // Dropping the first column removes SALA from both fields and rows, so open fails naming
    // provider, field and dataset, and the dataset stays inactive.
    provider.table.fields.erase(provider.table.fields.begin());
    for (Row& r : provider.table.rows)
        r.erase(r.begin());
    EXPECT_EQ(test::errorOf([&] { ds.open(); }),
              "O provedor 'Dsp_Senha' não entrega o campo 'SALA' de 'Cds_Senha'");
    EXPECT_FALSE(ds.active());
}

// With no declared fields the dataset takes the provider's field definitions, required flag
// included. It drops them on close, so the next open can bring different columns.
TEST(RemoteDataSet, WithoutDeclaredFieldsTakesTheProvidersForOneOpen) {
    MemoryProvider provider;
    provider.table.fields = {{.name = "TOTAL", .type = ValueType::Integer, .required = true}};
    provider.table.rows = {{Value(3)}};
    DataSet ds("Cds_MensagemNaoVista");
    ds.setProvider(&provider, "Dsp_MensagemNaoVista");
    ds.open();
    EXPECT_EQ(ds.FieldByName("TOTAL").asInteger(), 3);
    EXPECT_TRUE(ds.FieldByName("TOTAL").def().required);
    ds.close();
    EXPECT_EQ(ds.FindField("TOTAL"), nullptr);
    provider.table.fields = {{.name = "OUTRO", .type = ValueType::Text}};
    provider.table.rows = {{Value("x")}};
    ds.open();
    EXPECT_EQ(ds.FieldByName("OUTRO").asString(), "x");
}

// Parameters added by hand vanish with clearParams. fetchParams asks the provider, and its names
// are then found in any case. open passes them with their announced types and the values set here.
TEST(RemoteDataSet, ParamsAreNamedTypedAndFetchedFromTheProvider) {
    MemoryProvider provider;
    provider.table.fields = {{.name = "ID", .type = ValueType::Integer}};
    provider.announced = {{"pIDTURMA", ValueType::Integer, Value()}, {"pBIMESTRE", ValueType::Text, Value()}};
    DataSet ds("Cds_Presenca");
    ds.setProvider(&provider, "Dsp_Presenca");
    ds.params().add("pIDEMPRESA", ValueType::Integer);
    ds.clearParams();
    EXPECT_THROW(ds.paramByName("pIDEMPRESA"), DataSetError);
    ds.fetchParams();
    ds.paramByName("pidturma").value = Value(7);
    ds.paramByName("pBIMESTRE").value = Value("1");
    ds.open();
    EXPECT_EQ(provider.openedWith.first, "Dsp_Presenca");
    EXPECT_EQ(provider.openedWith.second, (ParamList{{"pIDTURMA", ValueType::Integer, Value(7)},
                                                     {"pBIMESTRE", ValueType::Text, Value("1")}}));
    EXPECT_EQ(test::errorOf([&] { ds.paramByName("pDATAAULA"); }),
              "Parâmetro 'pDATAAULA' não encontrado em 'Cds_Presenca'");
}

// An open that throws ServerError passes the exception on and leaves the dataset inactive.
TEST(RemoteDataSet, AFailedOpenLeavesTheDataSetClosed) {
    struct Failing : MemoryProvider {
        ResultSet open(const std::string&, const ParamList&) override {
            throw ServerError("EDatabaseError", "tabela indisponível");
        }
    } provider;
    DataSet ds("Cds_Aulas");
    ds.setProvider(&provider, "Dsp_Aulas");
    EXPECT_THROW(ds.open(), ServerError);
    EXPECT_FALSE(ds.active());
}
