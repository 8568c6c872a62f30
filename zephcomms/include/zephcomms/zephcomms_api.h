// The exports of zephcomms.dll: stdcall, undecorated names. A caller binds them by name
// (GetProcAddress) with the pointer types below, e.g. decltype(&ZEPHCShowConsole).
//
// Booleans returned are one byte, 0 or 1: true when the call took effect, false when the control
// block cannot be created (or an out pointer is null). "Bool" arguments test only their low byte
// (ZEPHCShowConsole(256) stores 0); "byte" arguments store their low byte. ZEPHCSetConsoleMode
// tests the whole value. Both version getters return the same static buffer: copy the text
// before the next call, never free it.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define ZEPHC_CALL __stdcall
#else
#define ZEPHC_CALL
#endif

extern "C" {

std::uint8_t ZEPHC_CALL ZEPHCGetStatus();
std::uint8_t ZEPHC_CALL ZEPHCShowConsole(std::int32_t show);
std::uint8_t ZEPHC_CALL ZEPHCSetNewBitmap(void* bitmap); // HBITMAP; the bitmap stays the caller's
std::uint8_t ZEPHC_CALL ZEPHCSetConsolePosition(std::int32_t x, std::int32_t y);
std::uint8_t ZEPHC_CALL ZEPHCSetColorValue(std::int32_t alpha, std::int32_t red, std::int32_t green,
                                           std::int32_t blue);
std::uint8_t ZEPHC_CALL ZEPHCSetVextaVersion(const char* text);
std::uint8_t ZEPHC_CALL ZEPHCSetShowTimeString(std::int32_t show);
std::uint8_t ZEPHC_CALL ZEPHCGetShowTimeString(std::uint8_t* show);
const char* ZEPHC_CALL ZEPHCGetZEPHCommsVersion();
const char* ZEPHC_CALL ZEPHCGetZEPHVersion();
std::uint8_t ZEPHC_CALL ZEPHCSetPopupSpeed(std::int32_t speed);
std::uint8_t ZEPHC_CALL ZEPHCGetPopupSpeed(std::uint8_t* speed);
std::uint8_t ZEPHC_CALL ZEPHCSetScanMode(std::int32_t mode);
std::uint8_t ZEPHC_CALL ZEPHCGetScanMode(std::int32_t* mode);
std::uint8_t ZEPHC_CALL ZEPHCSetAntiAliasingFailsafeMode(std::int32_t on);
std::uint8_t ZEPHC_CALL ZEPHCGetAntiAliasingFailsafeMode(std::uint8_t* on);
std::uint8_t ZEPHC_CALL ZEPHCSetHeadlightMode(std::int32_t on);
std::uint8_t ZEPHC_CALL ZEPHCGetHeadlightMode(std::uint8_t* on);
std::uint8_t ZEPHC_CALL ZEPHCGetOnStationMode(std::uint8_t* on);
std::uint8_t ZEPHC_CALL ZEPHCSetConsoleMode(std::int32_t mode);
std::uint8_t ZEPHC_CALL ZEPHCGetConsoleMode(std::int32_t* mode);
std::uint8_t ZEPHC_CALL ZEPHCChannelF5Active();
std::uint8_t ZEPHC_CALL ZEPHCSetDebugMode(std::int32_t on);

} // extern "C"
