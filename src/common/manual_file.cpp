#include "common/manual_file.h"

#include "base/files.h"
#include "base/json/record.h"
#include "platform/folders.h"

namespace zorv {

fs::path downloads_dir() {
    try {
        return platform::downloads_folder();
    } catch (const std::system_error&) {
        return to_path("/Downloads");
    }
}

std::vector<std::string> present_manual_files(const fs::path& folder, std::span<const ManualFile> files) {
    std::vector<std::string> present;
    for (const auto& file : files)
        if (const auto relative = safe_relative_path(file.filename);
            relative && path_exists(folder / *relative))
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
