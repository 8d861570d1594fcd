/*
 * Logs a demo-school teacher in with the password check and the current year's school year, then
 * sets the global login context from them.
 */
#include "bench_login.h"

#include "common/date_time.h"

namespace cadernal::bench {

const LoginContext& EntraNaEscola(TDM& dm, int32_t teacher, const std::string& password,
                                  const std::string& name) {
    const std::string year = std::to_string(DataAtual().year());
    dm.Cds_Dados_VerificaSenha(teacher, password);
    dm.Cds_Dados_Exercicio(1, year);
    // The school-year id is read from Cds_Exercicio right after Cds_Dados_Exercicio filled it.
    Login() = LoginContext{
        teacher, name, 1, "ESCOLA ESTADUAL MODELO", dm.Cds_Exercicio.FieldByName("ID").asInteger(), year};
    return Login();
}

} // namespace cadernal::bench
