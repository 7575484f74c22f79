/*
 * Finds the Downloads folder, tells which of the files wanted from the player are already in a
 * folder, and gives the JSON form of such a file.
 */
#include "common/manual_file.h"

#include "base/error.h"
#include "base/files.h"
#include "base/json/record.h"
#include "platform/folders.h"

namespace zorv {
namespace {

bool has_arrived(const fs::path& folder, const ManualFile& file) {
    // The name is joined to `folder` below, so one that is not bare is turned down before the disk
    // is looked at.
    if (!is_plain_name(file.filename))
        return false;
    // Some browsers hold the name with an empty file while they download.
    std::error_code error;
    // Given an error code, this does not throw for a missing file, which simply counts as not
    // arrived.
    const auto size = fs::file_size(folder / to_path(file.filename), error);
    return !error && size > 0;
}

} // namespace

fs::path downloads_dir() {
    try {
        return platform::downloads_folder();
    } catch (const std::system_error&) {
        // The failure is logged and goes no further; the caller gets a fixed path that need not
        // exist.
        log_dropped_failure("without a downloads folder the player is shown where one would be",
                            Error::current());
        return to_path("/Downloads");
    }
}

std::vector<std::string> present_manual_files(const fs::path& folder, std::span<const ManualFile> files) {
    std::vector<std::string> present;
    for (const auto& file : files)
        if (has_arrived(folder, file))
            present.push_back(file.filename);
    return present;
}

json::Form<ManualFile> describe(json::Tag<ManualFile>) {
    return json::record("ManualFile",
                        json::required("filename", &ManualFile::filename),
                        json::required("url", &ManualFile::url),
                        json::optional("req", &ManualFile::req));
}

} // namespace zorv
