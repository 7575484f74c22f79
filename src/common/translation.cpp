#include "common/translation.h"

#include <algorithm>
#include <array>

namespace zorv {
namespace {

struct EnglishText {
    TranslationKey key;
    std::string_view text;
};

using enum TranslationKey;

constexpr auto english_texts = std::to_array<EnglishText>({
    {NoticeLabel, "Notice"},
    {WarningLabel, "Warning"},
    {ErrorLabel, "Error"},
    {StartResolvingDependencies, "Downloading packages and resolving dependencies"},
    {DependenciesResolved, "Dependencies resolved"},
    {StartAcquiringAddons, "Acquiring addons"},
    {AddonsAcquired, "Addons acquired"},
    {StartInstallingPackages, "Installing packages"},
    {PackagesInstalled, "Installed %count packages"},
    {PackageOutOfDate, "Package %pkg has been flagged as out of date"},
    {PackageDeprecated, "Package %pkg has been flagged as deprecated"},
    {PackageInsecure, "Package %pkg has been flagged as insecure"},
    {PackageMalicious, "Package %pkg has been flagged as malicious"},
    {PackageSupportHeader, "Packages to consider supporting"},
    {StartUpdatingPackages, "Updating packages"},
    {AllPackagesInstalled, "All packages installed"},
    {StartCheckingProxyUpdates, "Checking for proxy updates"},
    {ProxyUpdated, "Proxy updated"},
    {StartRunningCommands, "Running commands"},
    {FinishRunningCommands, "Finished running commands"},
    {StartUpdatingInstance, "Updating instance %inst"},
    {PreparingLaunch, "Preparing to launch"},
    {Launching, "Launching!"},
    {StoppingInstance, "Stopping instance"},
    {InstanceStopped, "Stopped"},
    {CoreRepoName, "Core"},
    {CoreRepoDescription, "The built-in set of packages"},
    {RepoVersionWarning,
     "Minimum Zorv Launcher version for repository %repo is higher than current installation"},
    {OverwriteAddonFilePrompt, "The existing file '%file' has the same path as an addon. Overwrite it?"},
    {CustomInstructionsNotRecognized,
     "Package uses custom instructions that Zorv Launcher does not recognize"},
    {Redownloading, "Redownloading"},
    {AssetIndexFailed, "Failed to obtain asset index"},
    {StartDownloadingAssets, "Downloading %count assets"},
    {AssetsDownloaded, "Assets downloaded"},
    {AssetDownloaded, "Downloaded asset %asset"},
    {StartDownloadingClientMeta, "Downloading client meta"},
    {StartDownloadingLibraries, "Downloading %count libraries"},
    {LibrariesDownloaded, "Libraries downloaded"},
    {LibraryDownloaded, "Downloaded library %lib"},
    {StartExtractingNative, "Extracting native library %lib"},
    {NativeExtracted, "Extracted native file %file"},
    {NoDefaultAccount, "Accounts are available but no default account is set"},
    {NoAccountsAvailable, "No accounts are available"},
    {ModificationNotSupported, "A plugin is needed to support %mod installation"},
    {TemplateWithoutInstances, "Template '%template' does not have any instances"},
    {StartDownloadingVersionManifest, "Downloading version manifest"},
    {StartDownloadingGameJar, "Downloading %side jar"},
    {GameJarDownloaded, "%side jar downloaded"},
    {StartCheckingJavaUpdates, "Checking for Java updates"},
    {JavaUpdated, "Java updated"},
    {JavaInstallFinished, "Java installation finished"},
    {StartExtractingJava, "Extracting JRE"},
    {StartRemovingJavaArchive, "Removing archive"},
    {StartDownloadingGraalVm, "Downloading GraalVM"},
    {StartDownloadingZulu, "Downloading Azul Zulu JRE version %version"},
    {StartDownloadingAdoptium, "Downloading Adoptium Temurin JRE version %version"},
    {PasskeyAccepted, "Passkey accepted"},
    {TransferFeatureUnsupportedByFormat, "Transferring %feat is not supported by the format"},
    {TransferFeatureUnsupportedByPlugin, "Transferring %feat is not supported by the plugin yet"},
    {TransferFeatureModloader, "the modloader"},
    {TransferFeatureMods, "mods"},
    {TransferFeatureLaunchSettings, "launch settings"},
    {AuthenticationSuccessful, "Authentication successful"},
    {StartInstallingPlugin, "Installing plugin %plugin"},
    {PluginInstalled, "Plugin installed"},
    {PluginAlreadyInstalled, "Plugin %plugin is already installed, skipping"},
    {StartExportingInstance, "Exporting instance '%instance' in format '%format' using plugin '%plugin'"},
    {ExportPluginNoResult, "Export plugin did not return a result"},
    {ExportFinished, "Export finished"},
    {StartImportingInstance, "Importing instance '%instance' in format '%format' using plugin '%plugin'"},
    {ImportPluginNoResult, "Import plugin did not return a result"},
    {ImportFinished, "Import finished"},
    {PluginFilesNotFound, "Could not find files for plugin %plugin"},
    {PluginDependencyMissing, "Dependency %dependency is missing for plugin %plugin"},
    {PluginForNewerVersion, "Plugin %plugin is made for a newer version of Zorv Launcher"},
    {StartAuthenticating, "Authenticating"},
    {Authenticated, "Authenticated"},
    {AssetFailed, "Asset failed to download:\n%error"},
    {AssetsFailed, "%num assets failed to download. Minecraft may not load properly."},
    {StartUpdatingVersion, "Updating instance from %version1 to %version2"},
    {StartRemovingLoader, "Removing current loader from the instance"},
    {UpdateFinished, "Finished update"},
    {InvalidInstanceConfig, "Configuration for instance '%instance' is invalid:\n%error"},
    {ServerEulaNotice, "By creating a server instance, you agree to the terms of the Minecraft EULA"},
    {StartMigratingInstances, "Importing instances using format '%format' and plugin '%plugin'"},
    {MigrationFinished, "Migration finished"},
    {NoTransferFormats, "No transfer formats available. Try installing some plugins."},
    {MigrationSourceNotFound, "Launcher was not found or no instances were available for migration."},
    {FilesVersionTooNew,
     "Zorv Launcher files are version %current, but you are running version %new. Please update to version "
     "%current."},
});

constexpr bool every_key_is_at_its_index() {
    std::size_t index = 0;
    return english_texts.back().key == FilesVersionTooNew &&
           std::ranges::all_of(english_texts, [&](const EnglishText& entry) {
               return static_cast<std::size_t>(entry.key) == index++;
           });
}
static_assert(every_key_is_at_its_index());

constexpr std::string_view name_characters = "abcdefghijklmnopqrstuvwxyz0123456789";

} // namespace

std::string_view default_text(TranslationKey key) {
    return english_texts.at(static_cast<std::size_t>(key)).text;
}

std::string fill_placeholders(std::string_view text, Placeholders values) {
    std::string filled;
    for (auto sign = text.find('%'); sign != std::string_view::npos; sign = text.find('%')) {
        const auto end = std::min(text.find_first_not_of(name_characters, sign + 1), text.size());
        const auto name = text.substr(sign + 1, end - sign - 1);
        const auto* const given = std::ranges::find(values, name, &Placeholder::name);
        if (given == values.end()) {
            filled += text.substr(0, end);
        } else {
            filled += text.substr(0, sign);
            filled += given->value;
        }
        text.remove_prefix(end);
    }
    filled += text;
    return filled;
}

} // namespace zorv
