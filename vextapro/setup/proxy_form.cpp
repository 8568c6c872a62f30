#include "proxy_form.h"

#include "core/error.h"
#include "core/settings.h"

#include "common/text.h"

namespace vp {

void TfrmProxy::Reload() {
    eProxyName.SetText(ini_.ReadString(settings::kSetup, kProxyURL, ""));
    meProxyPort.SetText(std::to_string(ini_.ReadInteger(settings::kSetup, kProxyPort, 0)));
}

void TfrmProxy::bSaveClick() {
    Done = true;
    const std::string portText = TrimSpaces(meProxyPort.Text());
    const auto port = ParseWholeNumber(portText);
    if (!port)
        throw NotAValidInteger(portText);
    const ProxyConfig proxy{eProxyName.Text(), *port};
    if (apply_)
        apply_(proxy);
    ini_.WriteString(settings::kSetup, kProxyURL, proxy.server);
    ini_.WriteInteger(settings::kSetup, kProxyPort, proxy.port);
}

} // namespace vp
