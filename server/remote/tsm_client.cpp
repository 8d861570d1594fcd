#include "tsm_client.h"

namespace cadernal {

namespace {

// The typed setters of the catalogue's parameter kinds.
Value argument(int32_t v) {
    return Value(v);
}
Value argument(const std::string& v) {
    return Value(v);
}
Value argument(DateTime v) {
    return Value(v, ValueType::DateTime);
}

} // namespace

TSMClient::TSMClient(Connection& connection) : connection_(connection) {}

TSMClient::~TSMClient() = default;

template <typename... Args>
const Value& TSMClient::result(Slot& slot, const char* method, const Args&... args) {
    if (!slot) {
        slot = std::make_unique<ServerMethodCommand>(connection_, std::string("TSM.") + method);
        slot->prepare();
        ++preparations_;
    }
    size_t ordinal = 0;
    (slot->setParam(ordinal++, argument(args)), ...);
    slot->execute();
    // Every method of the catalogue answers at the ordinal that follows its inputs.
    return slot->param(sizeof...(Args));
}

int32_t TSMClient::GeradordeID(const std::string& TableName) {
    return result(FGeradordeIDCommand, "GeradordeID", TableName).asInteger();
}

bool TSMClient::Grava_LancadoPresenca(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA,
                                      int32_t fIDMATERIA, int32_t fLANC, const std::string& fBIMESTRE) {
    return result(FGrava_LancadoPresencaCommand, "Grava_LancadoPresenca", fIDEMPRESA, fIDEXERCICIO, fIDTURMA,
                  fIDMATERIA, fLANC, fBIMESTRE)
        .asBoolean();
}

bool TSMClient::Grava_LancadoNotasAvaliacao(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA,
                                            int32_t fIDMATERIA, int32_t fLANC, const std::string& fBIMESTRE) {
    return result(FGrava_LancadoNotasAvaliacaoCommand, "Grava_LancadoNotasAvaliacao", fIDEMPRESA,
                  fIDEXERCICIO, fIDTURMA, fIDMATERIA, fLANC, fBIMESTRE)
        .asBoolean();
}

bool TSMClient::Deleta_NotasMateriaBimestre(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA,
                                            int32_t fIDMATERIA, const std::string& fBIMESTRE) {
    return result(FDeleta_NotasMateriaBimestreCommand, "Deleta_NotasMateriaBimestre", fIDEMPRESA,
                  fIDEXERCICIO, fIDTURMA, fIDMATERIA, fBIMESTRE)
        .asBoolean();
}

bool TSMClient::Cds_Dados_Presenca(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA,
                                   int32_t fIDMATERIA, const std::string& fBIMESTRE, DateTime fDATAAULA) {
    return result(FCds_Dados_PresencaCommand, "Cds_Dados_Presenca", fIDEMPRESA, fIDEXERCICIO, fIDTURMA,
                  fIDMATERIA, fBIMESTRE, fDATAAULA)
        .asBoolean();
}

bool TSMClient::Cds_Dados_PresencaBimestre(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA,
                                           int32_t fIDMATERIA, const std::string& fBIMESTRE) {
    return result(FCds_Dados_PresencaBimestreCommand, "Cds_Dados_PresencaBimestre", fIDEMPRESA, fIDEXERCICIO,
                  fIDTURMA, fIDMATERIA, fBIMESTRE)
        .asBoolean();
}

bool TSMClient::Cds_Dados_PresencaData(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA,
                                       int32_t fIDMATERIA, const std::string& fBIMESTRE) {
    return result(FCds_Dados_PresencaDataCommand, "Cds_Dados_PresencaData", fIDEMPRESA, fIDEXERCICIO,
                  fIDTURMA, fIDMATERIA, fBIMESTRE)
        .asBoolean();
}

bool TSMClient::Cds_Dados_HorarioProfessor(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDPROFESSOR,
                                           const std::string& fTURNO, const std::string& fTURNO1) {
    return result(FCds_Dados_HorarioProfessorCommand, "Cds_Dados_HorarioProfessor", fIDEMPRESA, fIDEXERCICIO,
                  fIDPROFESSOR, fTURNO, fTURNO1)
        .asBoolean();
}

bool TSMClient::Cds_Dados_Conteudos(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA,
                                    int32_t fIDMATERIA, const std::string& fBIMESTRE, DateTime fDATAAULA) {
    return result(FCds_Dados_ConteudosCommand, "Cds_Dados_Conteudos", fIDEMPRESA, fIDEXERCICIO, fIDTURMA,
                  fIDMATERIA, fBIMESTRE, fDATAAULA)
        .asBoolean();
}

bool TSMClient::Cds_Dados_ConteudosBimestre(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDTURMA,
                                            int32_t fIDMATERIA, const std::string& fBIMESTRE) {
    return result(FCds_Dados_ConteudosBimestreCommand, "Cds_Dados_ConteudosBimestre", fIDEMPRESA,
                  fIDEXERCICIO, fIDTURMA, fIDMATERIA, fBIMESTRE)
        .asBoolean();
}

bool TSMClient::Cds_Dados_ProfessorLogado(int32_t fIDEMPRESA) {
    return result(FCds_Dados_ProfessorLogadoCommand, "Cds_Dados_ProfessorLogado", fIDEMPRESA).asBoolean();
}

bool TSMClient::Cds_Dados_ProfessorLogadoporProf(int32_t fIDPROFESSOR) {
    return result(FCds_Dados_ProfessorLogadoporProfCommand, "Cds_Dados_ProfessorLogadoporProf", fIDPROFESSOR)
        .asBoolean();
}

std::string TSMClient::EchoString(const std::string& Value) {
    return result(FEchoStringCommand, "EchoString", Value).asString();
}

std::string TSMClient::ReverseString(const std::string& Value) {
    return result(FReverseStringCommand, "ReverseString", Value).asString();
}

} // namespace cadernal
