#include "app/ops/about.h"

#include "base/files.h"
#include "common/runtime_config.h"
#include "platform/environment.h"

namespace zorv::app {

AboutInfo FetchAbout::run(Context& /*context*/) const {
    AboutInfo info{.build_number = ZORV_BUILD_NUMBER,
                   .release_date = ZORV_RELEASE_DATE,
                   .system = platform::system_version()};
    // A program folder that the system cannot name is not a portable one.
    ignore_failure("a program folder that the system cannot name is not a portable one", [&] {
        info.portable =
            path_exists(platform::executable_path().parent_path() / to_path(runtime_config_file_name));
    });
    return info;
}

} // namespace zorv::app
