#pragma once
// The editor's pictures, drawn rather than loaded: toolbar and menu icons, the tab images, the
// status-bar model indicator and the frames of the activity animation. One palette and one stroke
// width keep them consistent.

#include <QIcon>
#include <QPixmap>
#include <QVector>

namespace qor {

enum class EditorIcon {
    Register,    // the installation register
    Save,
    ReadPage,
    WritePage,
    ReadAll,
    WriteAll,
    Connect,     // live status, idle (connect action image 8)
    ConnectBusy, // a transfer runs (connect action image 7)
    Exit,
    Filter,
    ClearFilter,
    Select,
    RefreshLog,
    ExportCsv,
    Add,
    Remove,
    TestRead,
    TestWrite,
    Compare,     // compare the installation with the panel
    SendChanges, // send only what differs from the panel
    Check,       // check the programming's meaning
    Program,     // the program's own icon
};

QIcon editorIcon(EditorIcon which);
// The image of the connect action by its number in the toolbar image list (7 busy, 8 idle).
QIcon connectActionImage(int image);

// Tab images of the main pages 0..18.
QIcon pageIcon(int page);
// The status-bar model indicator: 14 not checked yet, 15 the panel matches the configuration,
// 16 it does not (or the configuration was just opened and nothing is checked yet).
QPixmap modelPicture(int picture, int size = 24);
// The activity animation shown while the panel link is up; frame 0 doubles as the idle picture.
const QVector<QPixmap>& activityFrames();

} // namespace qor
