// Drag and drop between the program's windows. A window starts a drag from
// a press of the left button (BeginDrag) and is told so (DoStartDrag, where
// the window may put an object of its own in place of itself as what is
// dragged). From then on the drag holds the mouse: an application-wide
// filter takes every mouse event and the Escape key while it runs, so no
// window sees them. Each move asks the window under the pointer whether it
// takes what is dragged (DragOver: dsDragEnter when the pointer comes onto
// it, dsDragMove while it stays, dsDragLeave when it goes; the answer starts
// false); the cursor shows the answer. The release drops what is dragged on
// the window that accepted last (DragDrop); then the window the drag
// started from hears where it ended (DoEndDrag, at the drop point in the
// target's client coordinates, or no target and 0, 0 when nothing took it
// or Escape ended it). A drag that is not immediate starts only once the
// pointer has moved the threshold away from where it began; a release
// before that ends it without a target. Only windows of this layer
// (WinControl) take part; the drag never leaves the program.
#pragma once
#include <QObject>

namespace brimo {

class WinControl;

enum DragStart : uint8_t { dragAfterThreshold, dragImmediate };
constexpr int kDragThreshold = 5;  // pixels in either direction

// Starts a drag of source at the pointer's position (nothing while another
// drag runs or without a source).
void BeginDrag(WinControl* source, DragStart start, int threshold = kDragThreshold);
// Whether a drag runs (also while it waits for its threshold).
bool Dragging();
// The window a running drag started from; none without a drag.
WinControl* DragSource();
// Ends a running drag without a target.
void CancelDrag();

}  // namespace brimo
