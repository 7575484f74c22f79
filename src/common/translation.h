/*
 * Declares the progress and status texts once, as a list macro, and expands that list into
 * matching C++ names. One expansion makes the keys, and a second makes a typed constant per key
 * that carries the key, its placeholder names and its texts. `default_text` reads a table made
 * from the same rows, so it returns the English text that the constant holds. Since a row feeds
 * all the expansions, a text is added, renamed or dropped in one place. The last column is empty
 * throughout the list, and the table leaves it out.
 */
#pragma once

#include "common/declared_message.h"

#include <cstdint>
#include <string_view>

namespace zorv {

// The progress and status texts of the work below the window, which ask their output for them by key. A key's
// number is its place in this list, so a new text goes at the end.
// clang-format off
#define ZORV_OUTPUT_MESSAGES(M) \
    M(NoticeLabel, (), "Notice", "") \
    M(WarningLabel, (), "Warning", "") \
    M(ErrorLabel, (), "Error", "") \
    M(StartResolvingDependencies, (), "Downloading packages and resolving dependencies", "") \
    M(DependenciesResolved, (), "Dependencies resolved", "") \
    M(StartAcquiringAddons, (), "Acquiring addons", "") \
    M(AddonsAcquired, (), "Addons acquired", "") \
    M(StartInstallingPackages, (), "Installing packages", "") \
    M(PackagesInstalled, ("count"), "Installed %count packages", "") \
    M(PackageOutOfDate, ("pkg"), "Package %pkg has been flagged as out of date", "") \
    M(PackageDeprecated, ("pkg"), "Package %pkg has been flagged as deprecated", "") \
    M(PackageInsecure, ("pkg"), "Package %pkg has been flagged as insecure", "") \
    M(PackageMalicious, ("pkg"), "Package %pkg has been flagged as malicious", "") \
    M(PackageSupportHeader, (), "Packages to consider supporting", "") \
    M(StartUpdatingPackages, (), "Updating packages", "") \
    M(AllPackagesInstalled, (), "All packages installed", "") \
    M(StartCheckingProxyUpdates, (), "Checking for proxy updates", "") \
    M(ProxyUpdated, (), "Proxy updated", "") \
    M(StartRunningCommands, (), "Running commands", "") \
    M(FinishRunningCommands, (), "Finished running commands", "") \
    M(StartUpdatingInstance, ("inst"), "Updating instance %inst", "") \
    M(PreparingLaunch, (), "Preparing to launch", "") \
    M(Launching, (), "Launching!", "") \
    M(StoppingInstance, (), "Stopping instance", "") \
    M(InstanceStopped, ("code"), "Stopped (exit code %code)", "") \
    M(CoreRepoName, (), "Core", "") \
    M(CoreRepoDescription, (), "The built-in set of packages", "") \
    M(RepoVersionWarning, ("repo"), "Minimum Zorv Launcher version for repository %repo is higher than current installation", "") \
    M(OverwriteAddonFilePrompt, ("file"), "The existing file '%file' has the same path as an addon. Overwrite it?", "") \
    M(CustomInstructionsNotRecognized, (), "Package uses custom instructions that Zorv Launcher does not recognize", "") \
    M(Redownloading, (), "Redownloading", "") \
    M(AssetIndexFailed, (), "Failed to obtain asset index", "") \
    M(StartDownloadingAssets, ("count"), "Downloading %count assets", "") \
    M(AssetsDownloaded, (), "Assets downloaded", "") \
    M(AssetDownloaded, ("asset"), "Downloaded asset %asset", "") \
    M(StartDownloadingClientMeta, (), "Downloading client meta", "") \
    M(StartDownloadingLibraries, ("count"), "Downloading %count libraries", "") \
    M(LibrariesDownloaded, (), "Libraries downloaded", "") \
    M(LibraryDownloaded, ("lib"), "Downloaded library %lib", "") \
    M(StartExtractingNative, ("lib"), "Extracting native library %lib", "") \
    M(NativeExtracted, ("file"), "Extracted native file %file", "") \
    M(NoDefaultAccount, (), "Accounts are available but no default account is set", "") \
    M(NoAccountsAvailable, (), "No accounts are available", "") \
    M(ModificationNotSupported, ("mod"), "A plugin is needed to support %mod installation", "") \
    M(TemplateWithoutInstances, ("template"), "Template '%template' does not have any instances", "") \
    M(StartDownloadingVersionManifest, (), "Downloading version manifest", "") \
    M(StartDownloadingGameJar, ("side"), "Downloading %side jar", "") \
    M(GameJarDownloaded, ("side"), "%side jar downloaded", "") \
    M(StartCheckingJavaUpdates, (), "Checking for Java updates", "") \
    M(JavaUpdated, (), "Java updated", "") \
    M(JavaInstallFinished, (), "Java installation finished", "") \
    M(StartExtractingJava, (), "Extracting JRE", "") \
    M(StartRemovingJavaArchive, (), "Removing archive", "") \
    M(StartDownloadingGraalVm, (), "Downloading GraalVM", "") \
    M(StartDownloadingZulu, ("version"), "Downloading Azul Zulu JRE version %version", "") \
    M(StartDownloadingAdoptium, ("version"), "Downloading Adoptium Temurin JRE version %version", "") \
    M(PasskeyAccepted, (), "Passkey accepted", "") \
    M(TransferFeatureUnsupportedByFormat, ("feat"), "Transferring %feat is not supported by the format", "") \
    M(TransferFeatureUnsupportedByPlugin, ("feat"), "Transferring %feat is not supported by the plugin yet", "") \
    M(TransferFeatureModloader, (), "the modloader", "") \
    M(TransferFeatureMods, (), "mods", "") \
    M(TransferFeatureLaunchSettings, (), "launch settings", "") \
    M(AuthenticationSuccessful, (), "Authentication successful", "") \
    M(StartInstallingPlugin, ("plugin"), "Installing plugin %plugin", "") \
    M(PluginInstalled, (), "Plugin installed", "") \
    M(PluginAlreadyInstalled, ("plugin"), "Plugin %plugin is already installed, skipping", "") \
    M(StartExportingInstance, ("instance", "format", "plugin"), "Exporting instance '%instance' in format '%format' using plugin '%plugin'", "") \
    M(ExportPluginNoResult, (), "Export plugin did not return a result", "") \
    M(ExportFinished, (), "Export finished", "") \
    M(StartImportingInstance, ("instance", "format", "plugin"), "Importing instance '%instance' in format '%format' using plugin '%plugin'", "") \
    M(ImportPluginNoResult, (), "Import plugin did not return a result", "") \
    M(ImportFinished, (), "Import finished", "") \
    M(PluginFilesNotFound, ("plugin"), "Could not find files for plugin %plugin", "") \
    M(PluginDependencyMissing, ("dependency", "plugin"), "Dependency %dependency is missing for plugin %plugin", "") \
    M(PluginForNewerVersion, ("plugin"), "Plugin %plugin is made for a newer version of Zorv Launcher", "") \
    M(StartAuthenticating, (), "Authenticating", "") \
    M(Authenticated, (), "Authenticated", "") \
    M(AssetFailed, ("error"), "Asset failed to download:\n%error", "") \
    M(AssetsFailed, ("num"), "%num assets failed to download. Minecraft may not load properly.", "") \
    M(StartUpdatingVersion, ("version1", "version2"), "Updating instance from %version1 to %version2", "") \
    M(StartRemovingLoader, (), "Removing current loader from the instance", "") \
    M(UpdateFinished, (), "Finished update", "") \
    M(InvalidInstanceConfig, ("instance", "error"), "Configuration for instance '%instance' is invalid:\n%error", "") \
    M(ServerEulaNotice, (), "By creating a server instance, you agree to the terms of the Minecraft EULA", "") \
    M(StartMigratingInstances, ("format", "plugin"), "Importing instances using format '%format' and plugin '%plugin'", "") \
    M(MigrationFinished, (), "Migration finished", "") \
    M(NoTransferFormats, (), "No transfer formats available. Try installing some plugins.", "") \
    M(MigrationSourceNotFound, (), "Launcher was not found or no instances were available for migration.", "") \
    M(FilesVersionTooNew, ("current", "new"), "Zorv Launcher files are version %current, but you are running version %new. Please update to version %current.", "") \
    M(OnePackageInstalled, (), "Installed 1 package", "") \
    M(PackageForServersOnly, ("pkg"), "Package %pkg is for servers only, so nothing of it is installed in this client instance", "") \
    M(WaitingForRateLimit, ("host", "seconds"), "%host asks for no more requests for now: waiting %seconds s before going on", "")
// clang-format on

#define ZORV_MESSAGE_KEY(name, ...) name,
// The key macro keeps the first column and swallows the others through `...`, so `NoticeLabel` is
// 0, `WarningLabel` 1 and `ErrorLabel` 2. The comma left after the last row is allowed in an enum.
// `std::uint8_t` holds 0 to 255, which limits the list to 256 rows; the next enumerator would not
// compile. A row put in the middle would renumber the keys after it. The English table would still
// agree with the enum, but a number kept from before would then mean another text.
enum class TranslationKey : std::uint8_t { ZORV_OUTPUT_MESSAGES(ZORV_MESSAGE_KEY) };

// The placeholder names are part of the type, so `msg::PackagesInstalled`, which declares `count`,
// and `msg::Launching`, which declares none, are of different types although they share a key
// type. Code that is given such a constant can therefore check the names at compile time. Fixing
// the key type here also separates these messages from the window's: a template that takes a
// `WindowMessage` does not match an `OutputMessage`, even when the placeholders are the same.
template <PlaceholderName... Names>
using OutputMessage = MessageText<TranslationKey, Names...>;

/// Each output message by its key's name: `show(TextKind::Success, msg::PackagesInstalled, ph::count = 3)`.
namespace msg {
// The names column arrives with its parentheses on, and they serve twice. They keep `("instance",
// "format", "plugin")` together as one macro argument in spite of its commas, and they become the
// argument list once `ZORV_MESSAGE_PLACEHOLDERS` stands in front of them. A row must therefore
// write `()` even when it has no placeholders. The constant can have the same name as its
// enumerator because an `enum class` keeps its names to itself. `inline` lets many source files
// include the header and still share one object for each message.
#define ZORV_OUTPUT_MESSAGE(name, names, english, persian)                                                   \
    inline constexpr OutputMessage<ZORV_MESSAGE_PLACEHOLDERS names> name{                                    \
        TranslationKey::name, english, persian};
// The line has no semicolon because the macro ends each declaration with its own. It has to follow
// the enum, since the constants name its enumerators. A name used by two rows would fail to
// compile, first as a repeated enumerator. The namespace keeps plain names such as `Launching` out
// of `zorv`, but it does not hold macros, so the helper is undefined straight after use.
ZORV_OUTPUT_MESSAGES(ZORV_OUTPUT_MESSAGE)
#undef ZORV_OUTPUT_MESSAGE
} // namespace msg

/// The key's English text, with its placeholders still in it.
std::string_view default_text(TranslationKey key);

} // namespace zorv
