#pragma once
// The server command dispatcher: the one routine through which every received frame reaches the table.
#include "link/Frame.h"

#include <QString>
#include <cstdint>

// Handles the frame in Msg whose decoded header is info (Rinfo); arms may rewrite info's seat in place.
// A frame whose values do not fit what its arm indexes is dropped whole and the client goes on.
void MsgDecode(MsgHead& info);
// Dispatches a frame that MsgDecode put aside (a player who left while the hand's results are still
// coming) once the results have been shown. The main tick calls it once per tick; false when nothing ran.
bool MsgDecodeDeferred();
// Number of frames put aside.
int DeferredFrameCount();

// Takes the last prompt away: countdown hidden, claim buttons pung to pass hidden and disabled.
void HidePrompt();

// Counters and flags that several command handlers share. The seating counts names only (ID_num);
// player details and table snapshot frames have counters of their own.
extern int16_t DetailNum;
extern int16_t SnapshotNum;
extern int16_t PlayerCount;
extern uint8_t DealerBit;
extern int16_t DealerDice[2];
extern QString ResultText;

// Deployment settings ("settings.ini") with their built-in defaults: the game centre's web site of the
// welcome line, and the only host whose advert pages the table opens.
QString WebSiteAddress();
QString AdvertHost();
// The advert address to open for a page name from the server: an http or https address on AdvertHost,
// or empty when the name is anything else.
QString AdvertUrl(const QString& adName);

// Resets the dispatcher's own state (tests).
void ResetDispatchState();
