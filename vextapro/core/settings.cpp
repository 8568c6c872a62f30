/*
 * Reads the stored settings from the settings file, section by section, and makes a fresh install
 * code. Each read passes the field's current value as its fallback, so a missing key keeps the
 * default that StoredSettings was built with. Only the console picture and the key map take their
 * fallbacks from elsewhere. The install code takes its characters one by one from a RandomSource,
 * so a test can feed it fixed draws.
 */
#include "settings.h"

namespace vp::settings {

// Key names of the KeyMap section are numbered from 1: n = 3 gives "KM3".
std::string KeyMapKey(int n) {
    return "KM" + std::to_string(n);
}

StoredSettings ReadStoredSettings(const IniFile& ini, std::string_view programDir) {
    StoredSettings s;
    auto& u = s.setup;
    u.InstallCode = ini.ReadString(kSetup, kInstallCode, u.InstallCode);
    u.LogEnabled = ini.ReadBool(kSetup, kLogEnabled, u.LogEnabled);
    u.LogBufSize = ini.ReadInteger(kSetup, kLogBufSize, u.LogBufSize);
    u.AutoRunSL = ini.ReadBool(kSetup, kAutoRunSL, u.AutoRunSL);
    u.AutoExitVXT = ini.ReadBool(kSetup, kAutoExitVXT, u.AutoExitVXT);
    u.AutoStart = ini.ReadString(kSetup, kAutoStart, u.AutoStart);
    u.ProxyEnabled = ini.ReadBool(kSetup, kProxyEnabled, u.ProxyEnabled);
    u.ProxyURL = ini.ReadString(kSetup, kProxyURL, u.ProxyURL);
    u.ProxyPort = ini.ReadInteger(kSetup, kProxyPort, u.ProxyPort);
    u.MarketEnable = ini.ReadBool(kSetup, kMarketEnable, u.MarketEnable);
    u.MarketUpdateInterval = ini.ReadInteger(kSetup, kMarketUpdateInterval, u.MarketUpdateInterval);
    u.USKLEMURL = ini.ReadString(kSetup, kUSKLEMURL, u.USKLEMURL);
    u.NumOfMarketTypes = ini.ReadInteger(kSetup, kNumOfMarketTypes, u.NumOfMarketTypes);
    u.NumOfItemTypes = ini.ReadInteger(kSetup, kNumOfItemTypes, u.NumOfItemTypes);
    u.NumOfMarketSectors = ini.ReadInteger(kSetup, kNumOfMarketSectors, u.NumOfMarketSectors);
    u.PhotoEnabled = ini.ReadBool(kSetup, kPhotoEnabled, u.PhotoEnabled);
    u.UseJPGFormat = ini.ReadBool(kSetup, kUseJPGFormat, u.UseJPGFormat);
    u.DBAutoUpdate = ini.ReadBool(kSetup, kDBAutoUpdate, u.DBAutoUpdate);
    u.DatabaseURL = ini.ReadString(kSetup, kDatabaseURL, u.DatabaseURL);
    u.DBDateURL = ini.ReadString(kSetup, kDBDateURL, u.DBDateURL);
    u.VextaVersionURL = ini.ReadString(kSetup, kVextaVersionURL, u.VextaVersionURL);
    u.SelDate = ini.ReadString(kSetup, kSelDate, u.SelDate);

    s.dataList.LoadData = ini.ReadInteger(kDataList, kLoadData, s.dataList.LoadData);

    auto& c = s.console;
    c.BMPTransperancy = ini.ReadInteger(kConsole, kBMPTransperancy, c.BMPTransperancy);
    c.ConOpenSpeed = ini.ReadInteger(kConsole, kConOpenSpeed, c.ConOpenSpeed);
    c.PositionX = ini.ReadInteger(kConsole, kPositionX, c.PositionX);
    c.PositionY = ini.ReadInteger(kConsole, kPositionY, c.PositionY);
    c.TextColor = ini.ReadInteger(kConsole, kTextColor, c.TextColor);
    c.HighLightColor = ini.ReadInteger(kConsole, kHighLightColor, c.HighLightColor);
    c.MarkerColor = ini.ReadInteger(kConsole, kMarkerColor, c.MarkerColor);
    c.FontSize = ini.ReadInteger(kConsole, kFontSize, c.FontSize);
    c.Font = ini.ReadString(kConsole, kFont, c.Font);
    // The fallback joins programDir and the file name directly, so programDir must end with its
    // separator: "C:\Vexta\" gives "C:\Vexta\crest.bmp".
    c.ConsoleBMP = ini.ReadString(kConsole, kConsoleBMP, std::string(programDir) + "crest.bmp");
    c.EscRefresh = ini.ReadBool(kConsole, kEscRefresh, c.EscRefresh);
    c.AASafe = ini.ReadBool(kConsole, kAASafe, c.AASafe);
    c.WideConsole = ini.ReadBool(kConsole, kWideConsole, c.WideConsole);
    c.DebugState = ini.ReadBool(kConsole, kDebugState, c.DebugState);

    auto& r = s.scanner;
    r.SRadarAlarmWAV = ini.ReadBool(kScanner, kSRadarAlarmWAV, r.SRadarAlarmWAV);
    r.SRadarAlarmPU = ini.ReadBool(kScanner, kSRadarAlarmPU, r.SRadarAlarmPU);
    r.SRadarAlarmRepeat = ini.ReadBool(kScanner, kSRadarAlarmRepeat, r.SRadarAlarmRepeat);
    r.ScanColor = ini.ReadInteger(kScanner, kScanColor, r.ScanColor);
    // A stored colour outside kFlux..kQuan is not kept; kObject replaces it, whatever the default
    // was.
    if (r.ScanColor < kFlux || r.ScanColor > kQuan)
        r.ScanColor = kObject;
    r.RadarWavFileName = ini.ReadString(kScanner, kRadarWavFileName, r.RadarWavFileName);
    r.ScanIndicator = ini.ReadInteger(kScanner, kScanIndicator, r.ScanIndicator);

    // Entry n of the KeyMap section lands at index n - 1 and falls back to the default at that
    // same index, so keyMap and kKeyMapDefaults must each hold at least kKeyMapCount entries.
    for (int n = 1; n <= kKeyMapCount; ++n)
        s.keyMap[static_cast<std::size_t>(n - 1)] =
            ini.ReadInteger(kKeyMap, KeyMapKey(n), kKeyMapDefaults[static_cast<std::size_t>(n - 1)]);
    return s;
}

// Each character is '0' plus a draw below 74, so it lies from '0' to 'y' in ASCII and may be a
// digit, a letter or punctuation such as ':' or '@'; with draws 0, 1, 2 the code starts "012".
std::string MakeInstallCode(RandomSource& random) {
    std::string code;
    for (int i = 0; i < kInstallCodeLength; ++i)
        code += static_cast<char>('0' + random.Below(74));
    return code;
}

} // namespace vp::settings
