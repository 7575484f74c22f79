/*
 * Declares the window's texts in English and Persian and gives two ways to say one. The list macro
 * is expanded here into the `WindowText` keys and the typed constants of `window_msg`, and in
 * window_text.cpp into a table of both texts. The template `window_text` fills a constant's text
 * at once. `saying` stores the key and the values instead, and a later `window_text` call finds
 * the text in the table and fills it in the language asked for then. Both paths fall back to
 * English where there is no Persian text, and isolate the values only within Persian.
 */
#pragma once

#include "common/declared_message.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zorv {

// The texts that the window shows: on its pages, in its toasts and for the operations and tasks it runs.
// Those with a Persian text show it while the interface is in Persian; the others are English in both.
// clang-format off
#define ZORV_WINDOW_MESSAGES(M) \
    M(SkipAndContinue, (), "Skip & Continue", "رد کردن و ادامه") \
    M(CheckingForUpdates, (), "Checking for updates...", "در حال بررسی آپدیت...") \
    M(CouldNotCheckForUpdates, (), "Could not check for updates", "بررسی آپدیت ناموفق بود") \
    M(NoUpdatesAvailable, (), "No updates available", "آپدیتی موجود نیست") \
    M(UpdateFailed, (), "Update failed", "آپدیت ناموفق بود") \
    M(UpdateAvailable, (), "Update available", "آپدیت جدید موجود است") \
    M(UpdateFailedAdvice, (), "Try again, or skip this update and keep using the current version.", "دوباره تلاش کنید یا این آپدیت را رد کنید و با نسخهٔ فعلی ادامه دهید.") \
    M(UpdateReady, (), "A new version of Zorv Launcher is ready to install.", "نسخهٔ جدیدی از Zorv Launcher برای نصب آماده است.") \
    M(CurrentVersion, (), "Current version", "نسخهٔ فعلی") \
    M(NewVersion, (), "New version", "نسخهٔ جدید") \
    M(RestartsAfterInstalling, (), "The launcher restarts automatically after installing.", "لانچر پس از نصب به‌صورت خودکار دوباره اجرا می‌شود.") \
    M(DownloadingUpdate, (), "Downloading update...", "در حال دانلود آپدیت...") \
    M(InstallingUpdate, (), "Installing update...", "در حال نصب آپدیت...") \
    M(ErrorDetails, (), "Error details", "جزئیات خطا") \
    M(Details, (), "Details", "جزئیات") \
    M(HideDetails, (), "Hide details", "پنهان کردن جزئیات") \
    M(NotNow, (), "Not now", "بعداً") \
    M(Retry, (), "Retry", "تلاش دوباره") \
    M(UpdateNow, (), "Update now", "همین حالا آپدیت کن") \
    M(Application, (), "Application", "برنامه") \
    M(Name, (), "Name", "نام") \
    M(Version, (), "Version", "نسخه") \
    M(PackageType, (), "Package type", "نوع بسته") \
    M(BuildNumber, (), "Build number", "شمارهٔ ساخت") \
    M(ReleaseDate, (), "Release date", "تاریخ انتشار") \
    M(System, (), "System", "سیستم") \
    M(OperatingSystem, (), "Operating system", "سیستم عامل") \
    M(OsVersion, (), "OS version", "نسخهٔ سیستم عامل") \
    M(Edition, (), "Edition", "ویرایش") \
    M(Unknown, (), "Unknown", "نامشخص") \
    M(Bitness, (), "Bitness", "بیتی") \
    M(Architecture, (), "Architecture", "معماری") \
    M(Language, (), "Language", "زبان") \
    M(OnboardingSetUp, (), "Let's get you set up. This will only take a few minutes.", "بیایید لانچر را آماده کنیم. فقط چند دقیقه طول می‌کشد.") \
    M(OnboardingBeta, (), "Keep in mind the launcher is still in beta. There's lots of features on the horizon!", "یادتان باشد که لانچر هنوز بتا است. امکانات زیادی در راه است!") \
    M(OnboardingLinks, (), "Official Zorv Launcher links will be available here.", "لینک‌های رسمی Zorv Launcher اینجا در دسترس خواهند بود.") \
    M(ArtByTheTeam, (), "Art by the Zorv team", "طراحی از تیم Zorv") \
    M(OnboardingMigrateTitle, (), "Migrate from Another Launcher", "انتقال از لانچری دیگر") \
    M(Migrate, (), "Migrate", "انتقال") \
    M(MigrateInstancesTitle, (), "Migrate Instances", "انتقال نمونه‌ها") \
    M(MigrationLauncher, (), "Launcher", "لانچر") \
    M(MigrationInstances, (), "Instances", "نمونه‌ها") \
    M(MigrationInstancesTip, (), "Instances to migrate from the launcher. If none are selected, all instances will be migrated.", "نمونه‌هایی که از آن لانچر منتقل می‌شوند. اگر هیچ‌کدام انتخاب نشود، همهٔ نمونه‌ها منتقل می‌شوند.") \
    M(MigrationMode, (), "Mode", "روش") \
    M(MigrationCopy, (), "Copy", "کپی") \
    M(MigrationCopyTip, (), "Unique copies of the launcher's instances will be created", "از نمونه‌های آن لانچر نسخه‌های جداگانه ساخته می‌شود") \
    M(MigrationLink, (), "Link", "پیوند") \
    M(MigrationLinkTip, (), "The launcher's instances will be linked to this launcher. Changes to the launcher's instances will affect this launcher, and vice versa.", "نمونه‌های آن لانچر به این لانچر پیوند می‌خورند. تغییر نمونه‌ها در آن لانچر در این لانچر هم دیده می‌شود و برعکس.") \
    M(NoMigrationFormats, (), "No launcher formats available. Please install some from plugins.", "قالب لانچری در دسترس نیست. از بخش افزونه‌ها چند قالب نصب کنید.") \
    M(SelectALauncher, (), "Please select a launcher", "لطفاً یک لانچر انتخاب کنید") \
    M(CheckingForLauncher, (), "Checking for launcher...", "در حال بررسی لانچر...") \
    M(FailedToCheckForLauncher, ("error"), "Failed to check for launcher: %error", "بررسی لانچر ناموفق بود: %error") \
    M(NoInstancesToMigrate, (), "No instances found to migrate", "نمونه‌ای برای انتقال پیدا نشد") \
    M(NoChoice, (), "None", "هیچ‌کدام") \
    M(DefaultPlugins, (), "Default Plugins", "افزونه‌های پیش‌فرض") \
    M(DefaultPluginsAdvice, (), "We recommend you install some plugins before you start. These include features like mod repositories, launcher support, and themes", "پیشنهاد می‌کنیم پیش از شروع چند افزونه نصب کنید؛ از جمله مخزن‌های ماد، پشتیبانی از لانچرهای دیگر و تم‌ها") \
    M(PluginsInstalledSuccessfully, (), "Plugins installed successfully!", "افزونه‌ها با موفقیت نصب شدند!") \
    M(NoPluginsToInstall, (), "There are no plugins to install. You can go on, and add plugins later from the settings.", "افزونه‌ای برای نصب نیست. می‌توانید ادامه دهید و بعداً از تنظیمات افزونه اضافه کنید.") \
    M(InstallPluginsLater, (), "You can go on, and install plugins later from the settings.", "می‌توانید ادامه دهید و بعداً از تنظیمات افزونه نصب کنید.") \
    M(AlmostThere, (), "Almost there...", "تقریباً تمام است...") \
    M(ConnectYourAccount, (), "Let's get your account connected", "بیایید حسابتان را وصل کنیم") \
    M(EnterAccountName, (), "Enter account name...", "نام حساب را وارد کنید...") \
    M(AddAccount, (), "Add account", "افزودن حساب") \
    M(Or, (), "or", "یا") \
    M(LoginWithMicrosoft, (), "Login with Microsoft", "ورود با مایکروسافت") \
    M(LoggedInAddMoreLater, (), "Logged in! You can add more accounts at any time from the settings", "وارد شدید! هر زمان بخواهید می‌توانید از تنظیمات حساب‌های دیگری اضافه کنید") \
    M(WelcomeToTheLauncher, (), "Welcome to Zorv Launcher!", "به Zorv Launcher خوش آمدید!") \
    M(CreateYourFirstInstance, (), "Now go create your first instance and start playing!", "حالا اولین نمونهٔ خود را بسازید و بازی را شروع کنید!") \
    M(Next, (), "Next", "بعدی") \
    M(Back, (), "Back", "بازگشت") \
    M(Finish, (), "Finish", "پایان") \
    M(LanguageTip, (), "Used by the launcher and written to the game", "در لانچر استفاده می‌شود و به بازی نوشته می‌شود") \
    M(GameDirectory, (), "Game Directory", "پوشهٔ بازی") \
    M(GameDirectoryTip, (), "Where versions, assets and libraries are stored. Defaults to this user's .minecraft folder", "جای ذخیرهٔ نسخه‌ها، منابع و کتابخانه‌ها. به‌صورت پیش‌فرض پوشهٔ \u200e.minecraft همین کاربر") \
    M(UseDefault, (), "Use default", "پیش‌فرض") \
    M(BaseTheme, (), "Base Theme", "تم پایه") \
    M(BaseThemeTip, (), "The main theme to use for the launcher", "تم اصلی لانچر") \
    M(OverlayThemes, (), "Overlay Themes", "تم‌های لایه‌ای") \
    M(OverlayThemesTip, (), "Additional effects to layer on top of the base theme. Use as many as you want.", "جلوه‌های اضافی روی تم پایه. هر تعداد که خواستید می‌توانید استفاده کنید.") \
    M(PluginsCanAddOverlayThemes, (), "Plugins can add overlay themes", "افزونه‌ها می‌توانند تم لایه‌ای اضافه کنند") \
    M(ZoomLevel, (), "Zoom Level", "میزان بزرگ‌نمایی") \
    M(ZoomLevelTip, (), "Changes the scale of the entire launcher", "مقیاس کل لانچر را تغییر می‌دهد") \
    M(Settings, (), "Settings", "تنظیمات") \
    M(Cancel, (), "Cancel", "لغو") \
    M(Save, (), "Save", "ذخیره") \
    M(General, (), "General", "عمومی") \
    M(Accounts, (), "Accounts", "حساب‌ها") \
    M(Plugins, (), "Plugins", "افزونه‌ها") \
    M(Logs, (), "Logs", "لاگ‌ها") \
    M(About, (), "About", "درباره") \
    M(OpenDataFolder, (), "Open Data Folder", "باز کردن پوشهٔ داده") \
    M(OpenConfigFolder, (), "Open Config Folder", "باز کردن پوشهٔ پیکربندی") \
    M(RestartOnboarding, (), "Restart Onboarding", "شروع دوبارهٔ راه‌اندازی") \
    M(JavaMajorRuntime, ("major"), "Java %major runtime", "اجرای جاوا %major") \
    M(JavaRuntime, (), "Java runtime", "اجرای جاوا") \
    M(JavaRequirement, ("major"), "Minecraft requires Java %major. Zorv Launcher checks for a system installation first and downloads Azul Zulu if it is missing.", "ماینکرفت به جاوا %major نیاز دارد. ابتدا نسخهٔ سیستم بررسی می‌شود و در صورت نبود، Azul Zulu دانلود می‌شود.") \
    M(JavaRequirementUnknown, (), "The required Java version could not be determined yet.", "نسخهٔ موردنیاز جاوا هنوز مشخص نشده است.") \
    M(PreparingJava, (), "Preparing Java...", "در حال آماده‌سازی جاوا...") \
    M(PrepareJava, (), "Prepare Java (Zulu)", "آماده‌سازی جاوا (Zulu)") \
    M(NotInstalled, (), "Not installed", "نصب نشده") \
    M(Install, (), "Install", "نصب") \
    M(InstallingVersion, (), "Installing...", "در حال نصب...") \
    M(Working, (), "Working...", "در حال کار...") \
    M(Installed, (), "Installed", "نصب شده") \
    M(Play, (), "Play", "بازی") \
    M(NeedsRepair, (), "Needs repair", "نیاز به ترمیم") \
    M(NeedsPlugin, (), "Needs a plugin", "نیازمند افزونه") \
    M(LoaderNotInstalled, (), "Loader not installed", "لودر نصب نشده") \
    M(InstallAndPlay, (), "Install and play", "نصب و اجرا") \
    M(LoaderNeedsPlugin, ("loader"), "%loader needs a plugin", "") \
    M(LoaderNeedsPluginTip, ("loader"), "No plugin provides %loader, so this instance launches as plain Minecraft. Install a plugin that provides it from the plugin settings.", "") \
    M(Repair, (), "Repair", "ترمیم") \
    M(Local, (), "Local", "محلی") \
    M(VersionType, (), "Version type", "نوع نسخه") \
    M(Loader, (), "Loader", "لودر") \
    M(Show, (), "Show", "نمایش") \
    M(AllVersions, (), "All versions", "همهٔ نسخه‌ها") \
    M(InstalledOnly, (), "Installed only", "فقط نصب‌شده‌ها") \
    M(ResetFilters, (), "Reset filters", "بازنشانی فیلترها") \
    M(CouldNotLoadTheVersions, (), "Could not load the versions", "بارگیری نسخه‌ها ناموفق بود") \
    M(NoVersionsMatchYourFilters, (), "No versions match your filters", "نسخه‌ای با فیلترهای شما مطابقت ندارد") \
    M(NewestFirst, (), "Newest first", "جدیدترین اول") \
    M(OldestFirst, (), "Oldest first", "قدیمی‌ترین اول") \
    M(ByName, (), "Name (A-Z)", "نام (A-Z)") \
    M(Sort, (), "Sort", "ترتیب") \
    M(Filters, (), "Filters", "فیلترها") \
    M(SearchVersions, (), "Search versions...", "جستجوی نسخه...") \
    M(Home, (), "Home", "خانه") \
    M(Packages, (), "Packages", "بسته‌ها") \
    M(Versions, (), "Versions", "نسخه‌ها") \
    M(VersionRelease, (), "Release", "پایدار") \
    M(VersionSnapshot, (), "Snapshot", "اسنپ‌شات") \
    M(VersionOldAlpha, (), "Old Alpha", "آلفای قدیمی") \
    M(VersionOldBeta, (), "Old Beta", "بتای قدیمی") \
    M(VersionOther, (), "Other", "سایر") \
    M(LatestVersion, (), "Latest", "") \
    M(LatestSnapshot, (), "Latest Snapshot", "") \
    M(GameFailed, ("instance", "code"), "Instance %instance stopped with exit code %code", "بازی %instance با کد خروج %code متوقف شد") \
    M(OpenLog, (), "Open log", "باز کردن لاگ") \
    M(RunWroteNoLog, ("instance"), "That run of %instance wrote no log", "آن اجرای %instance لاگی ننوشت") \
    M(RunLogGone, ("instance"), "The log of that run of %instance is gone", "لاگ آن اجرای %instance دیگر وجود ندارد") \
    M(Notifications, (), "Notifications", "اعلان‌ها") \
    M(ClearAll, (), "Clear all", "پاک کردن همه") \
    M(NoNotifications, (), "Nothing to report", "خبری نیست") \
    M(FilesDone, ("current", "count"), "%current of %count files", "\u2067%current از %count فایل\u2069") \
    M(FilesDoneOfOne, ("current"), "%current of 1 file", "\u2067%current از 1 فایل\u2069") \
    M(MegabytesDone, ("current", "count"), "%current of %count MB", "\u2067%current از %count مگابایت\u2069") \
    M(KilobytesDone, ("current", "count"), "%current of %count KB", "\u2067%current از %count کیلوبایت\u2069") \
    M(NoTasksRunning, (), "No tasks running", "کاری در حال اجرا نیست") \
    M(TasksRunning, ("count"), "%count tasks running", "\u2067%count کار در حال اجرا\u2069") \
    M(TaskWorking, (), "Running", "در حال انجام") \
    M(ClickToCancel, (), "Click to cancel", "برای لغو کلیک کنید") \
    M(TaskCancelled, ("subject"), "Cancelled: %subject", "لغو شد: %subject") \
    M(Saved, (), "Saved", "ذخیره شد") \
    M(FailedToSaveConfig, (), "Failed to save config", "ذخیرهٔ پیکربندی ناموفق بود") \
    M(FailedToWriteLauncherData, (), "Failed to write launcher data", "نوشتن داده‌های لانچر ناموفق بود") \
    M(FailedToAddAccount, (), "Failed to add account", "افزودن حساب ناموفق بود") \
    M(AccountAdded, (), "Account added", "حساب افزوده شد") \
    M(FailedToLogOut, (), "Failed to log out", "خروج از حساب ناموفق بود") \
    M(FailedToDeleteAccount, (), "Failed to delete account", "حذف حساب ناموفق بود") \
    M(FailedToRunAction, (), "Failed to run action", "اجرای کار ناموفق بود") \
    M(FailedToKillInstance, (), "Failed to kill instance", "بستن نمونه ناموفق بود") \
    M(FailedToFetchPluginVersions, (), "Failed to fetch plugin versions", "گرفتن نسخه‌های افزونه ناموفق بود") \
    M(FailedToEnablePlugin, (), "Failed to enable plugin", "فعال کردن افزونه ناموفق بود") \
    M(PluginEnabled, (), "Plugin enabled", "افزونه فعال شد") \
    M(FailedToDisablePlugin, (), "Failed to disable plugin", "غیرفعال کردن افزونه ناموفق بود") \
    M(PluginDisabled, (), "Plugin disabled", "افزونه غیرفعال شد") \
    M(FailedToUninstallPlugin, (), "Failed to uninstall plugin", "حذف افزونه ناموفق بود") \
    M(PluginUninstalled, (), "Plugin uninstalled", "افزونه حذف شد") \
    M(FailedToDeleteInstance, (), "Failed to delete instance", "حذف نمونه ناموفق بود") \
    M(InstanceDeleted, (), "Instance deleted", "نمونه حذف شد") \
    M(FailedToDeleteTemplate, (), "Failed to delete template", "حذف قالب ناموفق بود") \
    M(TemplateDeleted, (), "Template deleted", "قالب حذف شد") \
    M(FailedToFetchPackages, (), "Failed to fetch packages", "گرفتن بسته‌ها ناموفق بود") \
    M(TaskLaunchInstance, ("subject"), "Launching instance %subject", "در حال اجرای نمونهٔ %subject") \
    M(TaskLaunchInstanceDone, (), "Launched!", "اجرا شد!") \
    M(TaskLaunchInstanceFailed, ("subject"), "Failed to launch instance %subject", "اجرای نمونهٔ %subject ناموفق بود") \
    M(TaskUpdateInstance, ("subject"), "Updating instance %subject", "در حال به‌روزرسانی نمونهٔ %subject") \
    M(TaskUpdateInstanceDone, (), "Instance updated", "نمونه به‌روز شد") \
    M(TaskUpdateInstanceFailed, ("subject"), "Failed to update instance %subject", "به‌روزرسانی نمونهٔ %subject ناموفق بود") \
    M(TaskUpdateInstancePackages, ("subject"), "Updating packages for %subject", "در حال به‌روزرسانی بسته‌های %subject") \
    M(TaskUpdateInstancePackagesDone, (), "Packages updated", "بسته‌ها به‌روز شدند") \
    M(TaskUpdateInstancePackagesFailed, ("subject"), "Failed to update packages for %subject", "به‌روزرسانی بسته‌های %subject ناموفق بود") \
    M(TaskUpdateInstanceModpack, ("subject"), "Updating modpack for %subject", "در حال به‌روزرسانی مادپک %subject") \
    M(TaskUpdateInstanceModpackDone, (), "Modpack updated", "مادپک به‌روز شد") \
    M(TaskUpdateInstanceModpackFailed, ("subject"), "Failed to update modpack for %subject", "به‌روزرسانی مادپک %subject ناموفق بود") \
    M(TaskDeleteInstance, (), "Deleting instance", "در حال حذف نمونه") \
    M(TaskDeleteInstanceFailed, (), "Failed to delete instance", "حذف نمونه ناموفق بود") \
    M(TaskInstallPackage, (), "Installing package", "در حال نصب بسته") \
    M(TaskInstallPackageDone, ("subject"), "Added to %subject; installed at its next launch", "به %subject افزوده شد؛ در اجرای بعدی‌اش نصب می‌شود") \
    M(TaskInstallPackageFailed, (), "Failed to install package", "نصب بسته ناموفق بود") \
    M(TaskImportInstance, (), "Importing instance", "در حال وارد کردن نمونه") \
    M(TaskImportInstanceDone, (), "Instance imported", "نمونه وارد شد") \
    M(TaskImportInstanceFailed, (), "Failed to import instance", "وارد کردن نمونه ناموفق بود") \
    M(TaskExportInstance, (), "Exporting instance", "در حال صادر کردن نمونه") \
    M(TaskExportInstanceDone, (), "Instance exported", "نمونه صادر شد") \
    M(TaskExportInstanceFailed, (), "Failed to export instance", "صادر کردن نمونه ناموفق بود") \
    M(TaskMigrateInstances, (), "Migrating instances", "در حال انتقال نمونه‌ها") \
    M(TaskMigrateInstancesDone, (), "Instances migrated", "نمونه‌ها منتقل شدند") \
    M(TaskMigrateInstancesFailed, (), "Failed to migrate instances", "انتقال نمونه‌ها ناموفق بود") \
    M(TaskSearchPackages, (), "Searching packages", "در حال جست‌وجوی بسته‌ها") \
    M(TaskSearchPackagesFailed, (), "Failed to search packages", "جست‌وجوی بسته‌ها ناموفق بود") \
    M(TaskFetchRemotePlugins, (), "Fetching plugins", "در حال گرفتن افزونه‌ها") \
    M(TaskFetchRemotePluginsFailed, (), "Failed to fetch plugins", "گرفتن افزونه‌ها ناموفق بود") \
    M(TaskInstallPlugin, (), "Installing plugin", "در حال نصب افزونه") \
    M(TaskInstallPluginDone, (), "Plugin installed", "افزونه نصب شد") \
    M(TaskInstallPluginFailed, (), "Failed to install plugin", "نصب افزونه ناموفق بود") \
    M(TaskFetchPluginVersions, (), "Fetching plugin versions", "در حال گرفتن نسخه‌های افزونه") \
    M(TaskFetchPluginVersionsFailed, (), "Failed to fetch plugin versions", "گرفتن نسخه‌های افزونه ناموفق بود") \
    M(TaskInstallDefaultPlugins, (), "Installing plugins", "در حال نصب افزونه‌ها") \
    M(TaskInstallDefaultPluginsDone, (), "Plugins installed", "افزونه‌ها نصب شدند") \
    M(TaskInstallDefaultPluginsFailed, (), "Failed to install plugins", "نصب افزونه‌ها ناموفق بود") \
    M(TaskLoginAccount, (), "Logging in", "در حال ورود") \
    M(TaskLoginAccountDone, (), "Logged in", "وارد شدید") \
    M(TaskLoginAccountFailed, (), "Failed to log in", "ورود ناموفق بود") \
    M(TaskLoginFirstAccount, (), "Logging in", "در حال ورود") \
    M(TaskLoginFirstAccountDone, (), "Logged in", "وارد شدید") \
    M(TaskLoginFirstAccountFailed, (), "Failed to log in", "ورود ناموفق بود") \
    M(TaskFetchLoaderVersions, (), "Fetching loader versions", "در حال گرفتن نسخه‌های لودر") \
    M(TaskFetchLoaderVersionsFailed, (), "Failed to fetch loader versions", "گرفتن نسخه‌های لودر ناموفق بود") \
    M(TaskOneClickInstall, ("subject"), "Setting up Minecraft %subject", "در حال آماده‌سازی ماینکرفت %subject") \
    M(TaskOneClickInstallDone, ("subject"), "Minecraft %subject is ready to play", "ماینکرفت %subject آمادهٔ بازی است") \
    M(TaskOneClickInstallFailed, ("subject"), "Failed to set up Minecraft %subject", "آماده‌سازی ماینکرفت %subject ناموفق بود") \
    M(TaskEnsureJava, ("subject"), "Preparing Java %subject", "در حال آماده‌سازی جاوا %subject") \
    M(TaskEnsureJavaDone, ("subject"), "Java %subject is ready", "جاوا %subject آماده است") \
    M(TaskEnsureJavaFailed, ("subject"), "Failed to install Java %subject", "نصب جاوا %subject ناموفق بود") \
    M(TaskOpening, (), "Opening", "در حال باز کردن") \
    M(TaskOpeningFailed, (), "Failed to open", "باز کردن ناموفق بود") \
    M(TaskCustomAction, (), "Running", "در حال اجرا") \
    M(TaskCustomActionFailed, (), "Failed to run action", "اجرای کار ناموفق بود") \
    M(TaskFailed, (), "Task failed", "کار ناموفق بود") \
    M(FailedToLoadPlugins, (), "Failed to load plugins", "بارگذاری افزونه‌ها ناموفق بود") \
    M(DisablePlugin, (), "Disable", "غیرفعال کردن") \
    M(ConfigurationNotLoaded, (), "The configuration has not been loaded", "پیکربندی بارگذاری نشده است") \
    M(AccountLoggedIn, (), "Account logged in", "وارد حساب شدید") \
    M(IdMustBeSet, (), "ID must be set", "شناسه باید وارد شود") \
    M(PackageResolutionFailed, (), "Package resolution failed", "حل وابستگی بسته‌ها ناموفق بود") \
    M(InstanceFailedToResolvePackages, ("instance"), "Instance %instance failed to resolve packages. Check the instance for more information.", "حل وابستگی بسته‌های نمونهٔ %instance ناموفق بود. برای جزئیات، نمونه را ببینید.") \
    M(RepositoryNotAsked, ("repo", "error"), "Could not ask %repo: %error", "") \
    M(InstanceNotFound, ("instance"), "Instance '%instance' does not exist", "نمونهٔ %instance وجود ندارد") \
    M(TemplateNotFound, ("template"), "Template '%template' does not exist", "قالب %template وجود ندارد") \
    M(LogEndShown, ("size", "shown"), "This log is %size MB, too long to show whole: here are its last %shown MB", "این لاگ %size مگابایت است و بلندتر از آن که کامل نشان داده شود: این %shown مگابایت پایانی آن است")
// clang-format on

#define ZORV_WINDOW_KEY(name, ...) name,
// A key's number is its row's place: `SkipAndContinue` is 0, `CheckingForUpdates` 1,
// `CouldNotCheckForUpdates` 2. The table in window_text.cpp takes the same rows in the same order,
// so the number is also the index there, and `is_window_text` accepts the numbers from 0 to one
// less than the count of rows. Inserting or moving a row changes the numbers of others, so
// whatever exchanges keys as plain numbers must be built from the same list. The 16 bits leave
// room for 65536 rows, where 8 would stop at 256.
enum class WindowText : std::uint16_t { ZORV_WINDOW_MESSAGES(ZORV_WINDOW_KEY) };
#undef ZORV_WINDOW_KEY

// Fixes the key type and leaves the placeholder names open. The functions below deduce `Names`
// from the constant they are given, which is how they can compare the names that a message
// declares with those that a call supplies. A constant from `msg` has another key type and does
// not match them, so an output text cannot be passed here by mistake. An alias makes no new type:
// `declares`, which is written for any key type, takes these messages as well.
template <PlaceholderName... Names>
using WindowMessage = MessageText<WindowText, Names...>;

/// Each window message by its key's name: `window_text(window_msg::OpenLog, persian)`.
namespace window_msg {
// Makes one constant per row, whose `key`, `english` and `persian` the functions below read. The
// key is what `saying` stores; the two texts are what the template `window_text` fills directly. A
// row that leaves its last column as `""`, such as `LatestVersion` or `RepositoryNotAsked`, gives
// a constant with an empty `persian`. That emptiness is the only mark of a text without a
// translation, so a Persian text that is meant to be blank cannot be expressed.
#define ZORV_WINDOW_MESSAGE(name, names, english, persian)                                                   \
    inline constexpr WindowMessage<ZORV_MESSAGE_PLACEHOLDERS names> name{WindowText::name, english, persian};
// Code that names a message through these constants is checked by the compiler: a misspelt or
// removed name does not build, while a wrong number is noticed only at run time. Many names here
// are short and common, such as `Name`, `Play`, `Or` and `Back`, and would easily collide if they
// stood in `zorv` itself. Since `msg` is a namespace of its own and the keys are separate enums,
// the window's list and the output list may also use the same name for different texts.
ZORV_WINDOW_MESSAGES(ZORV_WINDOW_MESSAGE)
#undef ZORV_WINDOW_MESSAGE
} // namespace window_msg

/// The key's text with its placeholders still in it: the Persian one if asked for and declared.
std::string_view window_text(WindowText key, bool persian);

/// Whether `number` names a window text, as a number from the window may not.
bool is_window_text(int number);

/// A value within a right-to-left text, kept in its own direction: an id such as "river-valley" or a "-1"
/// would otherwise be broken up and reordered around the Persian words.
std::string isolated(std::string_view value);

// Fills a message in one step. `Names` is deduced from the message and `Given` from the values, so
// the two packs can differ until `fill_declared` is handed both. The text comes from the constant
// itself, with no lookup by key. For `GameFailed` with the instance `river-valley` and the code
// -1, the English result is "Instance river-valley stopped with exit code -1". A message without
// placeholders is called with no values at all. The overload for a `WindowSaying` has to give the
// same text for the same message, so a change to the choice of language or to the isolating
// belongs in both.
template <PlaceholderName... Names, PlaceholderName... Given>
std::string window_text(const WindowMessage<Names...>& message, bool persian,
                        const PlaceholderValue<Given>&... values) {
    // Asking for Persian is not enough: `LoaderNeedsPlugin` has no Persian text, so it is shown in
    // English and its value must go in bare. Where there is one, each value is rebuilt as the same
    // `PlaceholderValue<Given>` with the isolates around its text, so the placeholder's name stays
    // in the type and only the content changes. A code of -1 goes in as U+2068, `-1`, U+2069,
    // which keeps the minus sign on its own side of the digit. The lookup by key makes the same
    // choice between the texts, and the two must stay in step.
    if (persian && !message.persian.empty())
        return fill_declared(message, message.persian, PlaceholderValue<Given>{isolated(values.text)}...);
    // Reached for English and also for Persian when the message has no Persian text. The values go
    // in unchanged. Isolates are invisible but are still characters, so with them the result would
    // no longer equal the plain sentence in a comparison or a search.
    return fill_declared(message, message.english, values...);
}

/// A window text to be said later, in whichever language is shown then: its key and the values of its
/// placeholders. What stays in a list, such as the bell's entries, keeps this and not the text it made.
struct WindowSaying {
    // The default is number 0, which is a real text, `SkipAndContinue`, and not an empty state. A
    // default-made saying therefore reads "Skip & Continue" and cannot stand for having nothing to
    // say. The key is used later as an index through `at`, which throws `std::out_of_range` for a
    // number past the end of the table. A key that is cast from a plain number has to pass
    // `is_window_text` first.
    WindowText key{};
    // Pairs of a placeholder's name and its text, in the order in which they were given. The names
    // are strings here because sayings of different messages share this one type, so the template
    // arguments that held them are gone. The texts are stored bare, without isolates, since the
    // language is not known until the text is made; isolating them here as well would wrap them
    // twice in Persian and put stray characters into English. The strings are owned, so a saying
    // can outlive the values it was made from.
    std::vector<std::pair<std::string, std::string>> values{};

    // Compares the key and then the pairs in order, so the result does not depend on the language
    // shown. The same pairs in another order count as different: `current` then `count` does not
    // equal `count` then `current`. Two sayings that read alike can differ as well.
    // `TaskLoginAccount` and `TaskLoginFirstAccount` are both "Logging in", but their keys are not
    // equal.
    bool operator==(const WindowSaying&) const = default;
};

// Makes a saying from a typed message without choosing a language or building a text. The
// message's own texts are not stored, because the key is enough to find them again in the table.
// For a message without placeholders, such as `saying(window_msg::Saved)`, the result is a key
// with an empty list. Prefer this to filling a `WindowSaying` by hand: once the names are plain
// strings, the compiler can no longer tell whether they belong to the key.
template <PlaceholderName... Names, PlaceholderName... Given>
WindowSaying saying(const WindowMessage<Names...>& message, const PlaceholderValue<Given>&... values) {
    // Stops the build when the names do not agree. `GameFailed` declares `instance` and `code`, so
    // a call that gives only `instance`, or `count` in place of `code`, does not compile. Without
    // this check the mistake would come out only when the saying is turned into text, perhaps much
    // later and far from the call that made it. The check can run at compile time although the
    // values are known only at run time, because it reads the names from the template arguments
    // and does not touch `values`.
    static_assert(message_check::gives_exactly({Names.view()...}, {Given.view()...}),
                  "the values given are not the placeholders that the message declares");
    // The outer braces fill the `WindowSaying`, the next pair its `values`, and the innermost
    // makes one pair for each value. `Given` and `values` are expanded in step, so the first name
    // goes with the first value, the second with the second, and so on. `GameFailed` with
    // `river-valley` and 1 gives `{"instance", "river-valley"}` and `{"code", "1"}`. The name is
    // turned into a `std::string` by hand because a `std::string_view` does not convert to one
    // implicitly.
    return {message.key, {{std::string{Given.view()}, values.text}...}};
}

/// The text in the given language, with the values isolated as in any Persian text.
std::string window_text(const WindowSaying& said, bool persian);

/// Whether the message has a place for the given placeholder.
template <class Key, PlaceholderName... Names>
constexpr bool declares(const MessageText<Key, Names...>& /*message*/,
                        [[maybe_unused]] std::string_view name) {
    // Compares `name` with the declared names one after another and stops at the first match. With
    // no names the fold over `||` is false, and `name` is then unused, hence the attribute on it.
    // `TaskLaunchInstance` declares `subject` and `TaskLaunchInstanceDone` does not, so a caller
    // that handles both can ask here before it gives a subject. The answer comes from the
    // message's type alone, so with a `window_msg` constant it can also be the condition of an `if
    // constexpr`.
    return ((Names.view() == name) || ...);
}

/// For the texts that are shown in English whatever the interface's language.
template <PlaceholderName... Names, PlaceholderName... Given>
std::string in_english(const WindowMessage<Names...>& message, const PlaceholderValue<Given>&... values) {
    // Passing `false` skips the Persian branch altogether, so the values are not isolated either.
    // `TaskEnsureJava` with the subject 21 gives "Preparing Java 21" even when the interface is in
    // Persian. The result is a finished string that keeps neither key nor values, so it cannot be
    // turned into Persian afterwards; a text that should follow the interface's language has to be
    // kept as a `WindowSaying`.
    return window_text(message, false, values...);
}

} // namespace zorv
