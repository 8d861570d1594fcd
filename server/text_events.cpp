/*
 * Turns stored 0/1 flags and one-letter concept codes into display words and back, through two
 * fixed tables from event name to handler. BindGetText and BindSetText look a catalogue event name
 * up and install its handler on the field. They throw for a name that is not in the matching
 * table.
 */
#include "text_events.h"

#include <map>
#include <stdexcept>

namespace cadernal {

// Null gives nullText; any other integer than 0 or 1, say 2, gives an empty string.
std::string FlagText(const Value& value, const char* nullText) {
    if (value.isNull())
        return nullText;
    switch (value.asInteger()) {
    case 0:
        return "NÃO";
    case 1:
        return "SIM";
    default:
        return {};
    }
}

// Matching is exact and case-sensitive, so "sim" or an empty text yields a null Value.
Value FlagFromText(const std::string& text) {
    if (text == "NÃO")
        return Value(int32_t(0));
    if (text == "SIM")
        return Value(int32_t(1));
    return Value();
}

namespace {

// Flags whose null reads "NÃO" (the stamps of subjects, deliveries and distributions).
std::string flagNullNo(const Field& field, bool) {
    return FlagText(field.value(), "NÃO");
}
// Flags whose null reads as nothing (messages, lesson-date records).
std::string flagNullEmpty(const Field& field, bool) {
    return FlagText(field.value(), "");
}

// Any code other than D, N or F, lowercase included, shows as empty.
std::string conceptKind(const Field& field, bool) {
    const std::string kind = field.asString();
    if (kind == "D")
        return "DESCRITIVA";
    if (kind == "N")
        return "NORMAL";
    if (kind == "F")
        return "FORMAÇÃO";
    return {};
}

// Unlike flagOrKeep, any other text, even an empty one, stores null.
void flagOrNull(Field& field, const std::string& text) {
    field.setValue(FlagFromText(text));
}

// Messages: empty clears, "NÃO"/"SIM" set, anything else keeps what was there.
void flagOrKeep(Field& field, const std::string& text) {
    if (text.empty())
        field.clear();
    else if (text == "NÃO" || text == "SIM")
        field.setValue(FlagFromText(text));
}

const std::map<std::string, Field::GetTextHandler>& getTextEvents() {
    // Built once on first use; every handler here ignores its bool argument.
    static const std::map<std::string, Field::GetTextHandler> events = {
        {"Cds_MateriaProfessorTRAVADO1GetText", flagNullNo},
        {"Cds_AvaliacaoDistribuidaTurmaFECHADOGetText", flagNullNo},
        {"Cds_EntregueProfessorBIMESTRE1GetText", flagNullNo},
        {"Cds_EnturmacaoAlunoDESATIVADOGetText", flagNullNo},
        {"Cds_MensagemProfRESOLVIDOGetText", flagNullEmpty},
        {"Cds_PresencaDataFEITOGetText", flagNullEmpty},
        {"Cds_ConceitosTIPOGetText", conceptKind},
    };
    return events;
}

const std::map<std::string, Field::SetTextHandler>& setTextEvents() {
    static const std::map<std::string, Field::SetTextHandler> events = {
        {"Cds_EnturmacaoAlunoDESATIVADOSetText", flagOrNull},
        {"Cds_MensagemProfRESOLVIDOSetText", flagOrKeep},
    };
    return events;
}

template <typename Map>
const typename Map::mapped_type& eventNamed(const Map& events, const std::string& name) {
    auto it = events.find(name);
    // Thrown at bind time, so an unknown name never reaches a field.
    if (it == events.end())
        throw std::invalid_argument("evento de texto desconhecido: " + name);
    return it->second;
}

} // namespace

void BindGetText(Field& field, const std::string& event) {
    field.onGetText = eventNamed(getTextEvents(), event);
}

void BindSetText(Field& field, const std::string& event) {
    field.onSetText = eventNamed(setTextEvents(), event);
}

} // namespace cadernal
