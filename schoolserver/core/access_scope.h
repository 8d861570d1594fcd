#pragma once

#include "storage.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>

namespace cadernal {

// The placeholder through which the login's providers read the session's own teacher (null
// before a password check passes).
inline constexpr const char* kSessionTeacher = "SESSION_TEACHER";

// What a session may reach: nothing but the login until a teacher's password check passes,
// then that teacher's school, its school years, and the classes and subjects the teacher
// teaches there. Every open, method call and written row is admitted here, by the values of
// its scope columns (ID_EMPRESA, ID_EXERCICIO, ID_PROFESSOR, ID_PESSOA, ID_TURMA, ID_MATERIA,
// as parameters "p..." or as row columns); a refusal raises ServerError "EAccessError".
class AccessScope {
public:
    // Binds the session to the teacher; false (and unchanged) when the person is no teacher.
    bool bind(Storage& storage, int32_t teacher);
    bool bound() const { return teacher_ != 0; }
    int32_t teacher() const { return teacher_; }

    // Only the login is open to a session that has not passed a password check.
    void requireLogin(const std::string& what) const;
    // A provider's bound parameters: logged in, at least one owning parameter (school,
    // teacher or class) declared, every scope value given inside the teacher's reach.
    void admitOpen(const NamedValues& params, const std::string& what) const;
    // A server method's arguments, renamed to their "p..." parameter names.
    void admitCall(const NamedValues& args, const std::string& what) const;
    // A written row's scope columns: all of them given and inside the teacher's own records.
    void admitRow(const NamedValues& columns, const std::string& what) const;

private:
    // Who the checked values say owns the data: nobody named, the school, or the teacher
    // (the teacher's own records or a class the teacher teaches).
    enum class Owner { None, School, Teacher };
    // Checks each scope value present; "p..." names for parameters, column names for rows.
    Owner check(const NamedValues& values, bool parameters, const std::string& what) const;

    int32_t teacher_ = 0;                         // ID_PESSOA of the logged teacher; 0 before login
    int32_t school_ = 0;                          // the teacher's school
    std::set<int32_t> years_;                     // the school's years
    std::set<int32_t> classes_;                   // the classes the teacher teaches
    std::set<std::pair<int32_t, int32_t>> pairs_; // (class, subject) the teacher teaches
};

} // namespace cadernal
