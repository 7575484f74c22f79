#pragma once

#include "common/job.h"
#include "launcher/packages/change.h"
#include "pkg/resolution_error.h"

#include <stop_token>
#include <string_view>
#include <vector>

namespace zorv::launcher {

/// What changing an instance's packages shows the player beside its messages, and asks of them. May be
/// called from several threads at once; a question blocks until it is answered or its stop token is
/// triggered.
class PackagePrompts {
public:
    virtual ~PackagePrompts() = default;

    virtual void display_resolution_error(const pkg::ResolutionError& error,
                                          std::string_view instance_id) = 0;
    /// Whether the changes to the packages of one instance may go ahead.
    virtual bool confirm_package_changes(const std::vector<PackageChange>& changes,
                                         std::string_view instance_id, const std::stop_token& stop) = 0;

protected:
    PackagePrompts() = default;
    PackagePrompts(const PackagePrompts&) = default;
    PackagePrompts& operator=(const PackagePrompts&) = default;
};

/// Shows the error and lists the changes among the job's messages, then asks the job's questions for a yes,
/// defaulting to no.
class ReportedPackagePrompts final : public PackagePrompts {
public:
    explicit ReportedPackagePrompts(const Job& job) : output_{job.output}, questions_{job.questions} {}

    void display_resolution_error(const pkg::ResolutionError& error, std::string_view instance_id) override;
    bool confirm_package_changes(const std::vector<PackageChange>& changes, std::string_view instance_id,
                                 const std::stop_token& stop) override;

private:
    LauncherOutput& output_;
    Questions& questions_;
};

} // namespace zorv::launcher
