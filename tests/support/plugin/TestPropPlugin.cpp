// The test double of the props plug-in as a real library, so that tests load it through the bridge.
#include "support/FakePropDll.h"

#ifndef TEST_PROP_VERSION
#define TEST_PROP_VERSION kPropDllVersion
#endif

namespace {
FakePropDll* g_fake = nullptr;
}

PROPDLL_EXPORT int PropDllInterfaceVersion() {
    return TEST_PROP_VERSION;
}
PROPDLL_EXPORT PropDll* CreatePropDll() {
    if (!g_fake) g_fake = new FakePropDll();
    return g_fake;
}
// The test's handle on the object: set it up before the load, read what the client called afterwards.
PROPDLL_EXPORT FakePropDll* TestPropFake() {
    return static_cast<FakePropDll*>(CreatePropDll());
}
// A fresh object for the next test case.
PROPDLL_EXPORT void TestPropReset() {
    delete g_fake;
    g_fake = nullptr;
}
