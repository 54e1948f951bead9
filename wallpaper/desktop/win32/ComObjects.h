#pragma once

#include <objbase.h>

// The COM apartment of the calling thread, balanced with its own initialisation; a thread already
// in another apartment is used as it is.
class TComApartment
{
public:
    TComApartment() : FInitialised(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~TComApartment()
    {
        if (FInitialised)
            CoUninitialize();
    }
    TComApartment(const TComApartment&) = delete;
    TComApartment& operator=(const TComApartment&) = delete;

private:
    bool FInitialised;
};

// One reference to a COM object, released with it.
template <typename T> class TComRef
{
public:
    TComRef() = default;
    ~TComRef()
    {
        if (FPtr)
            FPtr->Release();
    }
    TComRef(const TComRef&) = delete;
    TComRef& operator=(const TComRef&) = delete;
    T* operator->() const { return FPtr; }
    explicit operator bool() const { return FPtr != nullptr; }
    void** Out() { return reinterpret_cast<void**>(&FPtr); }

private:
    T* FPtr = nullptr;
};
