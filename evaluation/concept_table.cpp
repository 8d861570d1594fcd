/*
 * Copies each row of the concept list, in the list's order, into a TabelaDeConceitos with its
 * letter and three currency columns; an inactive list yields an empty table.
 */
#include "evaluation/concept_table.h"

namespace cadernal {

TabelaDeConceitos LeTabelaDeConceitos(DataSet& conceitos) {
    TabelaDeConceitos tabela;
    if (!conceitos.active())
        return tabela;
    for (conceitos.first(); !conceitos.eof(); conceitos.next())
        tabela.push_back(Conceito{
            conceitos.FieldByName("LETCON").asString(), conceitos.FieldByName("MENCON").asCurrency(),
            conceitos.FieldByName("MAICON").asCurrency(), conceitos.FieldByName("BASCON").asCurrency()});
    return tabela;
}

} // namespace cadernal
