#pragma once

#include "auth/profile.h"
#include "base/json/form.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What is exchanged with plugins that provide kinds of account.

namespace zorv::plugin {

struct AccountTypeInfo {
    std::string id;
    std::string name;
    std::string color;
};

struct HandleAuthArg {
    std::string account_id;
    std::string account_type;
};

struct HandleAuthResult {
    bool handled = false;
    std::optional<auth::MinecraftUserProfile> profile;
};

struct GetAccountCosmeticsArg {
    std::string id;
    std::string kind;
};

struct GetAccountCosmeticsResult {
    std::vector<auth::Skin> skins;
    std::vector<auth::Cape> capes;
};

struct UploadSkinArg {
    std::string id;
    std::string kind;
    std::vector<std::uint8_t> data;
    auth::SkinVariant variant = auth::SkinVariant::Classic;
};

struct ActivateCapeArg {
    std::string id;
    std::string kind;
    std::optional<std::string> cape;
};

json::Form<AccountTypeInfo> describe(json::Tag<AccountTypeInfo>);
json::Form<HandleAuthArg> describe(json::Tag<HandleAuthArg>);
json::Form<HandleAuthResult> describe(json::Tag<HandleAuthResult>);
json::Form<GetAccountCosmeticsArg> describe(json::Tag<GetAccountCosmeticsArg>);
json::Form<GetAccountCosmeticsResult> describe(json::Tag<GetAccountCosmeticsResult>);
json::Form<UploadSkinArg> describe(json::Tag<UploadSkinArg>);
json::Form<ActivateCapeArg> describe(json::Tag<ActivateCapeArg>);

} // namespace zorv::plugin
