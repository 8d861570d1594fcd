#pragma once

#include "dataset/data_set.h"

#include <functional>
#include <string>
#include <vector>

namespace cadernal::test {

// A small attendance-like sheet: a required call number of two characters, a name
// cut at ten characters, a period code, a presence code and a mark.
inline void declareSheet(DataSet& ds) {
    ds.addField({.name = "ID", .type = ValueType::Integer, .key = true});
    ds.addField({.name = "CHAMADA", .type = ValueType::Text, .size = 2, .required = true});
    ds.addField({.name = "NOME", .type = ValueType::Text, .size = 10});
    ds.addField({.name = "BIMESTRE", .type = ValueType::Text, .size = 1});
    ds.addField({.name = "PRESENTE", .type = ValueType::Integer});
    ds.addField({.name = "PONTOS", .type = ValueType::Currency, .displayFormat = "0.0"});
}

inline void appendRow(DataSet& ds, int id, const std::string& chamada, const std::string& nome,
                      const std::string& bimestre = "1") {
    ds.append();
    ds.FieldByName("ID").setValue(id);
    ds.FieldByName("CHAMADA").setValue(chamada);
    ds.FieldByName("NOME").setValue(nome);
    ds.FieldByName("BIMESTRE").setValue(bimestre);
    ds.post();
}

// The values of one field from the first row to the last, in the dataset's order.
inline std::vector<std::string> column(DataSet& ds, const std::string& field) {
    std::vector<std::string> values;
    for (ds.first(); !ds.eof(); ds.next())
        values.push_back(ds.FieldByName(field).asString());
    return values;
}

// The message an action raised, or "(no error)".
inline std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace cadernal::test
