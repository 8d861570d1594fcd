/*
 * Limits what a logged-in teacher may reach. bind loads the teacher's school, that school's years,
 * and the classes and class–subject pairs the teacher teaches. The admit methods then compare
 * parameters or row columns against those sets and throw EAccessError on any mismatch.
 * requireLogin refuses every admit call until a bind has succeeded.
 */
#include "access_scope.h"

#include "dataset/provider.h"

#include <algorithm>

namespace cadernal {

namespace {

const Value* Find(const NamedValues& values, const std::string& name) {
    auto it = std::find_if(values.begin(), values.end(), [&](const auto& nv) { return nv.first == name; });
    return it == values.end() ? nullptr : &it->second;
}

[[noreturn]] void Refuse(const std::string& what) {
    throw ServerError("EAccessError",
                      "Acesso negado: " + what + " está fora das escolas, turmas e matérias do professor.");
}

} // namespace

bool AccessScope::bind(Storage& storage, int32_t teacher) {
    const NamedValues who = {{"t", Value(teacher)}};
    const QueryResult school = storage.query("SELECT ID_EMPRESA FROM professor WHERE ID_PESSOA = :t", who);
    if (school.rows.empty())
        return false;
    teacher_ = teacher;
    // If several rows come back, the first row's school is taken.
    school_ = school.rows.front().front().asInteger();
    years_.clear();
    classes_.clear();
    pairs_.clear();
    for (const Row& r :
         storage.query("SELECT ID FROM exercicio WHERE ID_EMPRESA = :e", {{"e", Value(school_)}}).rows)
        years_.insert(r[0].asInteger());
    const QueryResult taught = storage.query(
        "SELECT tm.ID_TURMA, tm.ID_MATERIA FROM turma_materia tm JOIN turma c ON c.ID = tm.ID_TURMA "
        "WHERE tm.ID_PROFESSOR = :t AND c.ID_EMPRESA = :e",
        {{"t", Value(teacher)}, {"e", Value(school_)}});
    for (const Row& r : taught.rows) {
        classes_.insert(r[0].asInteger());
        // pairs_ answers checks that name a subject; classes_ answers checks on the class alone.
        pairs_.emplace(r[0].asInteger(), r[1].asInteger());
    }
    return true;
}

void AccessScope::requireLogin(const std::string& what) const {
    if (!bound())
        throw ServerError("EAccessError",
                          "Acesso negado: faça o login do professor antes de usar " + what + ".");
}

void AccessScope::admitOpen(const NamedValues& params, const std::string& what) const {
    requireLogin(what);
    // An open must name at least the school; an unscoped read is refused.
    if (check(params, true, what) == Owner::None)
        Refuse(what);
}

void AccessScope::admitCall(const NamedValues& args, const std::string& what) const {
    requireLogin(what);
    // A call is checked on the values it passes but is not required to name an owner.
    check(args, true, what);
}

void AccessScope::admitRow(const NamedValues& columns, const std::string& what) const {
    requireLogin(what);
    // A written row must belong to the teacher through its class or a personal column; school-wide
    // rows are refused.
    if (check(columns, false, what) != Owner::Teacher)
        Refuse(what);
}

AccessScope::Owner AccessScope::check(const NamedValues& values, bool parameters,
                                      const std::string& what) const {
    // A null parameter matches no stored row, so it needs no check; a row must name its owner.
    auto given = [&](std::string column) -> const Value* {
        if (parameters)
            column = "p" + column.erase(2, 1);
        const Value* v = Find(values, column);
        if (v && v->isNull()) {
            if (!parameters)
                Refuse(what);
            return nullptr;
        }
        return v;
    };
    auto declared = [&](std::string column) {
        return Find(values, parameters ? "p" + column.erase(2, 1) : column) != nullptr;
    };
    if (const Value* v = given("ID_EMPRESA"); v && v->asInteger() != school_)
        Refuse(what);
    if (const Value* v = given("ID_EXERCICIO"); v && !years_.count(v->asInteger()))
        Refuse(what);
    const Value* turma = given("ID_TURMA");
    const Value* materia = given("ID_MATERIA");
    // With a subject, the class and subject must be a pair the teacher teaches; without one, the
    // class alone must be taught.
    if (turma && !(materia ? pairs_.count({turma->asInteger(), materia->asInteger()})
                           : classes_.count(turma->asInteger())))
        Refuse(what);
    const bool classOwned = declared("ID_TURMA");
    // A class's records may name the teacher who wrote them; the class decides, not that name.
    const char* const personal[] = {"ID_PESSOA", "ID_PROFESSOR"};
    bool teacherOwned = false;
    for (const char* column : personal) {
        if (classOwned && std::string(column) == "ID_PROFESSOR")
            continue;
        teacherOwned = teacherOwned || declared(column);
        if (const Value* v = given(column); v && v->asInteger() != teacher_)
            Refuse(what);
    }
    if (classOwned || teacherOwned)
        return Owner::Teacher;
    // Declaring the school but no class or teacher makes the values school-scoped; otherwise they
    // have no owner.
    return declared("ID_EMPRESA") ? Owner::School : Owner::None;
}

} // namespace cadernal
