#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace zorv {

/// Names a progress or status text. The comments list each text's placeholders.
enum class TranslationKey : std::uint8_t {
    NoticeLabel,
    WarningLabel,
    ErrorLabel,
    StartResolvingDependencies,
    DependenciesResolved,
    StartAcquiringAddons,
    AddonsAcquired,
    StartInstallingPackages,
    PackagesInstalled, ///< %count
    PackageOutOfDate,  ///< %pkg
    PackageDeprecated, ///< %pkg
    PackageInsecure,   ///< %pkg
    PackageMalicious,  ///< %pkg
    PackageSupportHeader,
    StartUpdatingPackages,
    AllPackagesInstalled,
    StartCheckingProxyUpdates,
    ProxyUpdated,
    StartRunningCommands,
    FinishRunningCommands,
    StartUpdatingInstance, ///< %inst
    PreparingLaunch,
    Launching,
    StoppingInstance,
    InstanceStopped,
    CoreRepoName,
    CoreRepoDescription,
    RepoVersionWarning,       ///< %repo
    OverwriteAddonFilePrompt, ///< %file
    CustomInstructionsNotRecognized,
    Redownloading,
    AssetIndexFailed,
    StartDownloadingAssets, ///< %count
    AssetsDownloaded,
    AssetDownloaded, ///< %asset
    StartDownloadingClientMeta,
    StartDownloadingLibraries, ///< %count
    LibrariesDownloaded,
    LibraryDownloaded,     ///< %lib
    StartExtractingNative, ///< %lib
    NativeExtracted,       ///< %file
    NoDefaultAccount,
    NoAccountsAvailable,
    ModificationNotSupported, ///< %mod
    TemplateWithoutInstances, ///< %template
    StartDownloadingVersionManifest,
    StartDownloadingGameJar, ///< %side
    GameJarDownloaded,       ///< %side
    StartCheckingJavaUpdates,
    JavaUpdated,
    JavaInstallFinished,
    StartExtractingJava,
    StartRemovingJavaArchive,
    StartDownloadingGraalVm,
    StartDownloadingZulu,     ///< %version
    StartDownloadingAdoptium, ///< %version
    PasskeyAccepted,
    TransferFeatureUnsupportedByFormat, ///< %feat
    TransferFeatureUnsupportedByPlugin, ///< %feat
    TransferFeatureModloader,
    TransferFeatureMods,
    TransferFeatureLaunchSettings,
    AuthenticationSuccessful,
    StartInstallingPlugin, ///< %plugin
    PluginInstalled,
    PluginAlreadyInstalled, ///< %plugin
    StartExportingInstance, ///< %instance %format %plugin
    ExportPluginNoResult,
    ExportFinished,
    StartImportingInstance, ///< %instance %format %plugin
    ImportPluginNoResult,
    ImportFinished,
    PluginFilesNotFound,     ///< %plugin
    PluginDependencyMissing, ///< %dependency %plugin
    PluginForNewerVersion,   ///< %plugin
    StartAuthenticating,
    Authenticated,
    AssetFailed,          ///< %error
    AssetsFailed,         ///< %num
    StartUpdatingVersion, ///< %version1 %version2
    StartRemovingLoader,
    UpdateFinished,
    InvalidInstanceConfig, ///< %instance %error
    ServerEulaNotice,
    StartMigratingInstances, ///< %format %plugin
    MigrationFinished,
    NoTransferFormats,
    MigrationSourceNotFound,
    FilesVersionTooNew, ///< %current %new
};

/// The key's English text.
std::string_view default_text(TranslationKey key);

/// The value for one placeholder, named without its percent sign: `{"count", 3}`.
struct Placeholder {
    Placeholder(std::string_view named, std::string_view text) : name{named}, value{text} {}
    Placeholder(std::string_view named, std::integral auto number)
        : name{named}, value{std::to_string(number)} {}

    std::string_view name;
    std::string value;
};

using Placeholders = std::initializer_list<Placeholder>;

/// Replaces every "%name" in `text`. Values are inserted as they are, and not searched again.
std::string fill_placeholders(std::string_view text, Placeholders values);

} // namespace zorv
