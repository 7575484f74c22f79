// Compiled alone, once for each MISUSE: each must stop the build with the error that the test expects.
#include "common/declared_message.h"

enum class Key { Installed };

#if MISUSE == 1
// The text spells the placeholder %cuont, so the declared name count never appears in it and an
// undeclared name does.
constexpr zorv::MessageText<Key, "count"> installed{Key::Installed, "Installed %cuont packages", ""};
#elif MISUSE == 2
// pkg is declared, but the text has no %pkg.
constexpr zorv::MessageText<Key, "count", "pkg"> installed{Key::Installed, "Installed %count packages", ""};
#elif MISUSE == 3
// Here the last argument holds %pkg, a name that is not declared.
constexpr zorv::MessageText<Key, "count"> installed{Key::Installed, "Installed %count packages", "%pkg"};
#else
constexpr zorv::MessageText<Key, "count"> installed{Key::Installed, "Installed %count packages", ""};
#endif

std::string use() {
#if MISUSE == 4
    // The placeholder count gets no value.
    return zorv::fill_declared(installed, installed.english);
#elif MISUSE == 5
    return zorv::fill_declared(installed, installed.english, zorv::ph::count = 3, zorv::ph::pkg = "x");
#elif MISUSE == 6
    // num is not a declared name, and count is left without a value.
    return zorv::fill_declared(installed, installed.english, zorv::ph::num = 3);
#else
    return zorv::fill_declared(installed, installed.english, zorv::ph::count = 3);
#endif
}
