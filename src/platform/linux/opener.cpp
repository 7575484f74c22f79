#include "platform/opener.h"

#include "platform/process.h"

namespace zorv::platform {

void open_with_system(std::string_view target) {
    // xdg-open knows no "--", and would take such a name for an option.
    const std::string prefix = target.starts_with('-') ? "./" : "";
    Child::spawn({.program = "xdg-open", .arguments = {prefix + std::string{target}}},
                 {.input = Stream::Null,
                  .output = Stream::Null,
                  .error = Stream::Null,
                  .lifetime = Lifetime::Detached});
}

} // namespace zorv::platform
