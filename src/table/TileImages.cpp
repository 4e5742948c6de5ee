#include "table/TileImages.h"

#include "link/MainForm.h"
#include "table/Image_Resource.h"

// Least form until the table's tile pictures land.
void SetMJImage(int img, int pic) {
    if (img < 0 || img >= 136 || pic < 0 || pic >= 180) return;
    MainForm& f = MainForm::instance();
    if (!f.MJ_Image.Has(img)) return;
    if (Image_Resource::LoadResPicture(TilePicIds[static_cast<size_t>(pic)], f.MJ_Image[img]))
        f.MJ_Image[img]->show();
}
void SortMJ(int, int) {}
bool isMyMJImage(int) {
    return false;
}
int16_t getMyMJIndex(int) {
    return -1;
}
