#include "support/common/throwaway_profile.h"

#include "base/files.h"

namespace zorv::test {

ThrowawayProfile::ThrowawayProfile() {
    create_folders(downloads());
    variables_.emplace_back("HOME", to_utf8(home()));
    for (const char* name : {"APPDATA",
                             "XDG_CONFIG_HOME",
                             "XDG_DATA_HOME",
                             "ZORV_CONFIG_PATH",
                             "ZORV_DATA_PATH",
                             "ZORV_LINK_METHOD",
                             "ZORV_MINECRAFT_DIR",
                             "ZORV_TRANSFER_LIMIT"})
        variables_.emplace_back(name, std::nullopt);
    paths_ = Paths::discover();
}

} // namespace zorv::test
