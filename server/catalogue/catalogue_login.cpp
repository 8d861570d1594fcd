/*
 * Builds the seven remote datasets used around login and the school year, and appends them in a
 * fixed order. They cover the password check, the teacher's login stamp, the school's data for a
 * year, grading concepts and the year's configuration. Field order is the order of the
 * initializers and push_back calls.
 */
#include "field_builder.h"

namespace cadernal::catalogue {

namespace {

// Opened with the teacher's ID and a password text. The key is ID_PESSOA, not an ID column.
RemoteDataset SenhaProfConsulta() {
    return {"Cds_SenhaProfConsulta",
            ProviderName("Dsp_SenhaProfConsulta"),
            {IntParam("pIDPROFESSOR"), TextParam("pSENHA")},
            {Integer("ID_PESSOA").key().required(), Text("NOME", 100).required(), Text("EMAIL", 100),
             Text("SENHA", 6)},
            false};
}

RemoteDataset Senha() {
    return {"Cds_Senha",
            ProviderName("Dsp_Senha"),
            {IntParam("pIDPROFESSOR")},
            {Integer("ID").key().required(), Integer("ID_PESSOA").required(), Text("SENHA", 6)},
            true};
}

// Found by school and the year as text, pANO, instead of an exercise ID. Among the address fields,
// ENDERECO, BAIRRO, TELEFONE and COMPLEMENTO are the ones not required.
RemoteDataset Exercicio() {
    return {"Cds_Exercicio",
            ProviderName("Dsp_Exercicio"),
            {IntParam("pIDEMPRESA"), TextParam("pANO")},
            {Integer("ID").key().required(), Text("ANO", 4).required(), Text("NOMEESCOLA", 50).required(),
             Text("NOMEFISCAL", 100).required(), Text("ENDERECO", 100), Text("NUMERO", 5).required(),
             Text("BAIRRO", 100), Text("TELEFONE", 15), Text("CEP", 9).required(),
             Text("CIDADE", 50).required(), Text("ESTADO", 2).required(), Text("CGC_CPF", 14).required(),
             Text("INSCRICAO", 20).required(), Text("COMPLEMENTO", 20)},
            false};
}

// The single-login stamp fields shared by the two teacher-stamp datasets.
void AppendStamp(std::vector<CatalogueField>& fields) {
    // These are appended after each dataset's own fields, so LOGADO through SERIALHD close both
    // rows in this order.
    fields.push_back(Integer("LOGADO"));
    fields.push_back(Timestamp("DATALOGADO"));
    fields.push_back(TimeOfDay("HORALOGADO"));
    fields.push_back(Text("SERIALHD", 30));
}

// Takes an empty parameter list, unlike ProfessorLogadoporProf. That dataset takes pIDPROFESSOR
// and carries no NOME or EMAIL.
RemoteDataset ProfessorLogado() {
    RemoteDataset d{"Cds_ProfessorLogado",
                    ProviderName("Dsp_ProfessorLogado"),
                    {},
                    {Integer("ID").key().required(), Integer("ID_PESSOA").required(),
                     Text("NOME", 100).required(), Text("EMAIL", 100)},
                    false};
    AppendStamp(d.fields);
    return d;
}

RemoteDataset ProfessorLogadoporProf() {
    RemoteDataset d{"Cds_ProfessorLogadoporProf",
                    ProviderName("Dsp_ProfessorLogadoporProf"),
                    {IntParam("pIDPROFESSOR")},
                    {Integer("ID").key().required(), Integer("ID_PESSOA").required()},
                    true};
    AppendStamp(d.fields);
    return d;
}

// Keyed on ID_EMPRESA instead of an ID column; TIPO shows its value through kConceptTypeText.
RemoteDataset Conceitos() {
    return {"Cds_Conceitos",
            ProviderName("Dsp_Conceitos"),
            SchoolYearParams(),
            {Integer("ID_EMPRESA").key().required(), Integer("ID_EXERCICIO").required(),
             Text("LETCON", 2).required(), Text("TIPO", 1).required().textBy(kConceptTypeText),
             Float("MENCON"), Float("MAICON"), Float("BASCON"), Text("DESCON", 30).required()},
            false};
}

RemoteDataset Configuracao() {
    RemoteDataset d{"Cds_Configuracao",
                    ProviderName("Dsp_Configuracao"),
                    SchoolYearParams(),
                    {Integer("ID").key().required(), Float("PERCAPR").required(),
                     Float("PERCFMIN").required(), Float("PERCFMAX").required()},
                    false};
    // For each bimester the start and end dates alternate, running DATAINI_1B, DATAFIN_1B,
    // DATAINI_2B through DATAFIN_4B.
    for (int b = 1; b <= 4; ++b) {
        d.fields.push_back(Timestamp("DATAINI_" + std::to_string(b) + "B"));
        d.fields.push_back(Timestamp("DATAFIN_" + std::to_string(b) + "B"));
    }
    d.fields.push_back(Integer("PRINCIPAL"));
    d.fields.push_back(Text("ANO", 4));
    AppendNumbered(d.fields, "ID_DOCUMENTOS", 1, 6, [](std::string n) { return Integer(n); });
    d.fields.push_back(Integer("ID_PLANODECONTARETORNO"));
    for (int b = 1; b <= 4; ++b)
        d.fields.push_back(Timestamp("DATADIARIO_" + std::to_string(b) + "B"));
    d.fields.push_back(Text("PONTOR_C", 2));
    // PON1BR_C through PON4BR_C fall between PONTOR_C and PONTOA_C.
    for (int b = 1; b <= 4; ++b)
        d.fields.push_back(Text("PON" + std::to_string(b) + "BR_C", 2));
    d.fields.push_back(Text("PONTOA_C", 2));
    for (const char* name : {"FECHAMENTOCOMPLETOPROF", "LANCASEMSOMAR", "DIGITOAVALIACAO", "ARREDONDAR15",
                             "ARREDONDAR", "REGRARECUPERACAO"})
        d.fields.push_back(Integer(name));
    return d;
}

} // namespace

// Appends the seven datasets in the order listed.
void AppendLoginDatasets(std::vector<RemoteDataset>& out) {
    out.insert(out.end(), {SenhaProfConsulta(), Senha(), Exercicio(), ProfessorLogado(),
                           ProfessorLogadoporProf(), Conceitos(), Configuracao()});
}

} // namespace cadernal::catalogue
