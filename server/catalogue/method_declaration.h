#pragma once

// The shape of a server method's declaration (see tsm_methods.h for the declarations): its name,
// who may call it, its result type and its ordinal arguments with names and types, all known when
// the program is compiled, so the client's calls and the server's handlers are checked against it.

#include "provider_names.h"

#include "dataset/field_def.h"

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace cadernal {

// Who may call a server method.
enum class MethodAccess {
    BeforeLogin, // also before the teacher's password check: what the login itself needs
    Teacher      // after it, within the teacher's school, years, classes and subjects
};

// A name as a template argument.
template <size_t N> struct FixedName {
    char text[N] = {};
    consteval FixedName(const char (&name)[N]) { std::copy_n(name, N, text); }
    constexpr std::string_view view() const { return {text, N - 1}; }
};

// How a declared type travels by ordinal: its value type and the conversions both ways.
template <typename T> struct WireType;
template <> struct WireType<int32_t> {
    static constexpr ValueType type = ValueType::Integer;
    static Value toValue(int32_t v) { return Value(v); }
    static int32_t fromValue(const Value& v) { return v.asInteger(); }
};
template <> struct WireType<bool> {
    static constexpr ValueType type = ValueType::Boolean;
    static Value toValue(bool v) { return Value(v); }
    static bool fromValue(const Value& v) { return v.asBoolean(); }
};
template <> struct WireType<std::string> {
    static constexpr ValueType type = ValueType::Text;
    static Value toValue(const std::string& v) { return Value(v); }
    static std::string fromValue(const Value& v) { return v.asString(); }
};
template <> struct WireType<DateTime> {
    static constexpr ValueType type = ValueType::DateTime;
    static Value toValue(DateTime v) { return Value(v, ValueType::DateTime); }
    static DateTime fromValue(const Value& v) { return v.asDateTime(); }
};

// How a handler or a caller takes an argument of a declared type: texts by reference, the rest by value.
template <typename T>
using Passed = std::conditional_t<std::is_same_v<T, std::string>, const std::string&, T>;

// One ordinal argument: the name the server's messages and a preparation's parameter use, and its type.
template <FixedName Name, typename T> struct MethodArg {
    using Type = T;
    static constexpr std::string_view name = Name.view();
};
template <FixedName Name> using IntArg = MethodArg<Name, int32_t>;
template <FixedName Name> using TextArg = MethodArg<Name, std::string>;
template <FixedName Name> using DateTimeArg = MethodArg<Name, DateTime>;

// Arguments in ordinal order.
template <typename... A> struct MethodArgs { static constexpr size_t count = sizeof...(A); };

namespace method_detail {
template <typename T> struct AsArgs { using type = MethodArgs<T>; };
template <typename... A> struct AsArgs<MethodArgs<A...>> { using type = MethodArgs<A...>; };
template <typename... Lists> struct Concat { using type = MethodArgs<>; };
template <typename... A> struct Concat<MethodArgs<A...>> { using type = MethodArgs<A...>; };
template <typename... A, typename... B, typename... Rest>
struct Concat<MethodArgs<A...>, MethodArgs<B...>, Rest...> : Concat<MethodArgs<A..., B...>, Rest...> {};
} // namespace method_detail

// Arguments and groups of arguments (MethodArgs) spliced into one list, so a shared group reads as one item.
template <typename... Items>
using FlatArgs = typename method_detail::Concat<typename method_detail::AsArgs<Items>::type...>::type;

// A server method of class TSM: its name (sent as "TSM.<name>"), who may call it, its one result
// (answered at the ordinal after the inputs) and its arguments.
template <FixedName Name, MethodAccess Access, typename R, typename... Inputs> struct ServerMethod {
    static constexpr std::string_view name = Name.view();
    static constexpr MethodAccess access = Access;
    using Result = R;
    using Arguments = FlatArgs<Inputs...>;
};

// A Cds_Dados_* preparation: the session keeps its arguments, renamed f... -> p..., as the parameters
// of the provider's next open. Answers true.
template <FixedName Name, FixedName Provider, MethodAccess Access, typename... Inputs>
struct Preparation : ServerMethod<Name, Access, bool, Inputs...> {
    static_assert(IsProviderName(Provider.view()), "a preparation prepares a provider of the catalogue");
    static constexpr ProviderName provider = Provider.text;
};

template <typename M>
concept IsPreparation = requires {
    { M::provider } -> std::convertible_to<ProviderName>;
};

// The provider parameter an argument becomes when a preparation is kept and when the session's
// scope is checked: "fIDTURMA" -> "pIDTURMA".
inline std::string ParameterName(std::string_view argument) {
    return "p" + std::string(argument.substr(1));
}

// Whether values of types Given can be passed as the arguments of M, each without narrowing.
template <typename To, typename From>
concept TakesWithoutNarrowing = requires(const From& given) {
    To{given};
};
template <typename... A, typename... Given>
consteval bool ArgumentsTake(MethodArgs<A...>, std::type_identity<Given>...) {
    if constexpr (sizeof...(A) != sizeof...(Given))
        return false;
    else
        return (TakesWithoutNarrowing<typename A::Type, Given> && ...);
}
template <typename M, typename... Given>
concept CallableWith = ArgumentsTake(typename M::Arguments{}, std::type_identity<Given>{}...);

// The arguments given to a call, each as its declared type travels.
template <typename M, typename... Given> std::vector<Value> ArgumentValues(const Given&... given) {
    static_assert(CallableWith<M, Given...>, "the arguments do not match the method's declaration");
    return [&]<typename... A>(MethodArgs<A...>) {
        return std::vector<Value>{WireType<typename A::Type>::toValue(typename A::Type{given})...};
    }(typename M::Arguments{});
}

// A method's declaration as values: for the server's checks of what arrives and for listings.
struct MethodInfo {
    std::string_view name;
    MethodAccess access = MethodAccess::Teacher;
    ParamList args; // names and types in ordinal order; values empty
    ValueType result = ValueType::Null;
    std::string_view prepares; // the provider a preparation prepares; empty for the others
};

template <typename M> MethodInfo Describe() {
    return [&]<typename... A>(MethodArgs<A...>) {
        std::string_view prepares;
        if constexpr (IsPreparation<M>)
            prepares = M::provider.view();
        return MethodInfo{M::name, M::access,
                          ParamList{Param{std::string(A::name), WireType<typename A::Type>::type, {}}...},
                          WireType<typename M::Result>::type, prepares};
    }(typename M::Arguments{});
}

// The declared methods of a server class.
template <typename... M> struct MethodList { static constexpr size_t count = sizeof...(M); };

template <typename M, typename... All> consteval bool Lists(MethodList<All...>) {
    return (std::is_same_v<M, All> || ...);
}

// M's place in the list; the list's count when M is not in it.
template <typename M, typename... All> consteval size_t IndexIn(MethodList<All...>) {
    constexpr bool same[] = {std::is_same_v<M, All>..., false};
    return static_cast<size_t>(std::find(std::begin(same), std::end(same), true) - std::begin(same));
}

template <typename... M> consteval bool NamesAreUnique(MethodList<M...>) {
    std::array<std::string_view, sizeof...(M)> names = {M::name...};
    std::sort(names.begin(), names.end());
    return std::adjacent_find(names.begin(), names.end()) == names.end();
}

template <typename... M> std::vector<MethodInfo> DescribeAll(MethodList<M...>) {
    return {Describe<M>()...};
}

} // namespace cadernal
