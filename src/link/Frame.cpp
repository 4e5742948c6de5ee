#include "link/Frame.h"

Frame Msg{};
MsgHead Rinfo;
uint8_t EchoToken[2] = {0, 0};
QString ChatText;
uint8_t OpByte = 0;
uint8_t KouUse = 0;
Frame LoginFrame{};
QString PlayerName[4];

uint8_t SendBuf[kRingSize];
uint8_t RecvBuf[kRingSize];
int32_t SendWrite = 0, SendRead = 0, RecvWrite = 0, RecvRead = 0;
bool SendPending = false;
int32_t SendTicks = 0;
bool DataArrived = false;
int32_t RecvIdleTicks = 0;

void ResetNetBuffers() {
    SendWrite = SendRead = RecvWrite = RecvRead = 0;
}
