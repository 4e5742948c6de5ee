#pragma once
// Claims and settlement: what the main tick calls.

namespace Operate {
void ShowScoreSheet();
}
// Declines the koupai offer (command 8, Value(3) = 0).
void SendKouPaiNo();
