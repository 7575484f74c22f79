#pragma once

#include "base/json/form.h"
#include "base/safe_paths.h"
#include "common/pkg_request.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zorv {

/// A file that the player must download by hand into the Downloads folder.
struct ManualFile {
    std::string filename{};
    std::string url{};
    std::optional<PkgRequest> req{};
};

/// The user's Downloads folder.
fs::path downloads_dir();

/// The names of those `files` that have arrived in `folder`, in list order. Only a bare name counts,
/// and only a file that is not empty.
std::vector<std::string> present_manual_files(const fs::path& folder, std::span<const ManualFile> files);

json::Form<ManualFile> describe(json::Tag<ManualFile>);

} // namespace zorv
