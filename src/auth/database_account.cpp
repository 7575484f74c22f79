/*
 * Seals and opens the secret part of a stored login, and maps the entry to JSON. An entry with a
 * passkey is encrypted in blocks under a key pair derived from it; one without is protected for
 * the current user through a key file in the auth folder. The kind of value held in the variant
 * records which way was taken, and each reader accepts only the kinds it can open. Sealing never
 * asks the player anything, while opening an entry with a passkey does.
 */
#include "auth/database_account.h"

#include "auth/passkey.h"
#include "base/digest.h"
#include "base/error.h"
#include "base/json/choice.h"
#include "base/json/record.h"
#include "platform/data_protection.h"

#include <algorithm>
#include <system_error>

namespace zorv::auth {
namespace {

constexpr int passkey_attempts = 3;

// Protecting, unprotecting and logging all take the path from here, since a login can only be
// opened with the key that sealed it.
fs::path user_key_file(const fs::path& auth_folder) {
    return auth_folder / "protection.key";
}

std::string decode(const std::string& digits) {
    auto bytes = from_hex(digits);
    if (!bytes)
        throw Error{"Failed to deserialize hex of sensitive account info"};
    return *std::move(bytes);
}

// Decrypting and parsing fail under separate contexts, so that an error tells a key problem from
// damaged contents.
template <class Decrypt>
SensitiveAccountInfo read_decrypted(const Decrypt& decrypt) {
    const std::string text = with_context("Failed to decrypt sensitive account info", decrypt);
    return with_context("Failed to deserialize sensitive account info",
                        [&] { return json::read_text<SensitiveAccountInfo>(text); });
}

// Takes a raw login as it is and opens a protected one. A logged-out entry and one encrypted under
// a passkey both end in the error below.
SensitiveAccountInfo read_as_user(const SensitiveAccountInfoSerialized& stored, const fs::path& auth_folder) {
    if (const auto* raw = std::get_if<SensitiveAccountInfo>(&stored))
        return *raw;
    const auto* digits = std::get_if<ProtectedInfo>(&stored);
    if (!digits)
        throw Error{"Sensitive info is encrypted, not raw"};
    const auto sealed = decode(*digits);
    return read_decrypted([&] {
        try {
            return platform::unprotect_for_user(sealed, user_key_file(auth_folder));
        } catch (const std::system_error& error) {
            // Only this code is reworded for the player; other system errors pass on unchanged.
            if (error.code() != std::errc::bad_message)
                throw;
            // Said so that the player knows what to do; the stored logins stay as they are.
            throw Error{
                "The logins cannot be opened here: they were protected for another user or on another "
                "machine, or their key is gone. Signing in again makes new ones"};
        }
    });
}

// Unlike read_as_user, refuses a raw login: an entry with a passkey must hold encrypted blocks.
// Their order is kept from the file to the decryption.
SensitiveAccountInfo read_with_key(const SensitiveAccountInfoSerialized& stored, const PasskeyKey& key) {
    const auto* encrypted = std::get_if<EncryptedInfo>(&stored);
    if (!encrypted)
        throw Error{"Sensitive account info is raw or empty"};
    std::vector<std::string> blocks(encrypted->size());
    std::ranges::transform(*encrypted, blocks.begin(), decode);
    return read_decrypted([&] { return key.decrypt(blocks); });
}

// Checks a typed passkey without touching the encrypted login: the key derived from it must have
// the same stored form as the key kept in the entry. Only the derived key is returned, as it is
// the one that can decrypt.
PasskeyKey matching_key(std::string_view typed, const PasskeyInfo& passkey) {
    auto key = with_context("Failed to generate private key from input passkey",
                            [&] { return PasskeyKey::derive(typed); });
    const auto stored = with_context("Failed to get stored public key",
                                     [&] { return PasskeyKey::from_stored(passkey.public_key); });
    if (key.stored_form() != stored.stored_form())
        throw Error{"Passkey did not match"};
    return key;
}

PasskeyKey ask_for_key(const std::string& id, const PasskeyInfo& passkey, SignInPrompts& prompts,
                       const Job& job) {
    const auto question =
        MessageContents::simple(fmt::format("Please enter the passkey for the account '{}'", id));
    // A prompt that fails uses up a try just as a wrong passkey does, so the loop ends after three
    // rounds whatever happens.
    for (int tries = 0; tries < passkey_attempts; ++tries) {
        std::string typed;
        if (const auto failure =
                attempt([&] { typed = prompts.prompt_account_passkey(question, id, job.stop); })) {
            log_dropped_failure("a passkey that could not be asked for counts as a wrong one", *failure);
            continue;
        }
        try {
            // A match leaves the loop at once; an Error is shown and the next round asks again.
            return matching_key(typed, passkey);
        } catch (const Error& error) {
            job.output.show(TextKind::Error, error.message());
        }
    }
    throw Error::for_player("Passkey authentication failed; max attempts exceeded");
}

} // namespace

void log_user_protection(const fs::path& auth_folder, LauncherOutput& output) {
    ignore_failure("where the key failed to be found, the protection that follows says why", [&] {
        output.show(TextKind::Simple,
                    "Logins: " + platform::user_protection_in_use(user_key_file(auth_folder)),
                    MessageLevel::Debug);
    });
}

void DatabaseAccount::set_sensitive_info(const SensitiveAccountInfo& info, const fs::path& auth_folder) {
    // The stored public key is enough to encrypt, so a refreshed login can be saved without asking
    // for the passkey again.
    std::optional<PasskeyKey> key;
    if (passkey)
        key = with_context("Failed to get account public key",
                           [&] { return PasskeyKey::from_stored(passkey->public_key); });

    // Assigned only once sealing has succeeded, so a failure leaves the old value in place. This
    // order also matters because edit_database passes an info that lives inside this very field:
    // it is turned into text before being replaced.
    sensitive =
        with_context("Failed to encrypt sensitive account info", [&]() -> SensitiveAccountInfoSerialized {
            const auto text = json::to_text(info);
            // A single string marks a login protected for the user; the vector returned further
            // down marks one under a passkey.
            if (!key)
                return to_hex(platform::protect_for_user(text, user_key_file(auth_folder)));
            EncryptedInfo blocks = key->encrypt(text);
            std::ranges::transform(blocks, blocks.begin(), to_hex);
            return blocks;
        });
}

SensitiveAccountInfo DatabaseAccount::get_sensitive_info(const fs::path& auth_folder, SignInPrompts& prompts,
                                                         const Job& job) const {
    if (!passkey) {
        log_user_protection(auth_folder, job.output);
        return with_context("Failed to get sensitive account info without key",
                            [&] { return read_as_user(sensitive, auth_folder); });
    }

    const auto key =
        with_context("Failed to get key", [&] { return ask_for_key(id, *passkey, prompts, job); });
    auto info = with_context("Failed to get sensitive account info using key",
                             [&] { return read_with_key(sensitive, key); });
    // Told only after the login has been decrypted and parsed, so a right passkey over damaged
    // contents is not announced as accepted.
    prompts.passkey_accepted(id);
    job.output.show(TextKind::Success, msg::PasskeyAccepted);
    return info;
}

json::Form<SensitiveAccountInfo> describe(json::Tag<SensitiveAccountInfo>) {
    using Info = SensitiveAccountInfo;
    // An array in its place is the encrypted form.
    return json::record("SensitiveAccountInfo",
                        json::optional("refresh_token", &Info::refresh_token),
                        json::optional("xbox_uid", &Info::xbox_uid),
                        json::optional("keypair", &Info::keypair),
                        json::optional("access_token", &Info::access_token),
                        json::optional("access_token_expires", &Info::access_token_expires))
        .without_array_form();
}

// No tag names the kind, so the JSON shape has to tell: an object is a raw login, an array
// encrypted blocks, a string protected digits.
json::Form<SensitiveAccountInfoSerialized> describe(json::Tag<SensitiveAccountInfoSerialized>) {
    return json::untagged<SensitiveAccountInfoSerialized>("SensitiveAccountInfoSerialized");
}

json::Form<PasskeyInfo> describe(json::Tag<PasskeyInfo>) {
    return json::record("PasskeyInfo", json::required("public_key", &PasskeyInfo::public_key));
}

// Only the passkey may be absent, and its absence is what sends the entry down the path without a
// question.
json::Form<DatabaseAccount> describe(json::Tag<DatabaseAccount>) {
    return json::record("DatabaseAccount",
                        json::required("id", &DatabaseAccount::id),
                        json::required("username", &DatabaseAccount::username),
                        json::required("uuid", &DatabaseAccount::uuid),
                        json::required("expires", &DatabaseAccount::expires),
                        json::required("sensitive", &DatabaseAccount::sensitive),
                        json::optional("passkey", &DatabaseAccount::passkey));
}

} // namespace zorv::auth
