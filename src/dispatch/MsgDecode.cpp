#include "dispatch/MsgDecode.h"

#include "link/Api.h"
#include "link/LinkState.h"
#include "link/MainForm.h"

// Least dispatcher: remembers the echo token as every handled frame does and takes the login reply;
// every other command is left alone.
void MsgDecode(MsgHead& info) {
    const uint8_t c = Msg[3];
    if (c != 29 && !(c >= 71 && c <= 99)) {
        EchoToken[0] = Msg[260];
        EchoToken[1] = Msg[261];
    }
    if (info.cmd == 18) {
        LoginSent = 0;
        if (info.Value[3] == 1) {
            LoggedIn = -1;
            Api::SendToHall(kHallLoggedIn);
            MainForm::instance().TimerKeepAlive.setEnabled(true);
        } else {
            Api::SendToHall(kHallLoginWait);
            RestoreHallAndEnd();
        }
    }
}
