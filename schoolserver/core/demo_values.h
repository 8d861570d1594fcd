#pragma once

#include "common/date_time.h"
#include "common/text_utils.h"
#include "dataset/value.h"

#include <array>
#include <cstdint>
#include <string>

// Short value makers and the fixed ids of the demo school, shared by its builders.
namespace cadernal::demo {

inline constexpr int kSchool = 1;
inline constexpr int kYear = 1;

// FATORNOTA of an assignment: teacher 103's points subject of class 6A distributes twice the points.
inline double FactorOf(int assignment) {
    return assignment == 11 ? 2.0 : 1.0;
}

// A class of the demo school and the number of call numbers it started the year with.
struct ClassSpec {
    int id;
    const char* room;
    const char* grade;
    int course;
    const char* shift;
    int students;
};

// Class 7 is the big one the printed diaries are laid out for: more than 50 call numbers.
inline constexpr std::array<ClassSpec, 7> kClasses = {{
    {1, "6A", "6º ANO", 1, "MATUTINO", 34},
    {2, "7A", "7º ANO", 1, "MATUTINO", 38},
    {3, "8B", "8º ANO", 1, "VESPERTINO", 31},
    {4, "9A", "9º ANO", 1, "VESPERTINO", 42},
    {5, "1M", "1ª SÉRIE", 2, "MATUTINO", 36},
    {6, "2N", "2ª SÉRIE", 2, "NOTURNO", 40},
    {7, "3M", "3ª SÉRIE", 2, "MATUTINO", 55},
}};

// The big class's mathematics, three lessons on each of its two days: more than 40 lessons a bimester.
inline constexpr int kBigAssignment = 16;

inline Value I(int v) {
    return Value(static_cast<int32_t>(v));
}
inline Value T(const std::string& v) {
    return Value(v);
}
inline Value D(DateTime v) {
    return Value(v);
}
inline std::string Call(int n) {
    return ZeroEsquerda(std::to_string(n), 2);
}

// A fixed scramble of three numbers: the demo's "random" marks and absences, the same every run.
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = a * 2654435761u ^ (b + 0x9e3779b9u + (a << 6) + (a >> 2));
    h ^= c * 2246822519u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return h;
}

} // namespace cadernal::demo
