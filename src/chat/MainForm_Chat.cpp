// Chat handlers of the table window that the link code calls.
#include "link/MainForm.h"

void MainForm::Tou_Click(int16_t&) {}
