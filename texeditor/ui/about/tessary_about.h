#pragma once
// What the main window's About command shows: the program's title, build
// line and credits, with the offer to associate .txd files.

#include <QString>

namespace tessary {

class Twnd_vorn_about;

QString aboutTitle();      // "Tessary 4.5"
QString aboutBuildLine();  // "Build 27100X, " and a short notice
QString aboutCredits();    // 27 lines separated by carriage returns, the first empty

// Shows `about` with the texts above, the extension "txd" and the
// description "renderware texture dictionaries"; returns when it closes.
void showTessaryAbout(Twnd_vorn_about& about);

}  // namespace tessary
