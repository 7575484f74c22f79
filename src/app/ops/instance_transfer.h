#pragma once

#include "app/operation.h"
#include "plugin/documents/transfer_formats.h"

namespace zorv::app {

struct FetchTransferFormats {
    static constexpr auto depends_on = InvalidateTarget::Plugins;
    std::vector<plugin::InstanceTransferFormat> run(Context& context) const;
    bool operator==(const FetchTransferFormats&) const = default;
};

struct ImportInstance {
    std::string format;
    std::string id;
    std::string path;
    std::optional<Side> side{};

    void run(Context& context) const;
    Reporting reporting() const {
        return {.task = TaskKind{TaskKind::ImportInstance}, .changes = InvalidateTarget::Items};
    }
};

struct ExportInstance {
    std::string id;
    std::string format;
    std::string path;

    void run(Context& context) const;
    Reporting reporting() const { return {.task = TaskKind{TaskKind::ExportInstance}}; }
};

/// The names of the instances that a format could take over.
struct CheckMigration {
    std::string format;

    static constexpr auto depends_on = InvalidateTarget::Plugins;
    std::vector<std::string> run(Context& context) const;
    bool operator==(const CheckMigration&) const = default;
};

struct MigrateInstances {
    std::string format;
    /// All of them, when empty.
    std::vector<std::string> instances{};
    bool link = false;

    void run(Context& context) const;
    Reporting reporting() const {
        return {.task = TaskKind{TaskKind::MigrateInstances}, .changes = InvalidateTarget::Items};
    }
};

} // namespace zorv::app
