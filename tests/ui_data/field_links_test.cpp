/*
 * Tests the links that bind input controls to the sheet's fields: each control follows the
 * cursor's row, typed text reaches the field only when the row is posted or left, a refused text
 * is reported and Esc takes it back, a read-only field takes no typing, and drop-down and lookup
 * lists write their fields. The fixture lays one control of each kind under the grid, links each
 * through the shared data source, and fills a situations dataset for the lookup list.
 */
#include "sheet_form.h"

#include "ui/data/db_combo_box_link.h"
#include "ui/data/db_edit_link.h"
#include "ui/data/db_lookup_combo_box_link.h"
#include "ui/data/db_memo_link.h"
#include "ui/data/db_text_link.h"
#include "ui/input_controls.h"
#include "ui/scripted_dialogs.h"

#include <QLabel>

namespace cadernal::test {
namespace {

// The sheet's grid with a data-aware control of each kind under it, and the
// situations a lookup list offers for ID_SITUACAO.
class Links : public SheetForm {
protected:
    void SetUp() override {
        SheetForm::SetUp();
        situacoes.addField({.name = "ID", .type = ValueType::Integer});
        situacoes.addField({.name = "DESCRICAO", .type = ValueType::Text, .size = 20});
        situacoes.createDataSet();
        // IDs 1 and 2 are the keys ID_SITUACAO may hold; the list shows their DESCRICAO.
        for (const auto& [id, descricao] : {std::pair{1, "Matriculado"}, std::pair{2, "Transferido"}}) {
            situacoes.append();
            situacoes.FieldByName("ID").setValue(id);
            situacoes.FieldByName("DESCRICAO").setValue(descricao);
            situacoes.post();
        }
        listSource.setDataSet(&situacoes);

        // The items match the texts LANCADO's get-text handler returns, so the combo can show and
        // write them.
        ComboLANCADO->addItems({"SIM", "NÃO"});
        for (QWidget* w : std::initializer_list<QWidget*>{EditNOME, EditPONTOS, EditCODIGO, ComboLANCADO,
                                                          LookupSITUACAO, MemoNOME, DbTextLancado})
            layout->addWidget(w);
        // NOME gets two controls, an edit and a memo, and both must follow the same field.
        new DBEditLink(EditNOME, &source, "NOME");
        new DBEditLink(EditPONTOS, &source, "PONTOS");
        new DBEditLink(EditCODIGO, &source, "CODIGO");
        new DBComboBoxLink(ComboLANCADO, &source, "LANCADO");
        new DBLookupComboBoxLink(LookupSITUACAO, &source, "ID_SITUACAO", &listSource, "ID", "DESCRICAO");
        new DBMemoLink(MemoNOME, &source, "NOME");
        new DBTextLink(DbTextLancado, &source, "LANCADO");
        showForm();
    }

    void type(QWidget* control, const QString& text) {
        focus(control);
        // Ctrl+A selects the existing text, so the typed text replaces it.
        QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(control, text);
    }

    DataSet situacoes{"Cds_Situacao"};
    DataSource listSource;
    TDBEdit* EditNOME = new TDBEdit;
    TDBEdit* EditPONTOS = new TDBEdit;
    TDBEdit* EditCODIGO = new TDBEdit;
    TDBComboBox* ComboLANCADO = new TDBComboBox;
    TDBLookupComboBox* LookupSITUACAO = new TDBLookupComboBox;
    TDBMemo* MemoNOME = new TDBMemo;
    QLabel* DbTextLancado = new QLabel;
};

TEST_F(Links, ControlsShowTheCursorsRowAndFollowIt) {
    // Only record 2 gets a situation; the others keep ID_SITUACAO empty, so the lookup shows no
    // text for them.
    ds.setRecNo(2);
    ds.edit();
    ds.FieldByName("ID_SITUACAO").setValue(2);
    ds.post();
    for (int recNo : {1, 2, 3}) {
        SCOPED_TRACE(recNo);
        ds.setRecNo(recNo);
        EXPECT_EQ(EditNOME->text().toStdString(), nameAt(recNo));
        EXPECT_EQ(MemoNOME->toPlainText().toStdString(), nameAt(recNo));
        EXPECT_EQ(DbTextLancado->text(), recNo == 2 ? "NÃO" : "SIM");
        EXPECT_EQ(ComboLANCADO->currentText(), recNo == 2 ? "NÃO" : "SIM");
        EXPECT_EQ(LookupSITUACAO->currentText(), recNo == 2 ? "Transferido" : "");
    }
    // The cursor ends on record 3, whose PONTOS of 80000 units shows as 8.0 through the field's
    // 0.0 format.
    EXPECT_EQ(EditPONTOS->text(), "8.0") << "the display text while not focused";
}

TEST_F(Links, TypedTextIsStoredWhenTheRowIsPostedOrLeft) {
    const struct {
        const char* name;
        std::function<void()> finish;
    } cases[] = {
        {"Enter, then the cursor moves",
         [&] {
             QTest::keyClick(EditNOME, Qt::Key_Return);
             EXPECT_EQ(QApplication::focusWidget(), EditPONTOS) << "Enter still moves on";
             ds.next();
         }},
        {"a click on another row of the grid", [&] { clickRow(3); }},
        {"the screen posts through the data source while the edit has the focus",
         [&] { EXPECT_TRUE(source.post()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts on record 2, Bruno, and the end of the loop writes Bruno back so the
        // next case finds the same row.
        ds.setRecNo(2);
        type(EditNOME, "Maria");
        EXPECT_EQ(ds.state(), DataSetState::Edit) << "typing puts the dataset in edit";
        EXPECT_EQ(ds.FieldByName("NOME").asString(), "Bruno") << "not written before leaving";
        c.finish();
        EXPECT_EQ(ds.state(), DataSetState::Browse);
        EXPECT_EQ(nameAt(2), "Maria");
        EXPECT_EQ(EditNOME->text().toStdString(), ds.FieldByName("NOME").text());
        ds.setRecNo(2);
        ds.edit();
        ds.FieldByName("NOME").setValue("Bruno");
        ds.post();
    }
}

TEST_F(Links, TheMemoKeepsEnterAndWritesWhenLeft) {
    // The memo starts with Ana, and Enter adds a line break instead of moving the focus; the click
    // on grid row 1 leaves record 1 and posts Ana, newline, Maria.
    type(MemoNOME, "Ana");
    QTest::keyClick(MemoNOME, Qt::Key_Return);
    QTest::keyClicks(MemoNOME, "Maria");
    EXPECT_EQ(QApplication::focusWidget(), MemoNOME);
    clickRow(1);
    EXPECT_EQ(nameAt(1), "Ana\nMaria");
}

TEST_F(Links, ARefusedTextIsShownAndEscTakesItBack) {
    ScriptedDialogs dialogs;
    // PONTOS is a Currency field, so 7,x is refused on Enter with an error quoting it, and the
    // focus and typed text stay put.
    type(EditPONTOS, "7,x");
    QTest::keyClick(EditPONTOS, Qt::Key_Return);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().front().kind, DialogKind::Error);
    EXPECT_TRUE(dialogs.texts().front().contains("7,x")) << dialogs.texts().front().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), EditPONTOS);
    EXPECT_EQ(EditPONTOS->text(), "7,x");

    // Esc restores the field's edit text, still record 1's stored 7.0, without leaving the
    // control.
    QTest::keyClick(EditPONTOS, Qt::Key_Escape);
    EXPECT_EQ(EditPONTOS->text().toStdString(), ds.FieldByName("PONTOS").editText());
    EXPECT_EQ(QApplication::focusWidget(), EditPONTOS) << "Esc only took the text back";
    // Leaving the row then posts it unchanged: record 1 keeps 70000 units.
    clickRow(1);
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    EXPECT_EQ(ds.valueAt(1, ds.FieldByName("PONTOS")), Value(Currency::fromUnits(70000)));
}

TEST_F(Links, AReadOnlyFieldCannotBeTypedInto) {
    // CODIGO is declared readOnly, so the key is ignored and the dataset never enters Edit.
    type(EditCODIGO, "9");
    EXPECT_EQ(EditCODIGO->text(), "");
    EXPECT_EQ(ds.state(), DataSetState::Browse);
}

TEST_F(Links, TheDropDownAndTheLookupListWriteTheirFields) {
    focus(ComboLANCADO);
    // Record 1 shows SIM; Down moves the combo to NÃO without writing, and Enter then stores 0
    // through the set-text handler.
    QTest::keyClick(ComboLANCADO, Qt::Key_Down);
    EXPECT_EQ(ds.FieldByName("LANCADO").asInteger(), 1) << "a drop-down writes when left or on Enter";
    QTest::keyClick(ComboLANCADO, Qt::Key_Return);
    EXPECT_EQ(ds.FieldByName("LANCADO").asInteger(), 0) << "through the field's set-text handler";
    EXPECT_EQ(DbTextLancado->text(), "NÃO");

    focus(LookupSITUACAO);
    // Record 1 has no situation, so Down picks the first item, Matriculado, and its key 1 is
    // written at once.
    QTest::keyClick(LookupSITUACAO, Qt::Key_Down);
    EXPECT_EQ(ds.FieldByName("ID_SITUACAO").asInteger(), 1) << "a lookup list writes the key at once";
    EXPECT_TRUE(source.post());
    EXPECT_EQ(ds.valueAt(1, ds.FieldByName("ID_SITUACAO")), Value(1));
    EXPECT_EQ(ds.valueAt(1, ds.FieldByName("LANCADO")), Value(0));

    // A third situation must grow the list while the current choice stays selected.
    situacoes.append();
    situacoes.FieldByName("ID").setValue(3);
    situacoes.FieldByName("DESCRICAO").setValue("Remanejado");
    situacoes.post();
    EXPECT_EQ(LookupSITUACAO->count(), 3) << "the list follows its dataset";
    EXPECT_EQ(LookupSITUACAO->currentText(), "Matriculado");
}

} // namespace
} // namespace cadernal::test
