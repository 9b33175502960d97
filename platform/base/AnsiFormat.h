// printf-style formatting of cp1252 text over std::to_chars, with arguments checked at run time.
//
// Conversions: d i u o x X c s S p n % and f F e E g G; flags - + space 0 #; width and precision,
// also as *; length modifiers hh h (8, 16 bits), l I32 (32 bits), ll I64 (64 bits), I (pointer
// width), L (ignored). Without a modifier an integer conversion reads 32 bits, as the Windows C
// runtime does. Numbers always use a point, whatever the locale. An argument that does not fit
// its conversion (a string for %d, an integer for %f, a number for %s, no argument at all) makes
// that conversion write nothing; %n never writes anywhere. Width and precision are capped at
// kMaxField.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

class CString;

namespace ansi_format {

constexpr int kMaxField = 65536;

struct Arg
{
    enum Kind : unsigned char { kNone, kSigned, kUnsigned, kDouble, kString, kPointer };
    Kind kind = kNone;
    std::uint64_t bits = 0;         // kSigned, kUnsigned: the value's bits
    double real = 0;                // kDouble
    const char* text = nullptr;     // kString: nullptr prints "(null)"
    std::size_t length = npos;      // kString: npos = up to the terminating zero
    const void* address = nullptr;  // kString, kPointer

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
};

template <typename T>
Arg MakeArg(const T& value)
{
    using D = std::decay_t<T>;
    Arg a;
    if constexpr (std::is_base_of_v<CString, T>) {
        a.kind = Arg::kString;
        a.text = value.GetString();
        a.length = static_cast<std::size_t>(value.GetLength());
        a.address = a.text;
    } else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) {
        a.kind = Arg::kString;
        a.text = value.data();
        a.length = value.size();
        a.address = a.text;
    } else if constexpr (std::is_same_v<D, char*> || std::is_same_v<D, const char*> ||
                         std::is_same_v<D, unsigned char*> || std::is_same_v<D, const unsigned char*> ||
                         std::is_same_v<D, signed char*> || std::is_same_v<D, const signed char*>) {
        a.kind = Arg::kString;
        a.text = reinterpret_cast<const char*>(static_cast<std::decay_t<const T>>(value));
        a.address = a.text;
    } else if constexpr (std::is_enum_v<T>) {
        return MakeArg(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
        a.kind = std::is_signed_v<T> ? Arg::kSigned : Arg::kUnsigned;
        a.bits = static_cast<std::uint64_t>(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        a.kind = Arg::kDouble;
        a.real = static_cast<double>(value);
    } else if constexpr (std::is_pointer_v<D> || std::is_null_pointer_v<D>) {
        a.kind = Arg::kPointer;
        if constexpr (std::is_pointer_v<D>)
            a.address = reinterpret_cast<const void*>(static_cast<std::decay_t<const T>>(value));
    } else {
        static_assert(!sizeof(T*), "this type cannot be an argument of a format");
    }
    return a;
}

// Appends the formatted text to out. Returns false when a conversion met no argument, an
// argument of the wrong kind, or an unknown conversion character.
bool FormatTo(std::string& out, const char* format, const Arg* args, std::size_t count);

template <typename... Args>
bool AppendFormatted(std::string& out, const char* format, const Args&... args)
{
    const Arg list[] = {MakeArg(args)..., Arg{}};
    return FormatTo(out, format, list, sizeof...(Args));
}

}  // namespace ansi_format
