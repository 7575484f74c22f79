/*
 * Maps the documents for custom Java installations to JSON records. The install argument requires
 * all its keys, while the type info and the install result default theirs.
 */
#include "plugin/documents/java_services.h"

#include "base/json/record.h"

namespace zorv::plugin {

json::Form<JavaTypeInfo> describe(json::Tag<JavaTypeInfo>) {
    using T = JavaTypeInfo;
    return json::record("JavaTypeInfo",
                        json::defaulted("id", &T::id),
                        json::defaulted("name", &T::name),
                        json::defaulted("color", &T::color));
}

// The major version is text, not a number, so it is written as a JSON string.
json::Form<InstallCustomJavaArg> describe(json::Tag<InstallCustomJavaArg>) {
    using T = InstallCustomJavaArg;
    return json::record("InstallCustomJavaArg",
                        json::required("kind", &T::kind),
                        json::required("major_version", &T::major_version),
                        json::required("update_depth", &T::update_depth));
}

// Missing keys leave empty strings, so the caller has to check for an empty path before using it.
json::Form<InstallCustomJavaResult> describe(json::Tag<InstallCustomJavaResult>) {
    using T = InstallCustomJavaResult;
    return json::record("InstallCustomJavaResult",
                        json::defaulted("path", &T::path),
                        json::defaulted("version", &T::version));
}

} // namespace zorv::plugin
