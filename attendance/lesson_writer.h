#pragma once

#include "common/date_time.h"
#include "server/login_context.h"
#include "server/tdm.h"

#include <optional>
#include <string>
#include <utility>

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
    std::string turma; // what the teacher reads of the class and subject (NomeTurma)
};

// How a write of a lesson ended: stored whole; refused, nothing stored; or the link lost before
// the answer came, when the server may have stored it whole or not at all.
struct Gravacao {
    std::string erro;     // the server's or the link's message; empty when stored
    bool incerta = false; // the link was lost: whether it was stored is not known
    ServerAction::Delivery entrega = ServerAction::Delivery::Stored; // stored, or how it waits in the journal

    bool completa() const { return erro.empty(); }
    // The teacher's message of a write not known to be stored; empty when stored.
    std::string mensagem() const;
};

// How a lesson's deletion ended.
enum class Exclusao { Excluida, RecusadaPorReposicao };

// How a lesson's move to another date ended: refused when that date already has the
// same lesson number.
enum class Mudanca { Mudada, DestinoOcupado };

// Every write of the attendance screen goes through here: save, copy to the next
// lesson, delete, move to another date and the lesson-date records of a period. Each is
// one action of the data module: its rows travel together and are stored all or nothing.
// The rows are built over what the server holds, as the lesson's opening read it (read
// again when a failed write left unsent changes behind, since the server may have stored
// them all the same), so repeating a write that failed stores exactly what is missing.
// A write reads nothing when the opening's reads are current, and reads back the
// period's lessons with its action for the next one.
class LessonWriter {
public:
    LessonWriter(TDM& dm, const LoginContext& login, Aula aula);

    // F3: the sheet's marks into the lesson, the lesson-date record, the given lessons
    // and the evaluation-distribution row. The sheet must be open.
    Gravacao save();
    // F8: the sheet's marks into the next lesson of the same day.
    Gravacao copy();
    // F5: the lesson's presences and lesson-date record, and the date's content when
    // no other lesson of the date is left. Failures are raised.
    Exclusao remove();
    // Ctrl+F2: the lesson's presences and record to another date, and the date's content
    // when no other lesson stays behind and the new date has none. Failures are raised.
    Mudanca move(DateTime novaData);
    // Gives every lesson of the period that has stored presences a lesson-date record.
    void syncLessonRecords();

    // Positions the period's lesson-date records on the lesson of that date and number.
    static bool LocateLessonRecord(TDM& dm, DateTime data, int32_t germinada);

private:
    // A lesson of the period: date (in days) and number.
    using Licao = std::pair<int32_t, int32_t>;

    // Reads, in one round trip, whichever of the write's datasets is not current, and the
    // period's content when `comConteudo`.
    void readStored(bool comConteudo);
    void writePresences(int32_t germinada);
    void writePresence(int32_t germinada);
    void ensureLessonRecord(DateTime data, int32_t germinada, int32_t feito);
    void markDone(DateTime data, int32_t germinada, bool limpaFlags);
    // The given lessons once the write is stored: the period's lessons with `nova`, without `antiga`.
    void recountLessons(std::optional<Licao> nova, std::optional<Licao> antiga = std::nullopt);
    void ensureDistribution();
    bool locateContent(DateTime data);
    // Sends every change of the write's datasets as one action, reading the period's lessons back.
    // The marks of lesson `germinada`, when given, may wait in the journal: answers how it ended
    // (Stored as well when there was nothing to send).
    ServerAction::Delivery send(std::optional<int32_t> germinada = std::nullopt);
    // The marks of lesson `germinada` sent so, a failure told in the answer instead of raised.
    Gravacao sendSheet(int32_t germinada);

    TDM& dm_;
    LoginContext login_; // school and school year of the rows
    Aula aula_;          // the lesson written
};

} // namespace cadernal
