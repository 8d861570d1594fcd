#pragma once

#include "common/date_time.h"
#include "password_hasher.h"
#include "storage.h"

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace cadernal {

// Builds the demo school for a given "today", replacing whatever the database held: the same
// date always gives the same school. Logins: school 1, the year of today, teachers 101, 102
// and 103 with passwords "demo01", "demo02" and "demo03".
class DemoSchool {
public:
    DemoSchool(Storage& storage, DateTime today, const PasswordHasher& hasher);
    void build();

private:
    // A student's stay in a class: call number and the days it began and (when left) ended.
    struct Member {
        int student = 0;               // the student's id
        int callNumber = 0;            // the call number in this class
        DateTime from;                 // first day in the class
        std::optional<DateTime> until; // day the student left; none while still there
    };
    // A teacher's class and subject with the subject's grading and closing kind.
    struct Assignment {
        int id, classId, subject, teacher;        // the assignment and whom it joins
        int terms;                                // 4 bimesters or 3 trimesters
        int typedAbsences;                        // 1: absences typed with the grade; 0: counted
        const char* noteType;                     // "P" points, "C" concepts, "" attendance only
        int bimestral, semestral, final1, final2; // the closing flags
    };
    // A lesson of an assignment: its date, lesson number and period code.
    struct Lesson {
        DateTime date;    // the lesson's day
        int number;       // lesson of the day, 1 or 2
        std::string term; // period code "1" to "3"
    };

    void clear();
    void insert(const char* table, const NamedValues& row);
    // Inserts ID (the table's next), then the head values, then the others.
    void insertRecord(const char* table, const NamedValues& head, const NamedValues& more);
    void buildSchoolYear();
    void buildTeachers();
    void buildClasses();
    void buildStudents();
    void buildRecords();
    void buildAssignmentRecords(const Assignment& a, const std::vector<Lesson>& lessons);
    // The evaluation distribution, the marks and (closed periods) the grades of one period;
    // `absences` holds each student's absences in that period.
    void buildMarks(const Assignment& a, int term, const std::map<int, int>& absences);
    void buildTimetableAndMessages();
    void raiseGenerators();

    std::vector<Lesson> lessonsOf(const Assignment& a) const;
    std::vector<Member> membersAt(int classId, DateTime date) const;
    DateTime termStart(int term) const;
    DateTime termEnd(int term) const;
    int nextId(const char* table);

    Storage& storage_;                         // the connection the school is written through
    DateTime today_;                           // the demo's "today"
    const PasswordHasher& hasher_;             // hashes the teachers' passwords
    std::string year_;                         // the school year's text, today's calendar year
    std::vector<std::vector<Member>> members_; // per class (index classId - 1), everyone who studied there
    std::vector<Assignment> assignments_;      // the teachers' classes and subjects
    std::vector<std::pair<std::string, int>> lastIds_; // table -> last id inserted
    // Absences per (class, student, call number, period) summed over the class's subjects.
    std::map<std::tuple<int, int, int, std::string>, int> classAbsences_;
    // (assignment, student) -> the 1st semester's points so far (best of grade and recovery), for
    // the semester records of subjects closing by semesters.
    std::map<std::pair<int, int>, double> semesterPoints_;
};

} // namespace cadernal
