#pragma once

#include "updater/launcher_installation.h"
#include "updater/update_check.h"

#include <functional>

namespace zorv::updater {

/// Told a fraction from 0 to 1, at most once for each percent of a download.
using ProgressSink = std::function<void(double)>;

/// Downloads the update into the launcher's folder, verifies it and starts the script that installs it. After
/// a success the launcher must end, for the script waits for that.
void install_update(const UpdateManifest& manifest, const Installation& installation,
                    const ProgressSink& progress, const net::HttpClient& client, const std::stop_token& stop);

} // namespace zorv::updater
