#pragma once

#include "base/digest.h"
#include "base/text.h"
#include "configuration_fixture.h"
#include "launcher/instances/lockfile.h"
#include "launcher/packages/package_installation.h"
#include "launcher/packages/prompts.h"
#include "pkg/registry.h"
#include "support/net/stand_in_web.h"

#include <map>

namespace zorv::launcher {

/// A Fabric instance of 1.21, and one repository whose packages a test publishes.
class InstallationFixture : public ConfigurationFixture {
protected:
    // Answers queries from a map that tests may change between installs. An unknown package gives
    // an empty result, not an error.
    struct Repository : pkg::PackageRepository {
        using PackageRepository::PackageRepository;

        std::optional<pkg::RepoQueryResult> query(const std::string& package, const Job&) override {
            const auto found = packages.find(package);
            return found == packages.end() ? std::nullopt : std::optional{found->second};
        }

        std::map<std::string, pkg::RepoQueryResult> packages;
    };

    /// By file name, what each file holds.
    using Files = std::map<std::string, std::string>;

    InstallationFixture() {
        // The instance is filled in directly and not built from settings, so none of the checks on
        // settings apply to it.
        instance.id = "main";
        instance.game_dir = game;
    }

    void publish(const std::string& id, const std::string& text, pkg::PackageFlags flags = {}) {
        using enum pkg::PackageContentType;
        // Text that begins with a brace is taken as declarative and other text as a script, so a
        // declarative package must not start with a space. Publishing an id again replaces the
        // package.
        repository->packages[id] = {
            pkg::InlinePackage{text}, text.starts_with('{') ? Declarative : Script, std::move(flags)};
    }

    /// Serves a file, and returns the keys with which an addon version names it.
    std::string served(const std::string& name, const std::string& contents) {
        // The digest is both the address and the expected hash. Changed contents therefore get a
        // new address, and older files stay available beside them.
        const auto digest = hex_digest(DigestKind::Sha256, contents);
        web.serve("https://cdn.example/" + digest, contents);
        // Returns bare keys without braces around them, so that the caller can add others, such as
        // versions, to the same object.
        return fmt::format(
            R"("filename": "{0}", "url": "https://cdn.example/{1}", "hashes": {{"sha256": "{1}"}})",
            name,
            digest);
    }

    /// Has the releases 1 and 2, whose files "<id>-1.jar" and "<id>-2.jar" hold "<id> 1" and "<id> 2".
    void publish_mod(const std::string& id, const std::string& relations = "") {
        // `relations` is pasted between braces, so it is passed without its own; left empty, it
        // gives an empty object.
        publish(id,
                fmt::format(R"({{"properties": {{"content_versions": ["1", "2"]}}, "relations": {{{}}},
            "addons": {{"addon": {{"kind": "mod", "versions": [
                {{"content_versions": "1", "version": "1", {}}}, {{"content_versions": "2", "version": "2", {}}}]}}}}}})",
                            relations,
                            served(id + "-1.jar", id + " 1"),
                            served(id + "-2.jar", id + " 2")));
    }

    /// Has one addon, with these versions.
    void publish_addon(const std::string& id, std::string_view kind,
                       const std::vector<std::string>& versions) {
        // The separator closes one object and opens the next: versions `a` and `b` become `[{a},
        // {b}]`.
        publish(id,
                fmt::format(R"({{"addons": {{"addon": {{"kind": "{}", "versions": [{{{}}}]}}}}}})",
                            kind,
                            join(versions, "}, {")));
    }

    void want(std::initializer_list<std::string_view> requests) {
        // The new list replaces the old one, so a package left out of the next call is no longer
        // wanted.
        instance.packages.clear();
        for (const auto request : requests)
            instance.packages.push_back({.req = PkgRequest::parse(request)});
    }

    /// Runs `work` on a fresh registry, as every operation does, and returns its failure.
    std::string with_services(const std::function<void(const PackageServices&)>& work) {
        pkg::PkgRegistry registry{{repository}};
        return test::failure_of([&] { work({registry, plugins, paths, client, prompts}); });
    }

    std::string try_install(UpdateDepth depth = UpdateDepth::Full, bool confirm = true) {
        output = {};
        // Has to follow the reset, which would otherwise discard the answer.
        output.answer_yes_no(confirm);
        return with_services([&](const PackageServices& services) {
            install_instance_packages(instance, constants, services, depth, output.job());
        });
    }

    // `ASSERT_EQ` leaves only this function when it fails. The calling test is marked as failed
    // but runs on.
    void install(UpdateDepth depth = UpdateDepth::Full) { ASSERT_EQ(try_install(depth), "no failure"); }

    /// As `try_install`, from other repositories than the fixture's own.
    std::string try_install_from(std::vector<std::shared_ptr<pkg::PackageRepository>> repositories) {
        output = {};
        output.answer_yes_no(true);
        pkg::PkgRegistry registry{std::move(repositories)};
        return test::failure_of([&] {
            install_instance_packages(instance,
                                      constants,
                                      {registry, plugins, paths, client, prompts},
                                      UpdateDepth::Full,
                                      output.job());
        });
    }

    Files files_in(const fs::path& folder) const {
        Files files;
        // With an error code, a folder that does not exist gives an empty map and no exception, so
        // tests can also expect that nothing was installed.
        std::error_code missing;
        for (const auto& entry : fs::directory_iterator{game / folder, missing})
            files[to_utf8(entry.path().filename())] = read_file(entry.path());
        return files;
    }

    // Opens the lockfile anew on every call, so changes made by the latest install are seen.
    InstanceLockfileContents locked() const { return InstanceLockfile::open(instance, paths).contents(); }

    test::StandInWeb web;
    net::HttpClient client;
    ReportedPackagePrompts prompts{output.job()};
    std::shared_ptr<Repository> repository = std::make_shared<Repository>("test");
    // Declared ahead of `instance`, whose game folder the constructor sets from it.
    const fs::path game = profile.root() / "game";
    Instance instance;
    pkg::EvalConstants constants{
        .version = "1.21", .version_list = {"13w24a", "1.20", "1.21"}, .loader = Loader::Fabric};
};

} // namespace zorv::launcher
