#pragma once

#include "auth/account.h"
#include "base/json/form.h"
#include "config/instance_config.h"
#include "config/language.h"
#include "config/template_config.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zorv::config {

struct AccountConfig {
    /// `auth::microsoft_kind`, or a kind that a plugin defines.
    std::string kind{auth::microsoft_kind};

    /// Written as `{"type": kind}`, because the player wrote it so.
    bool object_form = false;

    bool operator==(const AccountConfig&) const = default;
};

/// A package repository: remote if it has a `url`, else local.
struct RepoDeser {
    std::string id;
    std::optional<std::string> url;
    std::optional<std::string> path;
    bool disable = false;

    bool operator==(const RepoDeser&) const = default;
};

struct RepositoriesDeser {
    /// Asked before the built-in repositories.
    std::vector<RepoDeser> preferred;
    /// Asked after them.
    std::vector<RepoDeser> backup;

    bool operator==(const RepositoriesDeser&) const = default;
};

struct PrefDeser {
    RepositoriesDeser repositories;
    Language language = Language::Persian;

    bool operator==(const PrefDeser&) const = default;
};

/// Instance ids by group name.
using InstanceGroups = std::map<std::string, std::vector<std::string>, std::less<>>;

/// The main configuration file as it is written: nothing checked, inherited or added by plugins.
struct ConfigDeser {
    std::map<std::string, AccountConfig, std::less<>> accounts;
    std::optional<std::string> default_account;
    InstanceConfigs instances;
    InstanceGroups instance_groups;
    TemplateConfigs templates;
    /// The parent of every template that names none.
    std::optional<TemplateConfig> base_template;
    PrefDeser preferences;

    bool operator==(const ConfigDeser&) const = default;
};

json::Form<AccountConfig> describe(json::Tag<AccountConfig>);
json::Form<RepoDeser> describe(json::Tag<RepoDeser>);
json::Form<RepositoriesDeser> describe(json::Tag<RepositoriesDeser>);
json::Form<PrefDeser> describe(json::Tag<PrefDeser>);
json::Form<ConfigDeser> describe(json::Tag<ConfigDeser>);

} // namespace zorv::config
