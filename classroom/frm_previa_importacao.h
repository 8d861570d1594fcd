#pragma once

#include "classroom/preview_dialog.h"

#include <string>
#include <vector>

namespace cadernal {

// One value of an imported file that differs from what the sheet holds: the change, or why it
// is refused.
struct LinhaDaImportacao {
    std::string chamada; // call number as the file has it
    std::string nome;    // the sheet's name of the student, for checking; the file's when unknown
    std::string coluna;  // the column's title ("Pt. 2", "1º Bim.")
    std::string antes;   // what the sheet holds
    std::string depois;  // what would be stored, as the entry stores it
    std::string recusa;  // empty: accepted
};

// What a file would change: its lines, or the refusal of the whole file.
struct PreviaDaImportacao {
    std::vector<LinhaDaImportacao> linhas;
    std::string recusa; // nothing of the file can be stored (the teacher's message)

    int aceitas() const;
    int recusadas() const;
};

// "Prévia da Importação": what an imported file would change, student by student, old value and
// new one, or the reason a value is refused. F3 stores the accepted values (enabled only when
// there is one), F4 or Esc cancels; nothing is stored before F3.
// The summary reads "N valor(es) a gravar, M recusado(s)".
class TFrmPreviaImportacao : public PreviewDialog {
public:
    TFrmPreviaImportacao(const PreviaDaImportacao& previa, QWidget* owner);

    QTableWidget* GradeImportacao = nullptr;
};

} // namespace cadernal
