// The IUnknown of a COM object of ours that offers one interface: QueryInterface answers IUnknown
// and I, the count starts at 1 for its maker. An object on the heap (handed to the system, which
// may keep it) is deleted at the last Release; one that lives on a stack or as a member says
// Lifetime::Owned and is never deleted through its count.
#pragma once

#include <windows.h>
#include <unknwn.h>

namespace vp::win32 {

enum class Lifetime { Counted, Owned };

template <class I, Lifetime lifetime = Lifetime::Counted>
class ComObject : public I {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out)
            return E_POINTER;
        if (riid == __uuidof(IUnknown) || riid == __uuidof(I)) {
            *out = static_cast<I*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&refs_);
        if constexpr (lifetime == Lifetime::Counted) {
            if (left == 0)
                delete this;
        }
        return static_cast<ULONG>(left);
    }

protected:
    ComObject() = default;
    virtual ~ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

private:
    LONG refs_ = 1;
};

} // namespace vp::win32
