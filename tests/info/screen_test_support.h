#pragma once

#include "common/date_time.h"
#include "dataset/data_set.h"
#include "tests/support/data_module_fixture.h"
#include "ui/data/data_source.h"
#include "ui/data/db_grid.h"
#include "ui/scripted_dialogs.h"

#include <QApplication>
#include <QStyleOptionViewItem>
#include <QTest>

namespace cadernal::testing {

// A screen test: the live school and the data module, message boxes answered from a
// script, and a clock fixed by the test and released afterwards.
struct ScreenTest : DataModuleTest {
    ScriptedDialogs dialogs;

    void TearDown() override {
        Clock::release();
        DataModuleTest::TearDown();
    }

    // Logs another teacher in on the same session, as the login screen does.
    void ComoProfessor(int32_t id, const char* senha) {
        ASSERT_TRUE(dm.Cds_Dados_VerificaSenha(id, senha));
        Login().idProfessor = id;
    }

    // Fixes the clock at a day and a time of day.
    static void Agora(DateTime dia, DateTime hora) { Clock::fix(DateTime(dia.days(), hora.msecs())); }

    // Shows a screen offscreen as the menu would, active so that its keys reach it.
    static void Mostra(QWidget& form) {
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
};

// The colours a grid gives one cell of a record, through its cell-drawing hooks.
struct CoresCelula {
    QColor fundo; // background
    QColor texto; // text
};
inline CoresCelula CoresDe(DBGrid& grid, int recNo, const char* campo) {
    QStyleOptionViewItem option;
    option.palette.setColor(QPalette::Text, Qt::gray); // hooks that leave the text colour alone show grey
    DataSet& ds = *grid.dataSource()->dataSet();
    for (const CellDrawer& drawer : grid.cellDrawers())
        drawer(option, GridCell{ds, recNo, ds.FieldByName(campo), 0});
    return {option.backgroundBrush.color(), option.palette.color(QPalette::Text)};
}

} // namespace cadernal::testing
