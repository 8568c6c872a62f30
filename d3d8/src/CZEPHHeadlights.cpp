/*
 * Switches a white point light into the device and, while it is on, draws the bulb picture as a
 * sprite through CGraphics. The bulb texture is built lazily from a module resource, and it is
 * tried again on a later call while building it fails.
 */
#include "CZEPHHeadlights.h"

#include "CGraphics.h"
#include "log.h"
#include "proxy_globals.h"

namespace zeph {

namespace {

constexpr DWORD kHeadlight = 10;
constexpr int kBulbTextureId = 126;
constexpr D3DCOLOR kBlackKey = 0xFF000000;
constexpr D3DCOLOR kBulbColour = 0x66FFFFFF;
constexpr int kBulbSlot = 4;

// Diffuse, specular and ambient are all white, with constant attenuation only (Attenuation0 = 1,
// no falloff with distance) within range 10000. Position and direction stay zero from the
// value-initialisation.
D3DLIGHT8 HeadlightDescription() {
    D3DLIGHT8 light{};
    light.Type = D3DLIGHT_POINT;
    light.Diffuse = light.Specular = light.Ambient = {1.0f, 1.0f, 1.0f, 0.0f};
    light.Range = 10000.0f;
    light.Attenuation0 = 1.0f;
    return light;
}

} // namespace

CZEPHHeadlights::CZEPHHeadlights(IDirect3DDevice8* device, CGraphics* graphics)
    : device_(device), graphics_(graphics) {
    ZephLog("ZEPH:CZEPHHeadlights Constructor called\r\n");
}

CZEPHHeadlights::~CZEPHHeadlights() {
    ZephLog("ZEPH:CZEPHHeadlights Destructor called\r\n");
    d3dx::SafeRelease(bulb_);
}

void CZEPHHeadlights::CreateBulbTexture() {
    ZephLog("ZEPH:CZEPHHeadlights::CreateBulbTexture called\r\n");
    d3dx::SafeRelease(bulb_);
    if (FAILED(d3dx::FillTextureFromResource(device_, gl_hThisInstance, kBulbTextureId, kBulbSize, kBulbSize,
                                             kBlackKey, &bulb_)))
        ZephLog("ZEPH:CZEPHHeadlights::CreateBulbTexture failed. ERROR ***\r\n");
}

void CZEPHHeadlights::HeadlightsOn() {
    const D3DLIGHT8 light = HeadlightDescription();
    device_->SetLight(kHeadlight, &light);
    device_->LightEnable(kHeadlight, TRUE);
    // The light is set and enabled before the texture is checked, so a bulb that cannot be built
    // does not keep the light off.
    if (!bulb_)
        CreateBulbTexture();
    if (!bulb_)
        return;
    ScreenSize screen;
    if (d3dx::Sprite* sprite = graphics_->BeginSprite(&screen)) {
        const ScaledQuad q = BulbQuad(screen);
        sprite->Draw(kBulbSlot, bulb_, kBulbSize, kBulbSize, {0, 0, kBulbSize, kBulbSize}, float(q.left),
                     float(q.top), float(q.width), float(q.height), kBulbColour);
    }
}

void CZEPHHeadlights::HeadlightsOff() {
    // Only the enable flag is turned off; the light's description stays set in the device for the
    // next HeadlightsOn.
    device_->LightEnable(kHeadlight, FALSE);
}

} // namespace zeph
