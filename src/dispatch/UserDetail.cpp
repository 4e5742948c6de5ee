// Stand-in until the dispatcher's player-detail parser lands: the records alone.
#include "dispatch/UserDetail.h"

DetailRec Detail[4];
