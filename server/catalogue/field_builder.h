#pragma once

#include "provider_names.h"
#include "remote_dataset.h"

#include <string>

namespace cadernal::catalogue {

// The data module's text events the catalogue binds to fields.
inline constexpr const char* kFlagText = "Cds_MateriaProfessorTRAVADO1GetText";
inline constexpr const char* kEditableFlagText = "Cds_EnturmacaoAlunoDESATIVADOGetText";
inline constexpr const char* kEditableFlagSet = "Cds_EnturmacaoAlunoDESATIVADOSetText";
inline constexpr const char* kDistributedFlagText = "Cds_AvaliacaoDistribuidaTurmaFECHADOGetText";
inline constexpr const char* kLessonFlagText = "Cds_PresencaDataFEITOGetText";
inline constexpr const char* kDeliveryFlagText = "Cds_EntregueProfessorBIMESTRE1GetText";
inline constexpr const char* kMessageFlagText = "Cds_MensagemProfRESOLVIDOGetText";
inline constexpr const char* kMessageFlagSet = "Cds_MensagemProfRESOLVIDOSetText";
inline constexpr const char* kConceptTypeText = "Cds_ConceitosTIPOGetText";

// Reads a catalogue row the way it is written: type first, then its notes.
class Field {
public:
    Field(std::string name, ValueType type, int size = 0);

    Field& key();
    Field& notWritten();
    Field& required();
    Field& readOnly();
    Field& shown(std::string displayFormat, std::string editFormat = {});
    Field& textBy(std::string event);
    Field& setBy(std::string event);

    operator CatalogueField() const { return field_; }

private:
    CatalogueField field_; // the declaration being built
};

inline Field Integer(std::string name) {
    return Field(std::move(name), ValueType::Integer);
}
inline Field Text(std::string name, int size) {
    return Field(std::move(name), ValueType::Text, size);
}
inline Field Float(std::string name) {
    return Field(std::move(name), ValueType::Float);
}
inline Field Timestamp(std::string name) {
    return Field(std::move(name), ValueType::DateTime);
}
inline Field TimeOfDay(std::string name) {
    return Field(std::move(name), ValueType::Time);
}
inline Field Memo(std::string name) {
    return Field(std::move(name), ValueType::Memo);
}

inline Param IntParam(std::string name) {
    return Param{std::move(name), ValueType::Integer, {}};
}
inline Param TextParam(std::string name) {
    return Param{std::move(name), ValueType::Text, {}};
}
inline Param DateParam(std::string name) {
    return Param{std::move(name), ValueType::Date, {}};
}

// Appends make(prefix + n) for n in [first, last]: the catalogue's numbered runs
// (AVALIACAO1 to AVALIACAO8) keep their order without eight written-out rows.
template <typename Make>
void AppendNumbered(std::vector<CatalogueField>& fields, const std::string& prefix, int first, int last,
                    Make make) {
    for (int n = first; n <= last; ++n)
        fields.push_back(make(prefix + std::to_string(n)));
}

// The list with one more parameter at its end.
ParamList With(ParamList params, Param extra);
// The parameter lists shared by many datasets.
ParamList SchoolYearParams();       // pIDEMPRESA, pIDEXERCICIO
ParamList TeacherParams();          // + pIDPROFESSOR
ParamList ClassParams();            // + pIDTURMA
ParamList ClassSubjectParams();     // pIDEMPRESA, pIDEXERCICIO, pIDTURMA, pIDMATERIA
ParamList ClassSubjectTermParams(); // + pBIMESTRE

// The catalogue in three parts: login and year, teacher's classes and students, records.
void AppendLoginDatasets(std::vector<RemoteDataset>& out);
void AppendClassDatasets(std::vector<RemoteDataset>& out);
void AppendRecordDatasets(std::vector<RemoteDataset>& out);

} // namespace cadernal::catalogue
