#include "config/written_config.h"

#include "base/json/choice.h"
#include "base/json/record.h"

namespace zorv::config {
namespace {

/// Like every named value, the one built-in kind may also be given as `{"microsoft": null}`.
std::string read_account_kind(const json::Value& value) {
    if (value == json::Object{{std::string{auth::microsoft_kind}, nullptr}})
        return std::string{auth::microsoft_kind};
    return json::expect_string(value);
}

} // namespace

json::Form<AccountConfig> describe(json::Tag<AccountConfig>) {
    const json::Form<AccountConfig> object =
        json::record(
            "AccountConfig",
            json::required("type", &AccountConfig::kind).with({read_account_kind, json::write<std::string>}))
            .without_array_form();
    const auto read_plain = [](const json::Value& value) { return AccountConfig{read_account_kind(value)}; };
    const auto read_object = [=](const json::Value& value) {
        return AccountConfig{object.read(value).kind, true};
    };
    return {[=](const json::Value& value) {
                return json::first_fit<AccountConfig>(value, "AccountConfig", read_plain, read_object);
            },
            [=](const AccountConfig& account) {
                return account.object_form ? object.write(account) : json::Value{account.kind};
            }};
}

json::Form<RepoDeser> describe(json::Tag<RepoDeser>) {
    return json::record("RepoDeser",
                        json::required("id", &RepoDeser::id),
                        json::optional("url", &RepoDeser::url).omit_when_empty(),
                        json::optional("path", &RepoDeser::path).omit_when_empty(),
                        json::defaulted("disable", &RepoDeser::disable));
}

json::Form<RepositoriesDeser> describe(json::Tag<RepositoriesDeser>) {
    return json::record("RepositoriesDeser",
                        json::defaulted("preferred", &RepositoriesDeser::preferred).omit_when_empty(),
                        json::defaulted("backup", &RepositoriesDeser::backup).omit_when_empty());
}

json::Form<PrefDeser> describe(json::Tag<PrefDeser>) {
    return json::record("PrefDeser",
                        json::defaulted("repositories", &PrefDeser::repositories),
                        json::defaulted("language", &PrefDeser::language));
}

json::Form<ConfigDeser> describe(json::Tag<ConfigDeser>) {
    return json::record(
        "ConfigDeser",
        json::defaulted("accounts", &ConfigDeser::accounts).alias("users"),
        json::defaulted("default_account", &ConfigDeser::default_account).alias("default_user"),
        json::defaulted("instances", &ConfigDeser::instances),
        json::defaulted("instance_groups", &ConfigDeser::instance_groups),
        json::defaulted("templates", &ConfigDeser::templates).alias("profiles"),
        json::defaulted("base_template", &ConfigDeser::base_template).alias("global_profile"),
        json::defaulted("preferences", &ConfigDeser::preferences));
}

} // namespace zorv::config
