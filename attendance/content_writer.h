#pragma once

#include "classroom/class_context.h"
#include "common/date_time.h"
#include "server/server_action.h"

#include <string>

namespace cadernal {

class TDM;

// What was taught and the homework of one lesson date, as the teacher typed them.
struct TextoConteudo {
    std::string conteudo;   // CONTEUDO
    std::string ocorrencia; // OCORRENCIA, the homework
};

// Every write of the content screen goes through here: the content row of one lesson
// date of a class, subject and period (the stored one, or a new one) is opened for
// writing, then stored or dropped. The writer keeps the class and date it was opened
// for, so nothing chosen on the screen meanwhile can send the row elsewhere; a store
// that fails leaves the row open, with the teacher's text, for another try.
class ContentWriter {
public:
    ContentWriter(TDM& dm, const ClassContext& ctx, std::string bimestre, DateTime data);

    // Opens the date's row (Cds_Conteudo in edit or insert) and answers its stored texts,
    // empty for a new row. A new row saved while the server could not be reached, still in the
    // journal of pending saves, opens as it was kept, without the server: it has nothing of it yet.
    TextoConteudo begin();
    // Stores the open row with these texts (an empty text is stored as null); raises the
    // server's refusal with the row still open. The row may wait in the journal of pending saves
    // instead (the server unreachable, or earlier saves not sent yet): answers how it ended.
    ServerAction::Delivery save(const TextoConteudo& texto);
    // Drops the open row's edit; a row refused earlier goes with the next fetch.
    void cancel();

private:
    // Whether Cds_Conteudo holds the date's row as a pending save inserted it (it stands there).
    bool keptRow();

    TDM& dm_;
    ClassContext ctx_;     // school, year, class and subject of the row
    std::string bimestre_; // its period code
    DateTime data_;        // its lesson date
};

} // namespace cadernal
