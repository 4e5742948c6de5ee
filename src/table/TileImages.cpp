#include "table/TileImages.h"

#include "link/MainForm.h"
#include "link/SmallRoutines.h"
#include "table/Image_Resource.h"
#include "table/SeatRec.h"

namespace {

// Face picture of a code in a view, from its nibbles as the table draws them.
int FacePic(int view, int code) {
    return view * 36 + SeatIdx(static_cast<uint8_t>((code >> 4) & 15)) * 9 + (code & 15) - 1;
}

bool ValidSlotRange(int first, int n) {
    return first >= 0 && n > 0 && first + n <= kSlots;
}

} // namespace

void SetMJImage(int img, int pic) {
    if (img < 0 || img > 135 || pic < 0 || pic > 179) return;
    MainForm& f = MainForm::instance();
    if (!f.MJ_Image.Has(img)) return;
    ResImage* im = f.MJ_Image[img];
    if (Image_Resource::LoadResPicture(TilePicIds[static_cast<size_t>(pic)], im)) im->show();
}

void SortMJ(int seat, int n, bool redrawAll) {
    if (seat < 0 || seat > 3) return;
    SeatRec& c = custom[seat];
    const int first = c.First;
    if (!ValidSlotRange(first, n)) return;
    int16_t before[kSlots] = {};
    for (int i = 0; i < n; ++i)
        before[i] = c.mj[first + i].value;
    auto suit = [&](int x) { return (c.mj[x].value >> 4) & 15; };
    auto num = [&](int x) { return c.mj[x].value & 15; };
    for (int i = first; i <= first + n - 2; ++i)
        for (int j = i + 1; j <= first + n - 1; ++j)
            if (suit(i) < suit(j) || (suit(i) == suit(j) && num(i) > num(j)))
                std::swap(c.mj[i].value, c.mj[j].value);
    for (int i = first; i <= first + n - 1; ++i) {
        const int code = c.mj[i].value;
        const int pic = FacePic(seat, code) + (seat == 0 ? 144 : 0);
        // Once the wild tile is known the local hand redraws only the tiles that moved.
        if (seat == 0 && JokerCard > 0 && !redrawAll && code == before[i - first]) continue;
        // A code that is no tile would give a wrong picture of another view: leave the image as it is.
        if (!IsValidTile(code)) continue;
        SetMJImage(c.mj[i].img, pic);
    }
}

int16_t getMyMJIndex(int img) {
    const SeatRec& c = custom[0];
    for (int k = c.First; k <= c.First + c.sum - 1; ++k) {
        if (k < 0 || k >= kSlots) break;
        if (c.mj[k].img == img) return static_cast<int16_t>(k);
    }
    return -1;
}

bool isMyMJImage(int img) {
    return getMyMJIndex(img) >= 0;
}
