/*
 * Shared fixture for the data-control tests: a form whose key presses go through EnterTab, and a
 * five-row dataset behind a data source and a grid laid out on that form. SetUp only builds and
 * fills; tests that add controls to the layout do so before calling showForm.
 */
#pragma once

#include "dataset/data_set.h"
#include "ui/data/data_source.h"
#include "ui/data/db_grid.h"
#include "ui/form_routines.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace cadernal::test {

// A screen as the program's forms are: Enter in its grid goes through EnterTab.
class Form : public QWidget {
protected:
    void keyPressEvent(QKeyEvent* event) override {
        // EnterTab sees the key first; only when it returns false does the default handling run.
        if (!EnterTab(this, event))
            QWidget::keyPressEvent(event);
    }
};

// A five-row attendance sheet ordered by call number, shown in the grid Chamada
// ("CH", "Nome do(a) Aluno(a)", "Lanc.", "Pontos") on an active form. LANCADO shows
// "SIM"/"NÃO" and takes them back; PONTOS shows one decimal.
class SheetForm : public ::testing::Test {
protected:
    void SetUp() override {
        ds.addField({.name = "CHAMADA", .type = ValueType::Text, .size = 2, .required = true});
        ds.addField({.name = "NOME", .type = ValueType::Text, .size = 20});
        Field& lancado = ds.addField({.name = "LANCADO", .type = ValueType::Integer});
        // Null shows as empty text, 1 as SIM and any other value as NÃO; onSetText stores 1 for
        // SIM and 0 for anything else.
        lancado.onGetText = [](const Field& f, bool) {
            return f.isNull() ? std::string() : f.asInteger() == 1 ? "SIM" : "NÃO";
        };
        lancado.onSetText = [](Field& f, const std::string& text) { f.setAsInteger(text == "SIM" ? 1 : 0); };
        ds.addField({.name = "PONTOS", .type = ValueType::Currency, .displayFormat = "0.0"});
        ds.addField({.name = "ID_SITUACAO", .type = ValueType::Integer});
        ds.addField({.name = "CODIGO", .type = ValueType::Integer, .readOnly = true});
        ds.createDataSet();
        // The index is added after createDataSet and compares CHAMADA ignoring case.
        ds.addIndex("Idx1", "CHAMADA", {.caseInsensitive = true});
        ds.setIndexName("Idx1");
        const char* names[] = {"Ana", "Bruno", "Carla", "Davi", "Elisa"};
        const Value flags[] = {1, 0, 1, 0, Value()};
        // Rows go in from 05 down to 01, so it is the index that puts Ana first; PONTOS grows 5000
        // units a row, from 70000 for Ana to 90000 for Elisa.
        for (int i = 4; i >= 0; --i)
            appendRow("0" + std::to_string(i + 1), names[i], flags[i], Currency::fromUnits(70000 + i * 5000));
        ds.first();

        source.setDataSet(&ds);
        grid->setObjectName("Chamada");
        grid->setDataSource(&source);
        grid->setColumns({{"CH", "CHAMADA", 30, Qt::AlignCenter, Qt::AlignCenter},
                          {"Nome do(a) Aluno(a)", "NOME", 120},
                          {"Lanc.", "LANCADO", 50, Qt::AlignCenter},
                          {"Pontos", "PONTOS", 50, Qt::AlignRight}});
        layout->addWidget(grid);
    }

    // Shows the form with everything the test added to the layout, active.
    void showForm() {
        form.resize(480, 640);
        form.show();
        form.activateWindow();
        // ASSERT_TRUE only returns from showForm, so the calling test goes on, already marked
        // failed.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    void appendRow(const std::string& chamada, const std::string& nome, const Value& lancado,
                   Currency pontos) {
        ds.append();
        ds.FieldByName("CHAMADA").setValue(chamada);
        ds.FieldByName("NOME").setValue(nome);
        ds.FieldByName("LANCADO").setValue(lancado);
        ds.FieldByName("PONTOS").setValue(pontos);
        ds.post();
    }

    QPoint cellCentre(int row, int column) const {
        return grid->visualRect(grid->model()->index(row, column)).center();
    }

    // Takes a 0-based grid row, unlike nameAt's 1-based record number.
    void clickRow(int row) { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(row, 1)); }

    void focus(QWidget* w) {
        w->setFocus(Qt::OtherFocusReason);
        // Lets the focus change be delivered before it is checked.
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), w);
    }

    std::string nameAt(int recNo) { return ds.textAt(recNo, ds.FieldByName("NOME")); }

    DataSet ds{"Cds_DigitacaoPresenca"};
    DataSource source;
    Form form;
    // The layout is parented to form, and adding grid to it in SetUp gives the grid form as parent
    // too.
    QVBoxLayout* layout = new QVBoxLayout(&form);
    DBGrid* grid = new DBGrid;
};

} // namespace cadernal::test
