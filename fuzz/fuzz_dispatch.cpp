// Server frames through the socket's data event, the receive ring, the frame decoder, the dispatcher and
// the main tick. Byte 0 picks play, robot or watch mode; the rest is 272-byte frames.
#include "FuzzClient.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzClient::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    FuzzClient::Fresh(static_cast<FuzzClient::Mode>(data[0] % 3));
    FuzzClient::Feed(data + 1, size - 1);
    return 0;
}
