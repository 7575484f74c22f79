#pragma once

#include "common/paths.h"
#include "support/platform/scoped_variable.h"
#include "support/platform/temporary_folder.h"

#include <list>

namespace zorv::test {

/// A user who has never run the launcher: while this lives, the environment (which child programs
/// inherit) points the home folder and all that derives from it into a temporary folder, and names no
/// desktop session, whose secret store every test would share.
class ThrowawayProfile {
public:
    ThrowawayProfile();
    ThrowawayProfile(const ThrowawayProfile&) = delete;
    ThrowawayProfile& operator=(const ThrowawayProfile&) = delete;
    /// Puts the environment back as it found it.
    ~ThrowawayProfile();

    /// The temporary folder, where a test may also put files of its own.
    const fs::path& root() const { return folder_.path(); }
    fs::path home() const { return root() / "home"; }
    fs::path downloads() const { return home() / "Downloads"; }
    /// What `Paths::discover` gives, already created.
    const Paths& paths() const { return paths_; }

private:
    TemporaryFolder folder_;
    std::list<ScopedVariable> variables_;
    Paths paths_;
};

} // namespace zorv::test
