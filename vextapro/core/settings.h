// The settings file "vextapro.ini" beside the program: every section and key with its default,
// and the values LoadSettings reads at start. The savers live with the window model (TForm1),
// because they write what the controls show.
#pragma once

#include "ini_file.h"
#include "random_source.h"

#include <array>
#include <string>
#include <string_view>

namespace vp::settings {

// Sections.
inline constexpr std::string_view kSetup = "Setup";
inline constexpr std::string_view kDataList = "DataList";
inline constexpr std::string_view kConsole = "Console";
inline constexpr std::string_view kScanner = "Scanner";
inline constexpr std::string_view kKeyMap = "KeyMap";
inline constexpr std::string_view kMacros = "Macros";
inline constexpr std::string_view kCommands = "Commands";
inline constexpr std::string_view kAddOnStartup = "AddOnStartup";

// Setup.
inline constexpr std::string_view kInstallCode = "InstallCode";
inline constexpr std::string_view kLogEnabled = "LogEnabled";
inline constexpr std::string_view kLogBufSize = "LogBufSize";
inline constexpr std::string_view kAutoRunSL = "AutoRunSL";
inline constexpr std::string_view kAutoExitVXT = "AutoExitVXT";
inline constexpr std::string_view kAutoStart = "AutoStart";
inline constexpr std::string_view kProxyEnabled = "ProxyEnabled";
inline constexpr std::string_view kProxyURL = "ProxyURL";
inline constexpr std::string_view kProxyPort = "ProxyPort";
inline constexpr std::string_view kMarketEnable = "MarketEnable";
inline constexpr std::string_view kMarketUpdateInterval = "MarketUpdateInterval";
inline constexpr std::string_view kMarketServer = "MarketServer";
inline constexpr std::string_view kUSKLEMURL = "USKLEMURL";
inline constexpr std::string_view kNumOfMarketTypes = "NumOfMarketTypes";
inline constexpr std::string_view kNumOfItemTypes = "NumOfItemTypes";
inline constexpr std::string_view kNumOfMarketSectors = "NumOfMarketSectors";
inline constexpr std::string_view kPhotoEnabled = "PhotoEnabled";
inline constexpr std::string_view kUseJPGFormat = "UseJPGFormat";
inline constexpr std::string_view kDBAutoUpdate = "DBAutoUpdate";
inline constexpr std::string_view kDatabaseURL = "DatabaseURL";
inline constexpr std::string_view kDBDateURL = "DBDateURL";
inline constexpr std::string_view kVextaVersionURL = "VextaVersionURL";
inline constexpr std::string_view kSelDate = "SelDate";
// DataList.
inline constexpr std::string_view kLoadData = "LoadData";
inline constexpr std::string_view kRoidFiles = "RoidFiles";
inline constexpr std::string_view kArtiFiles = "ArtiFiles";
inline constexpr std::string_view kDBFiles = "DBFiles";
// Console.
inline constexpr std::string_view kBMPTransperancy = "BMPTransperancy";
inline constexpr std::string_view kConOpenSpeed = "ConOpenSpeed";
inline constexpr std::string_view kPositionX = "PositionX";
inline constexpr std::string_view kPositionY = "PositionY";
inline constexpr std::string_view kTextColor = "TextColor";
inline constexpr std::string_view kHighLightColor = "HighLightColor";
inline constexpr std::string_view kMarkerColor = "MarkerColor";
inline constexpr std::string_view kFontSize = "FontSize";
inline constexpr std::string_view kFont = "Font";
inline constexpr std::string_view kConsoleBMP = "ConsoleBMP";
inline constexpr std::string_view kEscRefresh = "EscRefresh";
inline constexpr std::string_view kAASafe = "AASafe";
inline constexpr std::string_view kWideConsole = "WideConsole";
inline constexpr std::string_view kDebugState = "DebugState";
// Scanner.
inline constexpr std::string_view kSRadarAlarmWAV = "SRadarAlarmWAV";
inline constexpr std::string_view kSRadarAlarmPU = "SRadarAlarmPU";
inline constexpr std::string_view kSRadarAlarmRepeat = "SRadarAlarmRepeat";
inline constexpr std::string_view kScanColor = "ScanColor";
inline constexpr std::string_view kRadarWavFileName = "RadarWavFileName";
inline constexpr std::string_view kScanIndicator = "ScanIndicator";
// Commands.
inline constexpr std::string_view kCmdList = "CmdList";

// The KeyMap keys KM1 ... KM21 and their defaults (low 8 bits the virtual key, bit 8 the
// extended flag; 255 or -1 = no key).
inline constexpr int kKeyMapCount = 21;
std::string KeyMapKey(int n); // "KM" + n
inline constexpr std::array<int, kKeyMapCount> kKeyMapDefaults = {
    301,                                                        // KM1 Toggle Display: Insert (extended)
    293,                                                        // KM2 Up Level: Left arrow (extended)
    295,                                                        // KM3 Down Level: Right arrow (extended)
    294,                                                        // KM4 Up List: Up arrow (extended)
    296,                                                        // KM5 Down List: Down arrow (extended)
    19,                                                         // KM6 Command List: Pause
    145,                                                        // KM7 Macro HotKey: Scroll Lock
    106,                                                        // KM8 Enable Scan: numeric keypad *
    109,                                                        // KM9 Next Selvane: numeric keypad -
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, // KM10 ... KM21: macros 1 to 12
};

// Where the program's downloads come from unless the settings name other addresses.
inline constexpr std::string_view kDefaultMarketUrl =
    "http://vextapro.example.net/database/inventory/inventory.txt";
inline constexpr std::string_view kDefaultDatabaseUrl = "http://vextapro.example.net/html/rawdata2.php";
inline constexpr std::string_view kDefaultDbDateUrl = "http://vextapro.example.net/dblastchange.txt";
inline constexpr std::string_view kDefaultVersionUrl =
    "http://vextapro.example.net/vextabeta/_tracking.php?id=";

// Scanner target classes (the value of ScanColor); anything else selects Object.
enum ScanTarget { kFlux = 0, kObject = 1, kSol = 2, kOct = 3, kQuan = 4 };

// Everything LoadSettings reads, with the defaults applied.
struct StoredSettings {
    struct {
        std::string InstallCode;
        bool LogEnabled = false;
        int LogBufSize = 100;
        bool AutoRunSL = false;
        bool AutoExitVXT = false;
        std::string AutoStart;
        bool ProxyEnabled = false;
        std::string ProxyURL;
        int ProxyPort = 0;
        bool MarketEnable = false;
        int MarketUpdateInterval = 5;
        std::string USKLEMURL{kDefaultMarketUrl};
        int NumOfMarketTypes = 15;
        int NumOfItemTypes = 80;
        int NumOfMarketSectors = 25;
        bool PhotoEnabled = false;
        bool UseJPGFormat = false;
        bool DBAutoUpdate = true;
        std::string DatabaseURL{kDefaultDatabaseUrl};
        std::string DBDateURL{kDefaultDbDateUrl};
        std::string VextaVersionURL{kDefaultVersionUrl};
        std::string SelDate = "00-00-00";
    } setup;
    struct {
        int LoadData = 1;
    } dataList;
    struct {
        int BMPTransperancy = 170;
        int ConOpenSpeed = 128;
        int PositionX = 2;
        int PositionY = 14;
        int TextColor = 16777215;   // white
        int HighLightColor = 65535; // yellow
        int MarkerColor = 255;      // red
        int FontSize = 8;
        std::string Font = "OCR A Extended";
        std::string ConsoleBMP; // default: ProgramDir + "crest.bmp"
        bool EscRefresh = false;
        bool AASafe = false;
        bool WideConsole = false;
        bool DebugState = true;
    } console;
    struct {
        bool SRadarAlarmWAV = true;
        bool SRadarAlarmPU = true;
        bool SRadarAlarmRepeat = false;
        int ScanColor = kObject; // always 0 to 4 here
        std::string RadarWavFileName;
        int ScanIndicator = 1;
    } scanner;
    std::array<int, kKeyMapCount> keyMap = kKeyMapDefaults;
};

// Reads every value LoadSettings needs. `programDir` ends with a backslash.
StoredSettings ReadStoredSettings(const IniFile& ini, std::string_view programDir);

// A new anonymous installation identifier: 22 characters, each "0" + r with r from 0 to 73.
inline constexpr int kInstallCodeLength = 22;
std::string MakeInstallCode(RandomSource& random);

} // namespace vp::settings
