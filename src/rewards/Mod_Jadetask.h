#pragma once
// Jade tasks: the task configuration "jadetask.xml" and the end-of-hand sequence that shows the jade
// earned, the roll of an own prize and then the settlement sheet, with fixed pauses.
#include "link/Frame.h"

#include <QString>
#include <QVector>
#include <cstdint>

struct JadeLevel {
    uint8_t level = 0;
    int32_t color = 0;
    uint8_t mutiple = 0;
};

struct JadeTask {
    int32_t id = 0;
    QString des, des2;
    int16_t prizeCount = 0;
    QVector<int32_t> prizeA, prizeB;
};

// Entry 0 of each table is never filled.
extern QVector<JadeLevel> JadeLevels;
extern QVector<JadeTask> JadeTasks;

extern QString JadeResultText; // jade amount of the last jade notice, decimal digits
extern int16_t JadeResult;     // the jade display is on screen
extern int16_t JadeStep1On;    // the jade display is to be closed
extern uint32_t JadeStamp1;
extern int16_t JadeStep2On; // the settlement sheet waits to be shown
extern uint32_t JadeStamp2;
// The sequence ends with the sheet; nothing sets a third step, so the tick's finish step never runs.
extern int16_t JadeStep3On;
extern int16_t MyPrizeDue; // an own prize is to be rolled, or is rolling

namespace Mod_Jadetask {
void InitJadeTask();
// Reads "jadetask.xml" from the program folder. A missing or malformed file leaves both tables empty
// (jade tasks off); the result says whether the file was read whole.
bool ReadJadeTaskXml();
void ShowJadeTaskResult();
void JadeAnimStep1();
void JadeAnimStep2();
void JadeAnimFinish();
// The jade-task result notice (command 95 of kind 7): its text as decoded. Fields are separated by ";":
// field 1 the own prize, field 3 the jade amount. A notice that does not fit is ignored whole.
bool RecvJadeNotice(const QString& text);
// Command 95 of kind 7 as received: bytes 16-17 the kind (little-endian), the text from byte 19 to the
// first zero byte or byte 255, code page 936. False for any other frame or a notice that does not fit.
bool RecvJadeResultFrame(const Frame& msg);
} // namespace Mod_Jadetask
