#pragma once

#include "base/safe_paths.h"
#include "common/output.h"
#include "common/paths.h"
#include "net/download.h"
#include "net/http.h"
#include "pkg/addon.h"

#include <memory>
#include <stop_token>
#include <string>

namespace zorv::launcher {

/// Where each addon file is kept once, to be linked into the instances that use it, as one instance sees it.
/// A file enters only whole and after every digest that its addon gives has been verified; a failure leaves
/// what was stored. Any number of threads may use it at once.
class AddonStore {
public:
    /// Each wait that a download takes for a server's limit is shown in `output` as it begins.
    AddonStore(const Paths& paths, std::string instance_id, const net::HttpClient& client,
               LauncherOutput& output);

    /// By digest, else by package and version, else by package and instance. Touches no file.
    fs::path store_path(const pkg::PackageAddon& addon) const;

    /// Links or downloads the addon's file into the store, replacing what is there.
    void acquire(const pkg::PackageAddon& addon, const std::stop_token& stop) const;

    /// Moves in a file that the player has downloaded by hand. One that is refused stays where it is.
    void take_manual_file(const pkg::PackageAddon& addon, const fs::path& file) const;

private:
    fs::path folder_;
    std::string instance_id_;
    net::HttpClient client_;
    /// What the downloads of the store's operation may write before their files are checked.
};

} // namespace zorv::launcher
