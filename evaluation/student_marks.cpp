/*
 * Copies one student's stored marks, field by field, from Cds_NotasAvaliacao into the sheet row of
 * Cds_DigitacaoNotaAvaliacao being built. Finding the record uses locate, which moves the marks
 * list's current row; the sheet row must already accept writes.
 */
#include "evaluation/student_marks.h"

#include "evaluation/evaluation_sheet.h"

#include <vector>

namespace cadernal {

namespace {

// The value is copied as it stands, null included, so the field name must exist in both lists.
void Copia(const DataSet& de, DataSet& para, const std::string& campo) {
    para.FieldByName(campo).setValue(de.FieldByName(campo).value());
}

} // namespace

void Adiciona_NotaAvaliacao(TDM& dm, int32_t fIDALUNO, const std::string& fCHAMADA,
                            const std::string& fBIMESTRE, const std::string& fPONCON,
                            const TabelaDeConceitos& conceitos) {
    DataSet& notas = dm.Cds_NotasAvaliacao;
    DataSet& folha = dm.Cds_DigitacaoNotaAvaliacao;
    // An inactive marks list, or no match on the partial, case-insensitive key, returns before
    // anything is written, flags included.
    if (!notas.active() ||
        !notas.locate("ID_ALUNO;CHAMADA;BIMESTRE", {Value(fIDALUNO), Value(fCHAMADA), Value(fBIMESTRE)},
                      {.caseInsensitive = true, .partialKey = true}))
        return;
    if (fPONCON == "P") {
        for (int n = 1; n <= kAvaliacoes; ++n) {
            const std::string av = "AVALIACAO" + std::to_string(n);
            // A null maximum means the evaluation was not distributed, so its points column stays
            // as the row had it.
            if (notas.FieldByName(av).isNull())
                continue;
            Copia(notas, folha, av);
            Copia(notas, folha, "PONTOS" + std::to_string(n));
        }
    } else if (fPONCON == "C") {
        std::vector<std::string> letras;
        for (int n = 1; n <= kAvaliacoes; ++n) {
            const std::string av = "AVALIACAOC" + std::to_string(n);
            if (notas.FieldByName(av).isNull())
                continue;
            const std::string pt = "PONTOC" + std::to_string(n);
            Copia(notas, folha, av);
            Copia(notas, folha, pt);
            // Letters are gathered in evaluation order, and only for recorded evaluations:
            // concepts in evaluations 1 and 3 give two letters.
            letras.push_back(notas.FieldByName(pt).asString());
        }
        folha.FieldByName("NOTATOTALC").setAsString(ConceitoDoBimestre(conceitos, letras));
    }
    // The flags are copied after the marks, whatever the type.
    for (const char* flag : {"FECHADO", "LANCADO", "STATUS"})
        Copia(notas, folha, flag);
}

} // namespace cadernal
