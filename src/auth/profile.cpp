#include "auth/profile.h"

#include "base/json/choice.h"
#include "base/json/record.h"

namespace zorv::auth {

json::Form<CosmeticState> describe(json::Tag<CosmeticState>) {
    using enum CosmeticState;
    return json::enumeration<CosmeticState>("CosmeticState", {{"ACTIVE", Active}, {"INACTIVE", Inactive}});
}

json::Form<SkinVariant> describe(json::Tag<SkinVariant>) {
    using enum SkinVariant;
    return json::enumeration<SkinVariant>("SkinVariant", {{"CLASSIC", Classic}, {"SLIM", Slim}});
}

json::Form<Cosmetic> describe(json::Tag<Cosmetic>) {
    return json::record("Cosmetic",
                        json::required("id", &Cosmetic::id),
                        json::optional("url", &Cosmetic::url),
                        json::optional("path", &Cosmetic::path),
                        json::required("state", &Cosmetic::state));
}

json::Form<Skin> describe(json::Tag<Skin>) {
    return json::record("Skin", json::required("variant", &Skin::variant), json::flattened(&Skin::cosmetic));
}

json::Form<Cape> describe(json::Tag<Cape>) {
    return json::record("Cape", json::required("alias", &Cape::alias), json::flattened(&Cape::cosmetic));
}

json::Form<MinecraftUserProfile> describe(json::Tag<MinecraftUserProfile>) {
    return json::record("MinecraftUserProfile",
                        json::required("name", &MinecraftUserProfile::name),
                        json::required("id", &MinecraftUserProfile::id),
                        json::required("skins", &MinecraftUserProfile::skins),
                        json::required("capes", &MinecraftUserProfile::capes));
}

} // namespace zorv::auth
