/*
 * Tests a local DataSet built with declareSheet and createDataSet, filled with appendRow and read
 * back with column. The tests cover the edit states (browse, edit and insert, each ended by post,
 * cancel or remove), required fields, text sizes and read-only fields. They also cover cursor
 * limits, locate options, indexes and how posted rows, the cursor and bookmarks follow them. The
 * rest covers closing and recreating a sheet and the events an observer hears.
 */
#include "dataset/data_set.h"
#include "dataset/data_set_error.h"
#include "sheet.h"

#include <gtest/gtest.h>

using namespace cadernal;
using namespace cadernal::test;
using Strings = std::vector<std::string>;

namespace {

class SheetTest : public ::testing::Test {
protected:
    // Each test starts from an empty, active sheet.
    void SetUp() override {
        declareSheet(ds);
        ds.createDataSet();
    }
    // Four rows whose names differ in case and accents, with BIMESTRE 1, 2, 1 and R, for the
    // locate and walk tests.
    void fill() {
        appendRow(ds, 1, "01", "Ana Souza", "1");
        appendRow(ds, 2, "02", "ana paula", "2");
        appendRow(ds, 3, "03", "Álvaro", "1");
        appendRow(ds, 4, "04", "álvaro Sá", "R");
    }
    DataSet ds{"Cds_DigitacaoPresenca"};
};

} // namespace

// Crosses three start states with three operations. Each case rebuilds the sheet with Ana and Bia
// and must end in Browse. An insert goes before the current row, so posting an insert made on row
// 1 gives Eva, Ana, Bia.
TEST_F(SheetTest, PostCancelAndDeleteInEveryState) {
    enum class Start { Browse, Edit, Insert };
    enum class Op { Post, Cancel, Remove };
    struct Case {
        const char* name;
        Start start;
        Op op;
        Strings names;
    };
    const Case cases[] = {
        {"browse post does nothing", Start::Browse, Op::Post, {"Ana", "Bia"}},
        {"browse cancel does nothing", Start::Browse, Op::Cancel, {"Ana", "Bia"}},
        {"browse delete removes the row", Start::Browse, Op::Remove, {"Bia"}},
        {"edit post stores", Start::Edit, Op::Post, {"Eva", "Bia"}},
        {"edit cancel restores", Start::Edit, Op::Cancel, {"Ana", "Bia"}},
        {"edit delete removes the row", Start::Edit, Op::Remove, {"Bia"}},
        {"insert post adds", Start::Insert, Op::Post, {"Eva", "Ana", "Bia"}},
        {"insert cancel adds nothing", Start::Insert, Op::Cancel, {"Ana", "Bia"}},
        {"insert delete adds nothing", Start::Insert, Op::Remove, {"Ana", "Bia"}},
    };
    for (const Case& c : cases) {
        ds.close();
        ds.createDataSet();
        appendRow(ds, 1, "01", "Ana");
        appendRow(ds, 2, "02", "Bia");
        ds.first();
        if (c.start == Start::Edit)
            ds.edit();
        if (c.start == Start::Insert) {
            // CHAMADA is filled because post refuses it null, as a later test shows.
            ds.insert();
            ds.FieldByName("CHAMADA").setValue("03");
        }
        // Browse cases change nothing, which is why post and cancel there leave the rows as they
        // were.
        if (c.start != Start::Browse)
            ds.FieldByName("NOME").setValue("Eva");
        switch (c.op) {
        case Op::Post:
            ds.post();
            break;
        case Op::Cancel:
            ds.cancel();
            break;
        case Op::Remove:
            ds.remove();
            break;
        }
        EXPECT_EQ(ds.state(), DataSetState::Browse) << c.name;
        EXPECT_EQ(column(ds, "NOME"), c.names) << c.name;
    }
}

// first discards a pending append that holds only the onNewRecord defaults. last then posts the
// row being edited before it moves the cursor.
TEST_F(SheetTest, MovingTheCursorPostsAChangedRowAndDropsAnUntouchedAppend) {
    ds.onNewRecord = [](DataSet& d) { d.FieldByName("PRESENTE").setValue(1); };
    appendRow(ds, 1, "01", "Ana");
    ds.append(); // only the defaults: dropped when the cursor moves
    ds.first();
    EXPECT_EQ(ds.recordCount(), 1);
    ds.edit();
    ds.FieldByName("NOME").setValue("Bia");
    ds.last();
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    EXPECT_EQ(column(ds, "NOME"), Strings{"Bia"});
    EXPECT_EQ(ds.FieldByName("PRESENTE").asInteger(), 1);
}

// When onNewRecord throws, append passes the exception on and leaves the dataset in Browse with no
// row added.
TEST_F(SheetTest, AFailingNewRecordHandlerCancelsTheInsert) {
    ds.onNewRecord = [](DataSet&) { throw std::runtime_error("gerador indisponível"); };
    EXPECT_THROW(ds.append(), std::runtime_error);
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    EXPECT_EQ(ds.recordCount(), 0);
}

// On an empty dataset edit switches to Insert instead of failing.
TEST_F(SheetTest, EditOnAnEmptyDataSetInserts) {
    ds.edit();
    EXPECT_EQ(ds.state(), DataSetState::Insert);
    ds.FieldByName("CHAMADA").setValue("01");
    ds.post();
    EXPECT_EQ(ds.recordCount(), 1);
}

// A refused post keeps the row in Insert with its values, so filling CHAMADA and posting again
// stores it.
TEST_F(SheetTest, PostRefusesANullRequiredFieldAndKeepsTheRowInEditing) {
    ds.append();
    ds.FieldByName("NOME").setValue("Ana");
    EXPECT_EQ(errorOf([&] { ds.post(); }), "O campo 'CHAMADA' deve ter um valor");
    EXPECT_EQ(ds.state(), DataSetState::Insert);
    EXPECT_EQ(ds.recordCount(), 0);
    ds.FieldByName("CHAMADA").setValue("01");
    ds.post();
    EXPECT_EQ(ds.recordCount(), 1);
}

// The expected results show NOME cut to 10 characters, counting ç and ã as one each, and CHAMADA
// cut to 2.
TEST_F(SheetTest, PostCutsTextsToTheirSizeInCharacters) {
    const std::pair<const char*, const char*> cases[] = {
        {"Maria Aparecida", "Maria Apar"},
        {"Conceição da Silva", "Conceição "},
        {"Ana", "Ana"},
    };
    for (const auto& [typed, stored] : cases) {
        appendRow(ds, 1, "01", typed);
        EXPECT_EQ(ds.FieldByName("NOME").asString(), stored) << typed;
    }
    appendRow(ds, 1, "123", "x");
    EXPECT_EQ(ds.FieldByName("CHAMADA").asString(), "12");
}

// setValue outside editing throws. Read-only is switched on while closed and refuses the value. A
// value of the wrong type gives an error that names the field.
TEST_F(SheetTest, ChangesOutsideEditingAndToReadOnlyFieldsAreRefused) {
    appendRow(ds, 1, "01", "Ana");
    EXPECT_THROW(ds.FieldByName("NOME").setValue("Bia"), DataSetError);
    ds.close();
    ds.FieldByName("ID").setReadOnly(true);
    ds.createDataSet();
    ds.append();
    EXPECT_EQ(errorOf([&] { ds.FieldByName("ID").setValue(5); }),
              "O campo 'ID' de 'Cds_DigitacaoPresenca' é somente leitura");
    EXPECT_NE(errorOf([&] { ds.FieldByName("PRESENTE").setValue("x"); }).find("para o campo 'PRESENTE'"),
              std::string::npos);
}

TEST_F(SheetTest, FieldLookupIgnoresCaseAndNamesTheMissingField) {
    EXPECT_EQ(&ds.FieldByName("chamada"), &ds.FieldByName("CHAMADA"));
    EXPECT_EQ(ds.FindField("NOTATOTAL"), nullptr);
    EXPECT_EQ(errorOf([&] { ds.FieldByName("NOTATOTAL"); }),
              "Campo 'NOTATOTAL' não encontrado em 'Cds_DigitacaoPresenca'");
}

// On an empty set bof and eof are both true and recNo is 0. prior on the first row and next on the
// last stay put, and setRecNo past the count throws.
TEST_F(SheetTest, CursorLimits) {
    ds.first();
    EXPECT_TRUE(ds.bof() && ds.eof());
    EXPECT_EQ(ds.recNo(), 0);
    fill();
    ds.first();
    EXPECT_TRUE(ds.bof());
    EXPECT_FALSE(ds.eof());
    ds.prior();
    EXPECT_TRUE(ds.bof());
    EXPECT_EQ(ds.recNo(), 1);
    ds.last();
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.recNo(), 4);
    ds.next();
    EXPECT_EQ(ds.recNo(), 4);
    ds.setRecNo(2);
    EXPECT_EQ(ds.FieldByName("ID").asInteger(), 2);
    EXPECT_THROW(ds.setRecNo(5), DataSetError);
}

// remove leaves the cursor on the following row, so the loop calls next only when it keeps a row.
// Each call number is seen once, and the two rows with BIMESTRE 1 are removed.
TEST_F(SheetTest, DeletingInsideAWalkVisitsEveryRowOnce) {
    fill();
    Strings seen;
    ds.first();
    while (!ds.eof()) {
        seen.push_back(ds.FieldByName("CHAMADA").asString());
        if (ds.FieldByName("BIMESTRE").asString() == "1")
            ds.remove();
        else
            ds.next();
    }
    EXPECT_EQ(seen, (Strings{"01", "02", "03", "04"}));
    EXPECT_EQ(column(ds, "CHAMADA"), (Strings{"02", "04"}));
}

// Each case starts on row 3, and a failed locate must leave the cursor there.
TEST_F(SheetTest, LocateOptions) {
    fill();
    struct Case {
        const char* name;
        const char* fields;
        std::vector<Value> keys;
        LocateOptions options;
        int recNo; // 0: not found, the cursor stays on row 3
    };
    const Case cases[] = {
        {"exact", "NOME", {Value("ana paula")}, {}, 2},
        {"exact is case-sensitive", "NOME", {Value("Ana paula")}, {}, 0},
        {"exact does not take a prefix", "NOME", {Value("Ana")}, {}, 0},
        {"case-insensitive", "NOME", {Value("ANA PAULA")}, {.caseInsensitive = true}, 2},
        {"case-insensitive folds accents", "NOME", {Value("ÁLVARO SÁ")}, {.caseInsensitive = true}, 4},
        {"partial takes the first match", "NOME", {Value("Ana")}, {.partialKey = true}, 1},
        {"partial and case-insensitive", "NOME", {Value("ÁLVARO S")}, {true, true}, 4},
        {"several fields", "NOME;BIMESTRE", {Value("Álvaro"), Value("1")}, {}, 3},
        {"several fields, one differs", "NOME;BIMESTRE", {Value("Álvaro"), Value("R")}, {}, 0},
        {"a key converts to the field's type", "ID;CHAMADA", {Value("4"), Value("04")}, {}, 4},
        {"partial does not apply to numbers", "ID", {Value(0)}, {.partialKey = true}, 0},
    };
    for (const Case& c : cases) {
        ds.setRecNo(3);
        EXPECT_EQ(ds.locate(c.fields, c.keys, c.options), c.recNo != 0) << c.name;
        EXPECT_EQ(ds.recNo(), c.recNo != 0 ? c.recNo : 3) << c.name;
    }
    // Two field names with a single key value throws.
    EXPECT_THROW(ds.locate("NOME;ID", {Value("Ana")}), DataSetError);
}

// Ties keep the order of addition: under Idx1, IDs 2 and 4 both have 01 and stay in that order.
// PorNomeExato compares case by case, so Bia and Dora come before ana and carla. PorBimestre sorts
// by BIMESTRE, then NOME. An empty name shows the order of addition.
TEST_F(SheetTest, IndexesOrderTheRowsWhileActive) {
    appendRow(ds, 1, "03", "carla", "2");
    appendRow(ds, 2, "01", "Bia", "1");
    appendRow(ds, 3, "02", "ana", "1");
    appendRow(ds, 4, "01", "Dora", "2"); // a repeated call number keeps the order of addition
    ds.addIndex("Idx1", "CHAMADA", {.caseInsensitive = true});
    ds.addIndex("PorNome", "NOME", {.caseInsensitive = true, .descending = true});
    ds.addIndex("PorNomeExato", "NOME");
    ds.addIndex("PorBimestre", "BIMESTRE;NOME", {.caseInsensitive = true});
    const std::pair<const char*, Strings> cases[] = {
        {"Idx1", {"2", "4", "3", "1"}},
        {"PorNome", {"4", "1", "2", "3"}},
        {"PorNomeExato", {"2", "4", "3", "1"}},
        {"PorBimestre", {"3", "2", "1", "4"}},
        {"", {"1", "2", "3", "4"}},
    };
    for (const auto& [index, ids] : cases) {
        ds.setIndexName(index);
        EXPECT_EQ(column(ds, "ID"), ids) << index;
    }
    // An unknown index name throws. addIndex accepts an index on a missing field, but making it
    // active throws and the index name stays empty.
    EXPECT_THROW(ds.setIndexName("Idx2"), DataSetError);
    ds.addIndex("PorCampoQueNaoExiste", "NADA");
    EXPECT_THROW(ds.setIndexName("PorCampoQueNaoExiste"), DataSetError);
    EXPECT_EQ(ds.indexName(), "");
    EXPECT_EQ(column(ds, "ID"), (Strings{"1", "2", "3", "4"}));
}

TEST_F(SheetTest, AnActiveIndexPlacesPostedRowsAndTheCursorFollows) {
    ds.addIndex("Idx1", "CHAMADA", {.caseInsensitive = true});
    ds.setIndexName("Idx1");
    appendRow(ds, 1, "03", "Carla");
    appendRow(ds, 2, "01", "Ana");
    // Ana's 01 sorts before Carla's 03, and the cursor follows the posted row to position 1.
    EXPECT_EQ(ds.recNo(), 1);
    ds.setRecNo(1);
    ds.edit();
    ds.FieldByName("CHAMADA").setValue("09");
    ds.post();
    // With 09, Ana now sorts after Carla's 03, and the cursor moves with her to row 2.
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(ds.FieldByName("NOME").asString(), "Ana");
    ds.setIndexName("");
    EXPECT_EQ(ds.FieldByName("NOME").asString(), "Ana"); // the same row, in the order of addition
    EXPECT_EQ(ds.recNo(), 2);
}

// Emptying and rebuilding a sheet as the builders do: clear the index name, create
// when closed, add "Idx1" and make it active, close; then again for the build.
TEST_F(SheetTest, EmptyingAndRebuildingASheetAsTheBuildersDo) {
    // Each round closes the sheet, and close drops the local rows that fill added.
    fill();
    for (int round = 0; round < 2; ++round) {
        ds.setIndexName("");
        if (!ds.active())
            ds.createDataSet();
        ds.addIndex("Idx1", "CHAMADA", {.caseInsensitive = true});
        ds.setIndexName("Idx1");
        ds.close();
        EXPECT_FALSE(ds.active());
    }
    ds.setIndexName("");
    ds.createDataSet();
    ds.addIndex("Idx1", "CHAMADA", {.caseInsensitive = true});
    ds.setIndexName("Idx1");
    // The rebuilt sheet starts empty, and the active index orders the rows appended afterwards.
    EXPECT_EQ(ds.recordCount(), 0);
    appendRow(ds, 2, "02", "Bia");
    appendRow(ds, 1, "01", "Ana");
    EXPECT_EQ(column(ds, "NOME"), (Strings{"Ana", "Bia"}));
}

// The bookmark keeps pointing at Álvaro after an index reorders the rows and a row is added. Once
// that row is removed the bookmark is invalid and gotoBookmark throws.
TEST_F(SheetTest, BookmarksFollowTheirRow) {
    fill();
    ds.setRecNo(3);
    const Bookmark alvaro = ds.bookmark();
    ds.addIndex("PorNome", "NOME", {.caseInsensitive = true});
    ds.setIndexName("PorNome");
    appendRow(ds, 5, "05", "Aaron");
    ds.first();
    ds.gotoBookmark(alvaro);
    EXPECT_EQ(ds.FieldByName("ID").asInteger(), 3);
    ds.remove();
    EXPECT_FALSE(ds.bookmarkValid(alvaro));
    EXPECT_THROW(ds.gotoBookmark(alvaro), DataSetError);
}

// close discards the local rows. Without a provider open throws, createDataSet starts empty, and
// createDataSet on an active dataset throws.
TEST_F(SheetTest, ClosingDropsTheRowsOfALocalDataSet) {
    fill();
    ds.close();
    EXPECT_FALSE(ds.active());
    EXPECT_THROW(ds.first(), DataSetError);
    EXPECT_EQ(errorOf([&] { ds.open(); }), "'Cds_DigitacaoPresenca' não tem provedor de dados");
    ds.createDataSet();
    EXPECT_EQ(ds.recordCount(), 0);
    EXPECT_THROW(ds.createDataSet(), DataSetError);
}

namespace {

// Writes down every event as "kind" or "kind:recNo" or "kind:FIELD".
class EventLog : public DataSetObserver {
public:
    // Maps each event kind to a word by its integer value. A zero recNo or a null field adds no
    // suffix.
    void dataSetEvent(DataSet&, const DataEvent& e) override {
        static const char* names[] = {"opened",  "closed",   "refreshed", "inserted", "removed",
                                      "changed", "scrolled", "state",     "field"};
        std::string s = names[int(e.kind)];
        if (e.recNo)
            s += ":" + std::to_string(e.recNo);
        if (e.field)
            s += ":" + e.field->fieldName();
        events.push_back(s);
    }
    Strings events;
};

} // namespace

// setRecNo gives scrolled; edit gives state; setValue gives field:NOME; post gives state and
// changed:2; remove gives removed:2 and scrolled. The append between disableControls and
// enableControls is heard only as refreshed. close gives closed and state, createDataSet gives
// opened and state, and the last close is not heard.
TEST_F(SheetTest, ObserversHearScrollEditPostStateAndLifecycle) {
    fill();
    EventLog log;
    ds.addObserver(&log);
    ds.setRecNo(2);
    ds.edit();
    ds.FieldByName("NOME").setValue("Bia");
    ds.post();
    ds.remove();
    ds.disableControls();
    appendRow(ds, 9, "09", "Zé");
    ds.enableControls();
    ds.close();
    ds.createDataSet();
    ds.removeObserver(&log);
    ds.close();
    EXPECT_EQ(log.events, (Strings{"scrolled", "state", "field:NOME", "state", "changed:2", "removed:2",
                                   "scrolled", "refreshed", "closed", "state", "opened", "state"}));
}
