#include "plugin/documents/account_services.h"

#include "base/json/record.h"

namespace zorv::plugin {

json::Form<AccountTypeInfo> describe(json::Tag<AccountTypeInfo>) {
    using T = AccountTypeInfo;
    return json::record("AccountTypeInfo",
                        json::defaulted("id", &T::id),
                        json::defaulted("name", &T::name),
                        json::defaulted("color", &T::color));
}

json::Form<HandleAuthArg> describe(json::Tag<HandleAuthArg>) {
    using T = HandleAuthArg;
    return json::record("HandleAuthArg",
                        json::required("account_id", &T::account_id),
                        json::required("account_type", &T::account_type));
}

json::Form<HandleAuthResult> describe(json::Tag<HandleAuthResult>) {
    using T = HandleAuthResult;
    return json::record(
        "HandleAuthResult", json::defaulted("handled", &T::handled), json::defaulted("profile", &T::profile));
}

json::Form<GetAccountCosmeticsArg> describe(json::Tag<GetAccountCosmeticsArg>) {
    using T = GetAccountCosmeticsArg;
    return json::record(
        "GetAccountCosmeticsArg", json::required("id", &T::id), json::required("kind", &T::kind));
}

json::Form<GetAccountCosmeticsResult> describe(json::Tag<GetAccountCosmeticsResult>) {
    using T = GetAccountCosmeticsResult;
    return json::record("GetAccountCosmeticsResult",
                        json::defaulted("skins", &T::skins),
                        json::defaulted("capes", &T::capes));
}

json::Form<UploadSkinArg> describe(json::Tag<UploadSkinArg>) {
    using T = UploadSkinArg;
    return json::record("UploadSkinArg",
                        json::required("id", &T::id),
                        json::required("kind", &T::kind),
                        json::required("data", &T::data),
                        json::required("variant", &T::variant));
}

json::Form<ActivateCapeArg> describe(json::Tag<ActivateCapeArg>) {
    using T = ActivateCapeArg;
    return json::record("ActivateCapeArg",
                        json::required("id", &T::id),
                        json::required("kind", &T::kind),
                        json::optional("cape", &T::cape));
}

} // namespace zorv::plugin
