#include "video/VCapShow.h"

#include <QWidget>

P2PSocket* P2PSocket1 = nullptr;
VCap* vcap = nullptr;
int16_t RelayLoggedIn = 0;
int16_t RelayLogged = 0;
bool RemoteSeen[4] = {};
bool RemoteVideoOn[4] = {};
int16_t PeerFrameCount[4] = {};
std::vector<uint8_t> LastFrame[4];
QWidget* frm_Remote[4] = {};

namespace VCapShow {

void UnloadRemote(int k) {
    if (k < 1 || k > 3 || !frm_Remote[k]) return;
    frm_Remote[k]->hide();
    frm_Remote[k]->close();
}

void Reset() {
    P2PSocket1 = nullptr;
    vcap = nullptr;
    RelayLoggedIn = RelayLogged = 0;
    for (int k = 0; k < 4; ++k) {
        RemoteSeen[k] = RemoteVideoOn[k] = false;
        PeerFrameCount[k] = 0;
        LastFrame[k].clear();
        frm_Remote[k] = nullptr;
    }
}

} // namespace VCapShow
