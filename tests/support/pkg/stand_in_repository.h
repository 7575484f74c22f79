#pragma once

#include "pkg/declarative.h"
#include "pkg/repo/index.h"
#include "support/net/stand_in_web.h"

#include <string>
#include <vector>

namespace zorv::test {

struct ModRelease {
    std::string version = "1.0";
    pkg::DeclarativeRelations relations{};
    /// Besides its own content version, which is always one.
    pkg::DeclarativeConditionSet conditions{};
};

/// A basic repository on the stand-in web. Every change is published at once, but a launcher that has cached
/// the index or a package does not look again. The web keeps answering after this is gone.
class StandInRepository {
public:
    explicit StandInRepository(StandInWeb& web, std::string url = "https://packages.example");

    /// What a configuration gives as the repository's `url`.
    const std::string& url() const { return url_; }
    std::string index_url() const;

    StandInRepository& describe_as(pkg::RepoMetadata metadata);
    StandInRepository& add_script(const std::string& id, std::string script, pkg::PackageFlags flags = {});
    StandInRepository& add_declarative(const std::string& id, std::string json, pkg::PackageFlags flags = {});

    /// A declarative mod for any game version and loader, with its `releases` oldest first. Each has one
    /// file,
    /// `<id>-<version>.jar`, which holds its own name and is vouched for by its SHA-256.
    StandInRepository& add_mod(const std::string& id,
                               const std::vector<ModRelease>& releases = {ModRelease{}},
                               pkg::PackageFlags flags = {});

    /// Serves a file for an addon, and returns its `file_url`.
    std::string add_file(const std::string& name, std::string contents);
    std::string file_url(const std::string& name) const { return url_ + "/files/" + name; }

private:
    StandInRepository& add(const std::string& id, std::string text, pkg::RepoPkgEntry entry);
    StandInRepository& publish();

    StandInWeb& web_;
    std::string url_;
    pkg::RepoIndex index_;
};

} // namespace zorv::test
