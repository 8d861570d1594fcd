#pragma once

#include "classroom/class_context.h"
#include "common/date_time.h"

#include <string>

namespace cadernal {

class TDM;

// What was taught and the homework of one lesson date, as the teacher typed them.
struct TextoConteudo {
    std::string conteudo;   // CONTEUDO
    std::string ocorrencia; // OCORRENCIA, the homework
};

// Every write of the content screen goes through here: one lesson date's row of
// Cds_Conteudo is opened for writing (the stored one, or a new one), then stored or
// dropped. While a row is open the data module's Cds_Conteudo is in edit or insert.
class ContentWriter {
public:
    ContentWriter(TDM& dm, const ClassContext& ctx, std::string bimestre);

    // Opens the date's row for writing and answers its stored texts (empty for a new row).
    TextoConteudo begin(DateTime data);
    // Stores the open row with these texts (an empty text is stored as null).
    void save(DateTime data, const TextoConteudo& texto);
    // Drops the open row's changes.
    void cancel();
    // A row is open for writing.
    bool writing() const;

private:
    TDM& dm_;
    ClassContext ctx_;     // school, year, class and subject of the rows
    std::string bimestre_; // period code of the rows
};

} // namespace cadernal
