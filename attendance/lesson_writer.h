#pragma once

#include "common/date_time.h"
#include "server/login_context.h"
#include "server/tdm.h"

#include <string>
#include <vector>

namespace cadernal {

// Lessons of a day are numbered 1 to this.
inline constexpr int32_t kUltimaGerminada = 5;

// The lesson a screen writes: class and subject of the chosen subject row, period,
// date, lesson number of the day and the subject's note type (PONCON).
struct Aula {
    int32_t idTurma = 0;
    int32_t idMateria = 0;
    std::string bimestre;
    DateTime data;
    int32_t germinada = 0;
    std::string poncon;
};

// What a write of a lesson's presences stored, by call number, and why it stopped.
struct Gravacao {
    std::vector<std::string> gravadas;    // call numbers stored on the server
    std::vector<std::string> naoGravadas; // call numbers not stored (refused or not reached)
    std::string erro;                     // the server's or the link's message; empty when complete

    bool completa() const { return erro.empty(); }
    // The teacher's message of an incomplete write; empty when complete.
    std::string mensagem() const;
};

// How a lesson's deletion ended.
enum class Exclusao { Excluida, RecusadaPorReposicao };

// How a lesson's move to another date ended: refused when that date already has the
// same lesson number.
enum class Mudanca { Mudada, DestinoOcupado };

// Every write of the attendance screen goes through here: save, copy to the next
// lesson, delete, move to another date and the lesson-date records of a period.
// Rows are sent one by one (the server has no client transaction yet), each through
// apply(); a presence is always located by student, call number and lesson number
// before one is inserted, and a dataset left with refused changes is fetched again
// before the next write, so repeating a write that stopped part way completes it
// without storing anything twice.
class LessonWriter {
public:
    LessonWriter(TDM& dm, const LoginContext& login, Aula aula);

    // F3: the sheet's marks into the lesson, then the lesson-date record, the given
    // lessons and the evaluation-distribution row. The sheet must be open.
    Gravacao save();
    // F8: the sheet's marks into the next lesson of the same day.
    Gravacao copy();
    // F5: the lesson's presences and lesson-date record, and the date's content when
    // no other lesson of the date is left.
    Exclusao remove();
    // Ctrl+F2: the lesson's presences and record to another date, and the date's content
    // when no other lesson stays behind and the new date has none.
    Mudanca move(DateTime novaData);
    // Gives every lesson of the period that has stored presences a lesson-date record.
    void syncLessonRecords();

    // Positions the period's lesson-date records on the lesson of that date and number.
    static bool LocateLessonRecord(TDM& dm, DateTime data, int32_t germinada);

private:
    // The one place a row leaves the client: post it and apply it, refusals raised.
    void apply(DataSet& ds);
    void reloadPending();
    Gravacao writePresences(int32_t germinada);
    void writePresence(int32_t germinada);
    void ensureLessonRecord(DateTime data, int32_t germinada, int32_t feito);
    void markDone(DateTime data, int32_t germinada, bool limpaFlags);
    void recountLessons();
    void ensureDistribution();
    bool fetchContent(DateTime data);

    TDM& dm_;
    LoginContext login_; // school and school year of the rows
    Aula aula_;          // the lesson written
};

} // namespace cadernal
