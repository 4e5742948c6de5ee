// Video-chat routines of the table window that the link code calls.
#include "link/MainForm.h"

#include <QFileInfo>

bool MainForm::Is_File_Exist(const QString& path, const QString& FileName) {
    const QFileInfo fi(path);
    return fi.isFile() && fi.fileName() == FileName;
}
