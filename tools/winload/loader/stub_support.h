// The loader's stand-ins of the simulator's functions record each call with
// its arguments and answer a neutral value: zero, false, an empty text, a
// zeroed structure, or for a handle a fresh one of its own (non-null, so that
// a module takes the path it takes when the simulator gives it a handle).
#pragma once

#include <stdio.h>

#include <type_traits>

#include "Orbitersdk.h"

namespace orlaq_stub {

// The call log: a call's name, then its arguments as text, one at a time.
void Begin(const char* name);
void Text(const char* s);
void End();
// The name of a handle in the log: "vessel", "classfile", or the function
// that made it with its count ("VESSEL::CreateThruster#2"); "null" for null,
// "?" for a pointer the loader did not make.
const char* HandleName(const void* p);
// A fresh handle, named after the function that made it.
void* NewHandle(const char* maker);
// The next index of a kind of thing a vessel numbers (0, 1, ...).
unsigned NextIndex(const char* kind);
// An empty, writable text buffer (for functions that answer char*).
char* EmptyText();

void Number(double d);
void Integer(long long i);

template <class T>
void Arg(const T& a) {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<U, bool>) {
        Text(a ? "1" : "0");
    } else if constexpr (std::is_floating_point_v<U>) {
        Number(a);
    } else if constexpr (std::is_enum_v<U> || std::is_integral_v<U>) {
        Integer((long long)a);
    } else if constexpr (std::is_same_v<U, VECTOR3>) {
        char b[100];
        snprintf(b, sizeof b, "(%g,%g,%g)", a.x, a.y, a.z);
        Text(b);
    } else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
        Text(a ? a : "null");
    } else if constexpr (std::is_pointer_v<U>) {
        Text(HandleName((const void*)a));
    } else {
        Text("{}");
    }
}

template <class... A>
void Record(const char* name, const A&... args) {
    Begin(name);
    (Arg(args), ...);
    End();
}

template <class T>
void Clear(T& value) {
    if constexpr (std::is_copy_assignable_v<T> && std::is_default_constructible_v<T>) value = T{};
}

template <class T>
T Neutral(const char* maker) {
    using U = std::remove_cv_t<std::remove_reference_t<T>>;
    if constexpr (std::is_reference_v<T>) {
        static U value{};
        value = U{};
        return value;
    } else if constexpr (std::is_same_v<U, const char*>) {
        return "";
    } else if constexpr (std::is_same_v<U, char*>) {
        return EmptyText();
    } else if constexpr (std::is_pointer_v<U>) {
        return (U)NewHandle(maker);
    } else {
        return U{};
    }
}

}  // namespace orlaq_stub
