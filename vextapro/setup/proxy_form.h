// The proxy of the program's downloads: the dialog "Vexta Proxy Settings" (host and port kept in
// the settings) and what the two HTTP clients are given.
#pragma once

#include "core/controls.h"
#include "core/ini_file.h"
#include "core/settings_dialog.h"

#include "common/http_get.h"

#include <functional>
#include <string>
#include <string_view>

namespace vp {

// The Setup section's keys of the proxy, written at once by the dialog.
inline constexpr std::string_view kProxyURL = "ProxyURL";
inline constexpr std::string_view kProxyPort = "ProxyPort";

class TfrmProxy final : public SettingsDialog {
public:
    // `applyToClients` gives both HTTP clients a proxy at once.
    TfrmProxy(IniFile& ini, std::function<void(const ProxyConfig&)> applyToClients)
        : ini_(ini), apply_(std::move(applyToClients)) {}

    TextValue eProxyName;  // "Proxy Server Name"
    TextValue meProxyPort; // "Proxy Port", up to four digits

    // Applies the fields to both clients (whether or not the proxy is in use) and stores them.
    // A port that is not a number closes the dialog with a conversion error; nothing is applied
    // or written.
    void bSaveClick() override;

private:
    void Reload() override;
    IniFile& ini_;
    std::function<void(const ProxyConfig&)> apply_;
};

} // namespace vp
