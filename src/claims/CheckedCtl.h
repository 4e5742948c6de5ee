#pragma once
// An element of a control array, or nullptr when it is outside the bounds or not created.
#include "platform/ControlArray.h"

template <class T> T* Ctl(const ControlArray<T>& a, int i) {
    return a.Has(i) ? a[i] : nullptr;
}
