#include "engine/base/hash.h"

// The hash is constexpr; checking known values at compile time keeps it honest on every compiler.
static_assert(mv::fnv1a_32("") == 0x811c9dc5u);
static_assert(mv::fnv1a_32("a") == 0xe40c292cu);
