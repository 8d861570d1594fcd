#pragma once

#include "server_method_command.h"

#include "common/date_time.h"

#include <memory>
#include <string>

namespace cadernal {

// The client-side proxy of the server class TSM: one method per server method a
// screen reaches. Each method's command is made and prepared on its first call and
// reused by later calls on the same proxy; every call is one round trip.
class TSMClient {
public:
    explicit TSMClient(Connection& connection);
    ~TSMClient();
    TSMClient(const TSMClient&) = delete;
    TSMClient& operator=(const TSMClient&) = delete;

    // Commands prepared by this proxy so far.
    int preparations() const { return preparations_; }

    int32_t GeradordeID(const std::string& TableName);
    bool Grava_LancadoPresenca(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA, int32_t fIDMATERIA,
                               int32_t fLANC, const std::string& fBIMESTRE);
    bool Grava_LancadoNotasAvaliacao(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA,
                                     int32_t fIDMATERIA, int32_t fLANC, const std::string& fBIMESTRE);
    bool Deleta_NotasMateriaBimestre(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA,
                                     int32_t fIDMATERIA, const std::string& fBIMESTRE);
    bool Cds_Dados_Presenca(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA, int32_t fIDMATERIA,
                            const std::string& fBIMESTRE, DateTime fDATAAULA);
    bool Cds_Dados_PresencaBimestre(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA,
                                    int32_t fIDMATERIA, const std::string& fBIMESTRE);
    bool Cds_Dados_PresencaData(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA,
                                int32_t fIDMATERIA, const std::string& fBIMESTRE);
    bool Cds_Dados_HorarioProfessor(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDPROFESSOR,
                                    const std::string& fTURNO, const std::string& fTURNO1);
    bool Cds_Dados_Conteudos(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA, int32_t fIDMATERIA,
                             const std::string& fBIMESTRE, DateTime fDATAAULA);
    bool Cds_Dados_ConteudosBimestre(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA,
                                     int32_t fIDMATERIA, const std::string& fBIMESTRE);
    bool Cds_Dados_ProfessorLogado(int32_t fIDEMPRESA);
    bool Cds_Dados_ProfessorLogadoporProf(int32_t fIDPROFESSOR);
    std::string EchoString(const std::string& Value);
    std::string ReverseString(const std::string& Value);

private:
    using Slot = std::unique_ptr<ServerMethodCommand>;

    // Fills the slot on first use, sets the arguments at ordinals 0, 1, ..., executes and
    // answers the result.
    template <typename... Args> const Value& result(Slot& slot, const char* method, const Args&... args);

    Connection& connection_; // the connection every command runs on
    int preparations_ = 0;   // slots filled so far
    Slot FGeradordeIDCommand;
    Slot FGrava_LancadoPresencaCommand;
    Slot FGrava_LancadoNotasAvaliacaoCommand;
    Slot FDeleta_NotasMateriaBimestreCommand;
    Slot FCds_Dados_PresencaCommand;
    Slot FCds_Dados_PresencaBimestreCommand;
    Slot FCds_Dados_PresencaDataCommand;
    Slot FCds_Dados_HorarioProfessorCommand;
    Slot FCds_Dados_ConteudosCommand;
    Slot FCds_Dados_ConteudosBimestreCommand;
    Slot FCds_Dados_ProfessorLogadoCommand;
    Slot FCds_Dados_ProfessorLogadoporProfCommand;
    Slot FEchoStringCommand;
    Slot FReverseStringCommand;
};

} // namespace cadernal
