#pragma once

#include "classroom/class_context.h"
#include "classroom/roll_walker.h"

#include <cstdint>
#include <set>
#include <string>

namespace cadernal {

class DataSet;
class Field;
class TDM;

// The frame of a class sheet's build: the walk over the roll (PercorreChamada) with a row for
// every student the sheet includes and one for every vacancy, each row started with the
// school, year, class and call number. A sheet's builder says who is included and fills its
// own columns. The sheet's grid is told once, when the walk ends (on its first row) or stops.
class RollSheet {
public:
    virtual ~RollSheet() = default;

    ChamadasIgnoradas percorre();

protected:
    RollSheet(TDM& dm, const ClassContext& ctx, DataSet& folha);

    // Whether the enrolment row under the walk gets a row of the sheet.
    virtual bool incluido() = 0;
    virtual void linhaDoAluno(const std::string& chamada) = 0;
    virtual void linhaDaVaga(const std::string& chamada) = 0;

    // Appends the sheet's row of `chamada`, its school, year and class set.
    void novaLinha(const std::string& chamada);
    // Appends the row of the enrolled student under the walk, with the student and the name;
    // answers the student.
    int32_t novaLinhaDoAluno(const std::string& chamada);
    // The student under the walk follows the class in adaptation or dependency without the
    // subject: no sheet of the subject lists them.
    bool foraDaMateria() const;
    Field& campo(const char* name);
    // Positions the relocation records on the student who left `chamada` of this class.
    bool remanejamento(const std::string& chamada);

    TDM& dm_;
    const ClassContext& ctx_;
    DataSet& folha_;

private:
    std::set<int32_t> semMateria_; // adapted or dependent students without the subject
};

} // namespace cadernal
