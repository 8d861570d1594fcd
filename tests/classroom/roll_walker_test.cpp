/*
 * Tests PercorreChamada, which walks an enrolment dataset and calls one callback for each placed
 * call number and another for each skipped number. It returns the rows it could not place. WalkOf
 * builds a throwaway dataset from call numbers, names each student after its number and records
 * both callbacks in one sequence, so their interleaving is checked too. The cases fix how blanks,
 * wrong widths, repeats and numbers at or below one already placed are handled, and the warning
 * built from the left-out rows.
 */
#include "classroom/roll_walker.h"

#include <gtest/gtest.h>

namespace cadernal {
namespace {

// Walks an enrolment list of these call numbers and tells what each step produced:
// "03" for a student, "(03)" for a gap, and the rows left out.
struct Walk {
    std::vector<std::string> steps;
    std::vector<std::string> leftOut;
};

Walk WalkOf(const std::vector<std::string>& chamadas) {
    DataSet e("Cds_EnturmacaoAluno");
    e.addField({"CHAMADA", ValueType::Text, 3});
    e.addField({"NOMEALUNO", ValueType::Text, 20});
    e.createDataSet();
    for (const std::string& c : chamadas) {
        e.append();
        e.FieldByName("CHAMADA").setAsString(c);
        e.FieldByName("NOMEALUNO").setAsString("ALUNO " + c);
        e.post();
    }
    Walk w;
    // The left-out rows come back in the result's linhas as texts of the form Chamada "<number>"
    // followed by the student's name.
    w.leftOut = PercorreChamada(
                    e, [&](const std::string& c) { w.steps.push_back(c); },
                    [&](const std::string& c) { w.steps.push_back("(" + c + ")"); })
                    .linhas;
    return w;
}

TEST(RollWalker, StudentsGapsAndABrokenListNeverStalls) {
    using L = std::vector<std::string>;
    // A number at or below the last one placed is reported, not reordered. In "out of order", "02"
    // after "03" is left out, because "(02)" was already emitted as a gap.
    const struct {
        const char* name;
        L chamadas;
        L steps;
        L leftOut;
    } cases[] = {
        {"whole list", {"01", "02", "03"}, {"01", "02", "03"}, {}},
        {"gaps before a later number", {"01", "04"}, {"01", "(02)", "(03)", "04"}, {}},
        {"blank and one digit",
         {"01", "", "7", "02"},
         {"01", "02"},
         {"Chamada \"\" ALUNO ", "Chamada \"7\" ALUNO 7"}},
        {"three digits", {"01", "002"}, {"01"}, {"Chamada \"002\" ALUNO 002"}},
        {"repeated", {"01", "02", "02", "03"}, {"01", "02", "03"}, {"Chamada \"02\" ALUNO 02"}},
        {"out of order", {"01", "03", "02"}, {"01", "(02)", "03"}, {"Chamada \"02\" ALUNO 02"}},
        {"empty list", {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Walk w = WalkOf(c.chamadas);
        EXPECT_EQ(w.steps, c.steps);
        EXPECT_EQ(w.leftOut, c.leftOut);
    }
}

TEST(RollWalker, TheTeacherIsToldWhatWasLeftOut) {
    // With no left-out rows the warning is empty, so there is nothing to show.
    EXPECT_EQ(ChamadasIgnoradas{}.aviso(), "");
    const std::string aviso = ChamadasIgnoradas{{"Chamada \"7\" ANA"}}.aviso();
    EXPECT_NE(aviso.find("não foram listados:\nChamada \"7\" ANA\n"), std::string::npos) << aviso;
    EXPECT_NE(aviso.find("Avise a secretaria"), std::string::npos);
}

} // namespace
} // namespace cadernal
