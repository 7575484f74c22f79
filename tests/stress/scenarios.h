#pragma once

#include "e2e/program_user.h"
#include "support/pkg/stand_in_repository.h"

#include <map>

// A scenario lays out a new profile when it is made. Its `command` is the work to be disturbed, and
// `expect_recovery` checks that nothing was lost and that the next launch succeeds unaided.

namespace zorv::test {

/// By path, what each file holds.
using Files = std::map<std::string, std::string>;

/// Runs one of the window's operations: see driver.cpp.
platform::Command driver(std::string action, std::string instance = "main");

/// The real program, for a player who has a world but has not signed in or installed anything.
class FirstInstall : public ProgramUser {
public:
    /// Its games end at once, and so do its launches, which follow them.
    static constexpr std::string_view settings = R"({"launch": {"args": {"game": "--exit"}}})";

    FirstInstall();

    platform::Command command() const { return launch_command(); }
    void expect_recovery();

private:
    void expect_whole_downloads(bool all_of_them) const;

    std::string config_;
};

/// Mods are added, removed, replaced under another name and replaced under the same one.
class PackageUpdate : public ProgramUser {
public:
    PackageUpdate();

    platform::Command command() const { return driver("update"); }
    /// Every other time, the player first thinks better of the change.
    void expect_recovery();
    void expect_updated_mods() const;

private:
    void want(std::string_view packages) const;
    Files mods() const;

    StandInRepository shop_{web};
};

class ConfigSave : public ProgramUser {
public:
    ConfigSave();

    platform::Command command() const { return driver("add", "added"); }
    void expect_recovery();
    std::vector<std::string> instance_ids() const;

private:
    std::string config_;
};

} // namespace zorv::test
