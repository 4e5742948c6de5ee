#pragma once
// The exit dialog "您真的要退出吗？".

namespace frmExit {
bool Visible();
void Unload();
} // namespace frmExit
