#pragma once
// The version window of libdxt (mode 0 of dxt_about), for programs with
// windows. libdxt itself links no window system; a program installs this
// window once at start-up.

namespace dxt {

// Shows the version window modally when a Qt application runs; otherwise does
// nothing.
void showAboutWindow(const char* libraryVersion, const char* squishVersion);

// Makes showAboutWindow the window of dxt_about mode 0.
void installAboutWindow();

}  // namespace dxt
