/*
 * Tests the three subject picker dialogs built over the data module fixture. Each must carry its
 * expected object name, hold its named grid and title the flag columns from the fifth column on.
 * Its subject list must be open once it is shown. Return in the grid must accept the dialog and
 * write the current row's class, subject id and subject name into the global selection. Only the P
 * variant has its list fetched before construction. The selection is reset before each case and
 * after the test.
 */
#include "classroom/subject_picker.h"

#include "server/login_context.h"
#include "tests/support/data_module_fixture.h"
#include "ui/data/db_grid.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QTest>

#include <memory>

namespace cadernal::testing {
namespace {

struct SubjectPickers : DataModuleTest {
    void TearDown() override {
        // Selecao is global, so clearing it keeps one picker's choice out of later tests.
        Selecao() = ClassSelection{};
        DataModuleTest::TearDown();
    }
};

QStringList FlagTitles(DBGrid& grid) {
    QStringList titles;
    // The first four columns are skipped, so only the per-bimester flag titles are compared.
    for (int c = 4; c < grid.model()->columnCount(); ++c)
        titles << grid.model()->headerData(c, Qt::Horizontal).toString();
    return titles;
}

TEST_F(SubjectPickers, EachVariantShowsItsFlagsAndEnterSetsTheClassSelection) {
    const struct {
        const char* formName;
        const char* gridName;
        QStringList titles;
        std::function<std::unique_ptr<SubjectPicker>(TDM&)> make;
        DataSet& list;
        std::function<void()> fetchedByTheScreen;
    } cases[] = {
        {"TFrmMateriaProfessorP",
         "DbGrade",
         {"1º Fe", "1º L.", "2º Fe", "2º L.", "3º Fe.", "3º L.", "4º Fe.", "4º L."},
         [](TDM& dm) { return std::make_unique<TFrmMateriaProfessorP>(dm, nullptr); },
         dm.Cds_MateriaProfessorP,
         [&] { dm.Cds_Dados_MateriasdoProfessorP(1, 1, 101); }},
        {"TFrmMateriaProfessorA",
         "DbGrade4",
         {"1º Fe", "1º L.", "2º Fe", "2º L.", "3º Fe.", "3º L.", "4º Fe.", "4º L."},
         [](TDM& dm) { return std::make_unique<TFrmMateriaProfessorA>(dm, nullptr); },
         dm.Cds_MateriaProfessorA,
         [] {}},
        {"TFrmMateriaProfessor",
         "DbGrade4",
         {"1º B", "1º Tr.", "2º B", "2º Tr.", "3º B", "3º Tr.", "4º B", "4º Tr."},
         [](TDM& dm) { return std::make_unique<TFrmMateriaProfessor>(dm, nullptr); },
         dm.Cds_MateriaProfessor,
         [] {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formName);
        Selecao() = ClassSelection{};
        c.fetchedByTheScreen();
        const auto picker = c.make(dm);
        EXPECT_EQ(picker->objectName(), c.formName);
        DBGrid* grid = picker->findChild<DBGrid*>(c.gridName);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(FlagTitles(*grid), c.titles);
        picker->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(picker.get()));
        // The list is checked only after show, because the picker is expected to have it open by
        // then.
        ASSERT_TRUE(c.list.active() && !c.list.isEmpty()) << "the list is open when the picker shows";
        // Moving to the last row proves the picker takes the current row rather than the first
        // one.
        c.list.last();
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(picker->result(), QDialog::Accepted);
        EXPECT_EQ(Selecao().idTurma, c.list.FieldByName("ID_TURMA").asInteger());
        EXPECT_EQ(Selecao().idMateria, c.list.FieldByName("ID_MATERIA").asInteger());
        EXPECT_EQ(Selecao().materia, c.list.FieldByName("MATERIA").asString());
    }
}

} // namespace
} // namespace cadernal::testing
