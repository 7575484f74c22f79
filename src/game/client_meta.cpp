/*
 * Tells the JSON layer how a version's document maps onto the structs, with one form per type,
 * chosen by the type in the tag. The form of ClientMeta draws in the others through its fields,
 * and it is the only one that the header declares. A required key must be present for its record
 * to be read; an absent optional one leaves its field empty.
 */
#include "game/client_meta.h"

#include "base/json/choice.h"
#include "base/json/record.h"

namespace zorv::game {

json::Form<ConditionalArguments> describe(json::Tag<ConditionalArguments>) {
    return json::record("ConditionalArguments",
                        json::required("rules", &ConditionalArguments::rules),
                        json::required("value", &ConditionalArguments::value));
}

// No key in the JSON names the alternative, so the value's shape decides: a bare string is a plain
// argument, an object with "rules" and "value" a conditional one.
json::Form<ArgumentItem> describe(json::Tag<ArgumentItem>) {
    return json::untagged<ArgumentItem>("ArgumentItem");
}

json::Form<NewArguments> describe(json::Tag<NewArguments>) {
    return json::record("NewArguments",
                        json::required("jvm", &NewArguments::jvm),
                        json::required("game", &NewArguments::game));
}

// An object with "jvm" and "game" becomes NewArguments, a bare string the single line of older
// versions.
json::Form<Arguments> describe(json::Tag<Arguments>) {
    return json::untagged<Arguments>("Arguments");
}

json::Form<AssetIndexInfo> describe(json::Tag<AssetIndexInfo>) {
    return json::record("AssetIndexInfo",
                        json::required("url", &AssetIndexInfo::url),
                        json::optional("sha1", &AssetIndexInfo::sha1),
                        json::optional("size", &AssetIndexInfo::size))
        .array_form_of_first(1);
}

json::Form<DownloadInfo> describe(json::Tag<DownloadInfo>) {
    return json::record("DownloadInfo",
                        json::required("url", &DownloadInfo::url),
                        json::optional("sha1", &DownloadInfo::sha1),
                        json::optional("size", &DownloadInfo::size))
        .array_form_of_first(2);
}

json::Form<Downloads> describe(json::Tag<Downloads>) {
    return json::record("Downloads",
                        json::required("client", &Downloads::client),
                        json::optional("server", &Downloads::server));
}

json::Form<JavaInfo> describe(json::Tag<JavaInfo>) {
    return json::record("JavaInfo", json::required("majorVersion", &JavaInfo::major_version));
}

json::Form<ClientLogInfo> describe(json::Tag<ClientLogInfo>) {
    return json::record("ClientLogInfo",
                        json::required("argument", &ClientLogInfo::argument),
                        json::required("file", &ClientLogInfo::file));
}

json::Form<LogInfo> describe(json::Tag<LogInfo>) {
    return json::record("LogInfo", json::required("client", &LogInfo::client));
}

// Either key fills the one field: "arguments" brings the object, "minecraftArguments" the single
// line, and the variant's form takes both. A document without "javaVersion" still reads, and
// java_major_version() then gives 8.
json::Form<ClientMeta> describe(json::Tag<ClientMeta>) {
    return json::record("ClientMeta",
                        json::required("arguments", &ClientMeta::arguments).alias("minecraftArguments"),
                        json::optional("assetIndex", &ClientMeta::asset_index),
                        json::optional("assets", &ClientMeta::assets),
                        json::optional("downloads", &ClientMeta::downloads),
                        json::optional("javaVersion", &ClientMeta::java_version),
                        json::required("libraries", &ClientMeta::libraries),
                        json::required("mainClass", &ClientMeta::main_class),
                        json::optional("logging", &ClientMeta::logging));
}

} // namespace zorv::game
