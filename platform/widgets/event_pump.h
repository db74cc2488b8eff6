#pragma once
// Pending window events during a long operation that runs on the GUI thread
// (reading or writing hundreds of textures, a batch run): the windows stay
// responsive and a click on Abort gets through.

namespace widgets {

// Runs the pending events when about one screen frame (16 ms) has passed
// since they last ran here; else returns at once. Processing them after every
// small step costs more than the steps themselves, and no one sees more than
// a frame's worth of progress.
void processPendingEvents();

}  // namespace widgets
